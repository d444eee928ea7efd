#pragma once
// One log for the whole process, safe from any thread. Tests install a sink to read what was logged
// (a sink gets every level); the default sink writes to stderr from a threshold up, warnings by
// default.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void log(LogLevel level, std::string_view message);
inline void logDebug(std::string_view m) {
    log(LogLevel::Debug, m);
}
inline void logInfo(std::string_view m) {
    log(LogLevel::Info, m);
}
inline void logWarn(std::string_view m) {
    log(LogLevel::Warn, m);
}
inline void logError(std::string_view m) {
    log(LogLevel::Error, m);
}

// Replaces the sink (default: stderr). Returns the previous one so a test can restore it.
LogSink setLogSink(LogSink sink);

// The least level the stderr sink writes (--verbose: Debug, --quiet: Error).
void setLogThreshold(LogLevel least);
LogLevel logThreshold();

} // namespace eng
