#pragma once
// 16-bit PCM mono WAV output.
#include "tools/sound/Track.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

std::vector<std::int16_t> toPcm16(const Track& track);
// Writes the file; returns false (with errno intact) when it cannot.
bool writeWav(const std::string& path, const Track& track);

} // namespace synth
