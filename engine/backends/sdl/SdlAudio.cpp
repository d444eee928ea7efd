#include "engine/backends/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/ChannelAudio.hpp"
#include "engine/audio/SoundFiles.hpp"
#include "engine/core/Log.hpp"

namespace eng {
namespace {

class SdlSound : public Sound {
  public:
    SdlSound(std::string p, Mix_Chunk* c) : Sound(std::move(p)), chunk(c) {}
    ~SdlSound() override { release(); }
    void release() {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
        disposed = true;
    }
    Mix_Chunk* chunk;
    bool disposed = false;
};

class SdlAudio : public ChannelAudio {
  public:
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        // Sounds may outlive us in the game's hands; their chunks must not outlive the mixer.
        for (auto& w : sounds_)
            if (auto s = w.lock()) static_cast<SdlSound&>(*s).release();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SoundHandle loadSound(const std::string& p) override { return load(p); }
    // Music is decoded whole too: the tunes are short, and a chunk can sit on any numbered
    // channel with its own volume, which Mix_Music cannot.
    SoundHandle loadStream(const std::string& p) override { return load(p); }

  protected:
    bool startVoice(int c, Sound& sound, int loops, float volume) override {
        auto* own = dynamic_cast<SdlSound*>(&sound);
        if (!own || !own->chunk) return false;
        auto& s = *own;
        Mix_Volume(c, toMix(volume));
        return Mix_PlayChannel(c, s.chunk, loops < 0 ? -1 : loops) == c;
    }
    void stopVoice(int c) override { Mix_HaltChannel(c); }
    void setVoiceVolume(int c, float v) override { Mix_Volume(c, toMix(v)); }
    bool voiceFinished(int c) const override { return Mix_Playing(c) == 0; }
    // A sound another backend made is not ours to play or free.
    bool isDisposed(const Sound& s) const override {
        auto* own = dynamic_cast<const SdlSound*>(&s);
        return !own || own->disposed;
    }
    void releaseSound(Sound& s) override {
        if (auto* own = dynamic_cast<SdlSound*>(&s)) own->release();
    }

  private:
    static int toMix(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

    SoundHandle load(const std::string& logical) {
        const std::string file = resolveSoundFile(logical);
        Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!chunk && missing_.insert(logical).second)
            logWarn("audio: cannot load " + logical +
                    (file.empty() ? "" : std::string(": ") + Mix_GetError()));
        auto s = std::make_shared<SdlSound>(logical, chunk); // no chunk: play() just returns -1
        sounds_.erase(std::remove_if(sounds_.begin(), sounds_.end(), [](auto& w) { return w.expired(); }),
                      sounds_.end());
        sounds_.push_back(s);
        return s;
    }

    std::vector<std::weak_ptr<Sound>> sounds_;
    std::set<std::string> missing_;
};

} // namespace

std::unique_ptr<Audio> makeSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn(std::string("audio: no audio device, playing silently: ") + SDL_GetError());
        return makeNullAudio();
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logWarn(std::string("audio: cannot open the mixer, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return makeNullAudio();
    }
    // Channel numbers are the mixer's own channel indexes.
    Mix_AllocateChannels(ChannelAudio::kChannels + 1);
    return std::make_unique<SdlAudio>();
}

} // namespace eng
