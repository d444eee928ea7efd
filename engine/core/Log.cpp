#include "engine/core/Log.hpp"

#include <cstdio>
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
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

LogSink& sink() {
    static LogSink s = stderrSink;
    return s;
}

} // namespace

void log(LogLevel level, std::string_view message) {
    if (auto& s = sink()) s(level, message);
}

void setLogThreshold(LogLevel least) {
    threshold() = least;
}

LogLevel logThreshold() {
    return threshold();
}

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    sink() = next ? std::move(next) : LogSink(stderrSink);
    return previous;
}

} // namespace eng
