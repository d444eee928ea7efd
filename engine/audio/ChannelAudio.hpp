#pragma once
// The channel bookkeeping every audio backend shares: numbered channels 1..kChannels with their
// volumes, a master volume (channel 0), fades, "already playing keeps playing", completions. A
// backend only starts, stops and sets the level of voices; fades are ramped here frame by frame so
// the silent backend and the mixer behave the same.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"

namespace eng {

class ChannelAudio : public Audio {
  public:
    static constexpr int kChannels = 32; // every number the game names (10, 20) is below this

    int play(const SoundHandle& sound, PlayOptions options = {}) override;
    void stop(int channel = 0) override;
    void fadeOut(int channel, double ms) override;
    void setVolume(float volume, int channel) override; // channel 0 = master
    float getVolume(int channel) const override;
    bool isPlaying(int channel) const override;
    void dispose(const SoundHandle& sound) override;
    void update(double nowMs) override;
    bool needsFrames() const override;

    // What is on a channel (for tests and diagnostics).
    bool isFading(int channel) const;
    // The level the listener hears: channel volume x master x fade.
    float effectiveVolume(int channel) const;
    const SoundHandle& soundOn(int channel) const;
    double now() const { return now_; }

  protected:
    // Backend hooks. startVoice returns false when the sound cannot be played.
    virtual bool startVoice(int channel, Sound& sound, int loops, float volume) = 0;
    virtual void stopVoice(int channel) = 0;
    virtual void setVoiceVolume(int channel, float volume) = 0;
    virtual bool voiceFinished(int channel) const = 0;
    virtual bool isDisposed(const Sound& sound) const = 0;
    virtual void releaseSound(Sound& sound) = 0;

    static bool validChannel(int c) { return c >= 1 && c <= kChannels; }

  private:
    struct Channel {
        SoundHandle sound;
        std::function<void()> onComplete;
        float volume = 1;
        bool named = false; // the game addresses it by number, so "any free channel" leaves it alone
        bool fading = false;
        double fadeStart = 0, fadeEnd = 0;
    };
    Channel& at(int c) { return channels_[static_cast<size_t>(c)]; }
    const Channel& at(int c) const { return channels_[static_cast<size_t>(c)]; }
    void halt(int c);
    void applyVolume(int c);
    std::array<Channel, kChannels + 1> channels_{}; // index 0 unused
    float master_ = 1;
    double now_ = 0;
};

} // namespace eng
