#pragma once
// One-shot and repeating timers on the virtual clock. Timers due in the same update fire in order of
// due time, then of creation. A paused timer resumes with exactly the time it had left.
#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Clock.hpp"

namespace eng {

class Timer;

struct TimerEvent {
    int count = 0;           // 1 on the first firing
    Timer* source = nullptr; // the timer itself (cancel from inside is fine)
};

using TimerAction = std::function<void(const TimerEvent&)>;

class Timer {
  public:
    void cancel();
    void pause();
    void resume();
    bool isCancelled() const { return cancelled_; }
    bool isPaused() const { return paused_; }
    bool isDone() const { return done_; } // fired its last time or was cancelled
    bool isActive() const { return !done_ && !cancelled_; }
    double remaining() const; // ms until the next firing
    int count() const { return count_; }

  private:
    friend class TimerService;
    const Clock* clock_ = nullptr;
    double delay_ = 0, due_ = 0, remainingWhenPaused_ = 0;
    int iterations_ = 1; // 0 = forever
    int count_ = 0;
    unsigned long long order_ = 0;
    unsigned long long bornInUpdate_ = 0, firedInUpdate_ = 0; // see TimerService::update
    bool paused_ = false, cancelled_ = false, done_ = false;
    TimerAction action_;
};

using TimerHandle = std::shared_ptr<Timer>;

class TimerService {
  public:
    explicit TimerService(const Clock& clock) : clock_(clock) {}
    // iterations: 1 = once, N = N times, 0 (or negative) = until cancelled.
    TimerHandle performWithDelay(double delayMs, TimerAction action, int iterations = 1);
    // Fires everything due at the clock's current time (a long step fires a repeating timer as many
    // times as it was due).
    void update();
    void cancelAll();
    size_t activeCount() const;
    // Milliseconds until the next timer fires (paused ones wait for their resume): 0 when one is
    // due now, infinity when none will.
    double msUntilNextDue() const;

  private:
    const Clock& clock_;
    std::vector<TimerHandle> timers_;
    unsigned long long nextOrder_ = 0;
    unsigned long long updateSerial_ = 0;
    bool updating_ = false;
};

} // namespace eng
