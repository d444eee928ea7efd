#pragma once
// CI runs every benchmark program once, so a crash (at exit too) fails the build: with
// GRUBBLY_BENCH_ONCE set, fixed repetition counts and wall-time waits shrink to the least that still
// goes down every path. The figures of such a run mean nothing.
#include <cstdlib>
#include <cstring>

namespace grubbly::bench {

inline bool runOnce() {
    const char* v = std::getenv("GRUBBLY_BENCH_ONCE");
    return v && *v && std::strcmp(v, "0") != 0;
}

// n, or 1 in a run-once.
inline int timesOr1(int n) {
    return runOnce() ? 1 : n;
}

// A wait of ms, shortened in a run-once.
inline double waitMs(double ms) {
    return runOnce() ? ms / 2 : ms;
}

} // namespace grubbly::bench
