/*
 * Passes each message to one replaceable sink while holding a mutex. The sink, the mutex and the
 * threshold are function-local statics, made on first use, so other static initialisers can log.
 * The threshold is consulted in stderrSink, not in log().
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {
namespace {

LogLevel& threshold() {
    static LogLevel least = LogLevel::Warn;
    return least;
}

void stderrSink(LogLevel level, std::string_view message) {
    if (level < threshold()) return;
    static const char* names[] = {"debug", "info", "warn", "error"};
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

LogSink& sink() {
    static LogSink s = stderrSink;
    return s;
}

// Worker threads (picture rasterising) log too; a sink that logs again must not deadlock.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex m;
    return m;
}

} // namespace

void log(LogLevel level, std::string_view message) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    if (auto& s = sink()) s(level, message);
}

void setLogThreshold(LogLevel least) {
    threshold() = least;
}

LogLevel logThreshold() {
    return threshold();
}

LogSink setLogSink(LogSink next) {
    std::lock_guard<std::recursive_mutex> lock(sinkMutex());
    LogSink previous = std::move(sink());
    // An empty argument brings back the stderr sink.
    sink() = next ? std::move(next) : LogSink(stderrSink);
    return previous;
}

} // namespace eng
