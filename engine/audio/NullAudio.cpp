/*
 * Simulates playback without sound: each started voice is logged, and a finite one gets an end
 * time on the clock kept by ChannelAudio. voiceFinished compares that time with the clock, so a
 * voice ends only as time is advanced. Loading and releasing keep a count of live handles per
 * path.
 */
#include "engine/audio/NullAudio.hpp"

#include <limits>

namespace eng {

namespace {

class NullSound : public Sound {
  public:
    NullSound(std::string p, bool stream) : Sound(std::move(p)), stream(stream) {}
    bool stream;
    bool disposed = false;
};

} // namespace

SoundHandle NullAudio::make(const std::string& path, bool stream) {
    ++loaded_[path];
    return std::make_shared<NullSound>(path, stream);
}

SoundHandle NullAudio::loadSound(const std::string& p) {
    return make(p, false);
}
SoundHandle NullAudio::loadStream(const std::string& p) {
    return make(p, true);
}

bool NullAudio::startVoice(int channel, Sound& sound, int loops, float) {
    auto* own = dynamic_cast<NullSound*>(&sound);
    if (!own) return false; // made by another backend (the app swaps backends at shutdown)
    auto& s = *own;
    plays_.push_back({s.path(), channel, loops, now()});
    auto d = durations_.find(s.path());
    const double length = d != durations_.end() ? d->second : (s.stream ? 60000.0 : 500.0);
    // loops counts repeats after the first pass: a 500 ms effect started at 1000 with loops 2 ends
    // at 1000 + 500 * 3 = 2500. A negative count has no end, so a time left by the channel's
    // previous voice must go.
    if (loops < 0)
        endsAt_.erase(channel);
    else
        endsAt_[channel] = now() + length * (loops + 1);
    return true;
}

void NullAudio::stopVoice(int channel) {
    endsAt_.erase(channel);
}

bool NullAudio::voiceFinished(int channel) const {
    auto it = endsAt_.find(channel);
    return it != endsAt_.end() && now() >= it->second;
}

bool NullAudio::isDisposed(const Sound& sound) const {
    auto* own = dynamic_cast<const NullSound*>(&sound);
    return !own || own->disposed; // a foreign sound is nothing this backend can play
}

void NullAudio::releaseSound(Sound& sound) {
    auto* own = dynamic_cast<NullSound*>(&sound);
    if (!own) return; // not ours: its own backend releases it
    auto& s = *own;
    // A repeated release stops here, so each handle lowers its path's count once.
    if (s.disposed) return;
    s.disposed = true;
    auto it = loaded_.find(s.path());
    if (it != loaded_.end() && --it->second <= 0) loaded_.erase(it);
}

std::unique_ptr<Audio> makeNullAudio() {
    return std::make_unique<NullAudio>();
}

} // namespace eng
