/*
 * Keeps the books for numbered sound channels and drives one voice per channel through calls such
 * as startVoice() and stopVoice(). Channels run from 1 to kChannels; 0 means any free channel in
 * play() and all of them, or the master volume, elsewhere. Fades are measured on now_, which moves
 * only in update(), so update() must keep being called for fades to progress and completions to
 * fire.
 */
#include "engine/audio/ChannelAudio.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace eng {

namespace {
// soundOn() returns a reference, so its empty answer needs an object that outlives the call.
const SoundHandle kNoSound;
}

int ChannelAudio::play(const SoundHandle& sound, PlayOptions o) {
    if (!sound || isDisposed(*sound)) return -1;
    int c = o.channel;
    if (c == 0) {
        // Channels once addressed by number, in play() or setVolume(), are passed over even when
        // silent, so an automatic pick cannot take the music's channel.
        for (int i = 1; i <= kChannels && c == 0; ++i)
            if (!at(i).named && !at(i).sound) c = i;
        if (c == 0) return -1; // every channel busy
    } else if (!validChannel(c)) {
        logWarn("audio: no channel " + std::to_string(c));
        return -1;
    } else {
        at(c).named = true;
    }
    Channel& ch = at(c);
    // Asking again for the music that is already on: it carries on, no restart.
    if (ch.sound == sound && !ch.fading && !voiceFinished(c)) {
        if (o.onComplete) ch.onComplete = std::move(o.onComplete);
        return c;
    }
    halt(c);
    if (!startVoice(c, *sound, o.loops, std::clamp(ch.volume * master_, 0.0f, 1.0f))) return -1;
    // Set only after the voice has started; a failed start leaves the channel empty and the
    // completion uncalled.
    ch.sound = sound;
    ch.onComplete = std::move(o.onComplete);
    return c;
}

// Drops the completion without calling it; the channel's volume and its named flag survive for the
// next sound.
void ChannelAudio::halt(int c) {
    Channel& ch = at(c);
    if (ch.sound) stopVoice(c);
    ch.sound.reset();
    ch.onComplete = nullptr;
    ch.fading = false;
}

void ChannelAudio::stop(int channel) {
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i)
            halt(i);
    } else if (validChannel(channel)) {
        halt(channel);
    }
}

void ChannelAudio::fadeOut(int channel, double ms) {
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i)
            if (at(i).sound) fadeOut(i, ms);
        return;
    }
    if (!validChannel(channel) || !at(channel).sound) return;
    if (ms <= 0) {
        halt(channel);
        return;
    }
    Channel& ch = at(channel);
    // With a fade ending at 1500 and now_ at 1000, a request for 800 ms is ignored, while one for
    // 200 ms replaces it.
    if (ch.fading && ch.fadeEnd <= now_ + ms) return; // a shorter fade is already under way
    ch.fading = true;
    ch.fadeStart = now_;
    ch.fadeEnd = now_ + ms;
}

void ChannelAudio::setVolume(float v, int channel) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (channel == 0) {
        master_ = v;
        for (int i = 1; i <= kChannels; ++i)
            applyVolume(i);
        return;
    }
    if (!validChannel(channel)) {
        logWarn("audio: no channel " + std::to_string(channel));
        return;
    }
    at(channel).volume = v;
    at(channel).named = true;
    applyVolume(channel);
}

float ChannelAudio::getVolume(int channel) const {
    if (channel == 0) return master_;
    return validChannel(channel) ? at(channel).volume : 0.0f;
}

bool ChannelAudio::isPlaying(int channel) const {
    if (channel == 0) {
        for (int i = 1; i <= kChannels; ++i)
            if (isPlaying(i)) return true;
        return false;
    }
    return validChannel(channel) && at(channel).sound && !voiceFinished(channel);
}

bool ChannelAudio::isFading(int channel) const {
    return validChannel(channel) && at(channel).fading;
}

const SoundHandle& ChannelAudio::soundOn(int channel) const {
    return validChannel(channel) && at(channel).sound ? at(channel).sound : kNoSound;
}

float ChannelAudio::effectiveVolume(int c) const {
    if (!validChannel(c)) return 0;
    const Channel& ch = at(c);
    float level = ch.volume * master_;
    if (ch.fading) {
        const double span = ch.fadeEnd - ch.fadeStart;
        // The share of the fade still to go: from 1000 to 1500 at 1250 it is 0.5, so volume 0.8
        // with master 0.5 plays at 0.2.
        const double left = span > 0 ? (ch.fadeEnd - now_) / span : 0;
        level *= static_cast<float>(std::clamp(left, 0.0, 1.0));
    }
    return std::clamp(level, 0.0f, 1.0f);
}

void ChannelAudio::applyVolume(int c) {
    if (at(c).sound) setVoiceVolume(c, effectiveVolume(c));
}

void ChannelAudio::dispose(const SoundHandle& sound) {
    if (!sound) return;
    // Voices are halted before releaseSound(), so no channel is still playing the sound when it is
    // released.
    for (int i = 1; i <= kChannels; ++i)
        if (at(i).sound == sound) halt(i);
    releaseSound(*sound);
}

bool ChannelAudio::needsFrames() const {
    for (int i = 1; i <= kChannels; ++i) {
        const Channel& ch = at(i);
        if (ch.sound && (ch.fading || ch.onComplete)) return true;
    }
    return false;
}

void ChannelAudio::update(double nowMs) {
    // The clock never runs backwards, so an earlier timestamp cannot undo a fade's progress.
    now_ = std::max(now_, nowMs);
    std::vector<std::function<void()>> done;
    for (int i = 1; i <= kChannels; ++i) {
        Channel& ch = at(i);
        if (!ch.sound) continue;
        if (ch.fading && now_ >= ch.fadeEnd) {
            halt(i); // faded away: silence, not a completion
            continue;
        }
        if (voiceFinished(i)) {
            // Moved out before halt(), which would clear it.
            if (ch.onComplete) done.push_back(std::move(ch.onComplete));
            halt(i);
            continue;
        }
        if (ch.fading) applyVolume(i);
    }
    // Last, so a completion may start the next sound on the same channel.
    for (auto& f : done)
        f();
}

} // namespace eng
