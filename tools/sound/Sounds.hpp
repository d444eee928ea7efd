#pragma once
// The game's sounds, composed in code. Each returns a finished (normalised) track.
#include "tools/sound/Track.hpp"

#include <functional>
#include <string>
#include <vector>

namespace synth {

Track buttonClick();    // "button-pause": a crisp two-part click
Track dayEndDrumRoll(); // "day-end": a snare roll swelling into a cymbal hit
Track cashRegister();   // "cashRegister": clunk of the drawer, then a double bell
Track rewardChime();    // "dailyrewards": a rising glockenspiel arpeggio with sparkles

// "bgm_1": the day's music, 16 bars at 120 bpm (32 s). With loop = true the track is one
// seamless cycle; with loop = false it is `repeats` cycles played straight through, unnormalised
// (used to check that the looped file equals a cycle of endless playback).
Track dayTune(bool loop = true, int repeats = 1, bool normalise = true);

struct SoundDef {
    std::string name; // file name without extension
    std::function<Track()> make;
};
const std::vector<SoundDef>& allSounds();

} // namespace synth
