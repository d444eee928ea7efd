#include <map>

#include "engine/audio/Audio.hpp"

namespace eng {
namespace {

class NullSound : public Sound {
public:
    explicit NullSound(std::string p) : Sound(std::move(p)) {}
};

// Plays nothing; keeps volumes so the game's settings still read back.
class NullAudio : public Audio {
public:
    SoundHandle loadSound(const std::string& p) override { return std::make_shared<NullSound>(p); }
    SoundHandle loadStream(const std::string& p) override { return std::make_shared<NullSound>(p); }
    int play(const SoundHandle&, PlayOptions o) override { return o.channel; }
    void stop(int) override {}
    void fadeOut(int, double) override {}
    void setVolume(float v, int ch) override { volumes_[ch] = v; }
    float getVolume(int ch) const override {
        auto it = volumes_.find(ch);
        return it == volumes_.end() ? 1.0f : it->second;
    }
    bool isPlaying(int) const override { return false; }
    void dispose(const SoundHandle&) override {}

private:
    std::map<int, float> volumes_;
};

} // namespace

std::unique_ptr<Audio> makeNullAudio() { return std::make_unique<NullAudio>(); }

} // namespace eng
