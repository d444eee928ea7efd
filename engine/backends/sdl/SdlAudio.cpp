#include "engine/backends/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "engine/audio/ChannelAudio.hpp"
#include "engine/audio/SoundFiles.hpp"
#include "engine/core/Log.hpp"

// ALSA prints its complaints (no card, no configuration) straight to stderr while SDL looks for a
// sound device; on a machine without sound that is a screenful before the game even starts. They
// go to the log instead, where only --verbose shows them.
extern "C" void grubblyAlsaMessage(const char* file, int line, const char* function, int err, const char* fmt,
                                   ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    eng::logDebug(std::string("alsa: ") + (function ? function : "") + ": " + text +
                  (err ? std::string(" (") + std::to_string(err) + ")" : std::string()));
    (void)file;
    (void)line;
}

namespace eng {
namespace {

void routeAlsaMessages() {
#ifdef __EMSCRIPTEN__
    return; // a page has no ALSA, and no dlopen either
#else
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The same library SDL opens for its ALSA driver, so the handler is the one SDL's calls meet.
    // Left open on purpose: closing it would drop the handler.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(grubblyAlsaMessage);
#endif
}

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
        // Loud, once: a missing sound means a broken build or install, not a quiet game.
        if (!chunk && missing_.insert(logical).second)
            logError(file.empty() ? "audio: sound " + logical + " is missing from the game's media folder"
                                  : "audio: cannot load " + logical + ": " + Mix_GetError());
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
    routeAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn(std::string("audio: no sound device, playing silently: ") + SDL_GetError());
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
