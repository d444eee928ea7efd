#pragma once
// Silent audio that keeps the full channel bookkeeping and records what was asked of it, so tests
// (and headless runs) can check what a player would have heard. Sounds "last" a set time on the
// virtual clock: 500 ms for effects and 60 s for music unless a test says otherwise.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ChannelAudio.hpp"

namespace eng {

class NullAudio : public ChannelAudio {
  public:
    struct PlayRecord {
        std::string path;
        int channel = 0;
        int loops = 0;
        double atMs = 0;
    };

    SoundHandle loadSound(const std::string& logicalPath) override;
    SoundHandle loadStream(const std::string& logicalPath) override;

    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clearRecords() { plays_.clear(); }
    // Paths loaded and not yet disposed, with how many handles of each are live.
    const std::map<std::string, int>& loaded() const { return loaded_; }
    void setDuration(const std::string& logicalPath, double ms) { durations_[logicalPath] = ms; }

  protected:
    bool startVoice(int channel, Sound& sound, int loops, float volume) override;
    void stopVoice(int channel) override;
    void setVoiceVolume(int, float) override {}
    bool voiceFinished(int channel) const override;
    bool isDisposed(const Sound& sound) const override;
    void releaseSound(Sound& sound) override;

  private:
    SoundHandle make(const std::string& path, bool stream);
    std::vector<PlayRecord> plays_;
    std::map<std::string, int> loaded_;
    std::map<std::string, double> durations_;
    std::map<int, double> endsAt_; // channel -> virtual time its voice ends (absent = forever)
};

} // namespace eng
