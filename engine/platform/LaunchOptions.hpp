#pragma once
// What the command line says about this run (see the README for the flags).
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct LaunchOptions {
    std::string dataDir;                          // documents and caches under it; empty = per-user default
    std::optional<int> screenWidth, screenHeight; // device pixel size to emulate
    std::string model;                            // device model name; empty = a desktop name
    std::string platform;                         // platform name to report; empty = the desktop's
    std::string locale;                           // e.g. en_US; empty = the system's
    std::optional<std::uint64_t> seed;            // random seed; default: time in seconds
    std::optional<std::int64_t> nowEpochSeconds;  // local clock at start (--now), as epoch seconds
    bool headless = false;
    std::string scriptPath;
    // A player program plays this many days instead of a person (the game decides how); its
    // day-by-day record and its picture go to these files when given.
    std::optional<int> autoplayDays;
    std::string autoplayReport, autoplayChart;
};

} // namespace eng
