#pragma once
// The game's command line (see the README): every flag checked, a bad one explained.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LaunchOptions.hpp"

namespace eng {

struct CommandLineResult {
    LaunchOptions options;
    bool help = false; // --help: print usage, exit 0
    std::string error; // non-empty: print it (and where --help is), exit 2
};

// args excludes the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string commandLineUsage();

// The largest screen side a run can draw (the offscreen surface's limit); bigger is refused.
inline constexpr int kMaxScreenSide = 8192;
// The most days one --autoplay run may be asked for.
inline constexpr int kMaxAutoplayDays = 100000;
// "WxH" with both in 1..kMaxScreenSide.
bool parseScreenSize(const std::string& s, int& w, int& h);
// "YYYY-MM-DDTHH:MM[:SS]" as local time -> seconds since the epoch; nullopt if malformed or no
// such moment (30 February, 25:00).
std::optional<std::int64_t> parseLocalTime(const std::string& s);

} // namespace eng
