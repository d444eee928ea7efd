#pragma once
// Sound by logical path ("media/audio/bgm_1.mp3") on numbered channels with volumes. Music uses one
// channel (the game's 10), effects another (20); every channel number the game names exists.
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Sound {
  public:
    virtual ~Sound() = default;
    const std::string& path() const { return path_; }

  protected:
    explicit Sound(std::string p) : path_(std::move(p)) {}

  private:
    std::string path_;
};
using SoundHandle = std::shared_ptr<Sound>;

struct PlayOptions {
    int channel = 0; // 0 = any free channel
    int loops = 0;   // extra repetitions; -1 = forever
    std::function<void()> onComplete;
};

class Audio {
  public:
    virtual ~Audio() = default;
    virtual SoundHandle loadSound(const std::string& logicalPath) = 0;  // short effect, decoded
    virtual SoundHandle loadStream(const std::string& logicalPath) = 0; // music
    // Returns the channel used, or -1. A channel already playing this very sound keeps playing.
    virtual int play(const SoundHandle& sound, PlayOptions options = {}) = 0;
    virtual void stop(int channel = 0) = 0; // 0 = every channel
    virtual void fadeOut(int channel, double ms) = 0;
    virtual void setVolume(float volume, int channel) = 0; // 0..1, applies at once
    virtual float getVolume(int channel) const = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void dispose(const SoundHandle& sound) = 0;
    // Advance fades and completions; called once per frame with the virtual clock's time.
    virtual void update(double nowMs) {}
    // True while update() has work every frame: a fade ramping, a sound whose end someone awaits.
    // A window with nothing else to do sleeps between frames otherwise.
    virtual bool needsFrames() const { return false; }
};

// Silent audio that keeps the same bookkeeping (used headless and in tests).
std::unique_ptr<Audio> makeNullAudio();

} // namespace eng
