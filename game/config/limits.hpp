#pragma once
// Bounds on the numbers a save may hold. Money and days are read from a file anyone can edit, so
// every sum over them saturates here instead of wrapping.
#include <algorithm>

namespace grubbly {

// 10^15 G$ is far beyond anything play can reach and still exact in a double (the day's counters
// work in doubles), so no arithmetic on clamped amounts can overflow.
inline constexpr long long kMaxMoney = 1'000'000'000'000'000LL;
// A day a calendar day for two thousand years; difficulty and rewards stop growing long before.
inline constexpr long long kMaxDay = 1'000'000LL;

inline long long clampMoney(long long v) {
    return std::clamp(v, -kMaxMoney, kMaxMoney);
}

// a + b held within +-kMaxMoney, whatever the operands (no signed overflow on the way).
inline long long addMoney(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMaxMoney : -kMaxMoney;
    return clampMoney(sum);
}

} // namespace grubbly
