#include "engine/core/Log.hpp"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

void stderrSink(LogLevel level, std::string_view message) {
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

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    sink() = next ? std::move(next) : LogSink(stderrSink);
    return previous;
}

} // namespace eng
