#pragma once
// The one virtual clock. The window backend advances it by real frame time (clamped); the headless
// backend only when told, so "3000 ms later" in a test is exactly what a player sees.
#include <cstdint>

namespace eng {

class Clock {
  public:
    // epochSecondsAtStart: the local wall clock when the game started (--now or the real clock).
    explicit Clock(std::int64_t epochSecondsAtStart = 0) : epochAtStart_(epochSecondsAtStart) {}
    double now() const { return nowMs_; } // ms since start
    void advance(double ms) {
        if (ms > 0) nowMs_ += ms;
    }
    // Wall clock: start time plus virtual time, seconds since the Unix epoch. Calendar dates are
    // derived from it with the local time zone.
    std::int64_t epochSeconds() const { return epochAtStart_ + static_cast<std::int64_t>(nowMs_ / 1000.0); }
    void setEpochSecondsAtStart(std::int64_t s) { epochAtStart_ = s; }

  private:
    double nowMs_ = 0;
    std::int64_t epochAtStart_;
};

} // namespace eng
