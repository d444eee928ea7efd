#include "engine/time/Timers.hpp"

#include <limits>

#include <algorithm>

#include "engine/core/Guard.hpp"

namespace eng {

void Timer::cancel() {
    if (done_) return;
    cancelled_ = true;
    done_ = true;
}

void Timer::pause() {
    if (done_ || paused_) return;
    remainingWhenPaused_ = std::max(0.0, due_ - clock_->now());
    paused_ = true;
}

void Timer::resume() {
    if (done_ || !paused_) return;
    due_ = clock_->now() + remainingWhenPaused_;
    paused_ = false;
}

double Timer::remaining() const {
    if (done_) return 0;
    if (paused_) return remainingWhenPaused_;
    return std::max(0.0, due_ - clock_->now());
}

TimerHandle TimerService::performWithDelay(double delayMs, TimerAction action, int iterations) {
    auto t = std::make_shared<Timer>();
    t->clock_ = &clock_;
    t->delay_ = std::max(0.0, delayMs);
    t->due_ = clock_.now() + t->delay_;
    t->iterations_ = iterations > 0 ? iterations : 0;
    t->order_ = nextOrder_++;
    t->action_ = std::move(action);
    // One made during an update waits for the next one, so a timer that makes a timer cannot spin.
    t->bornInUpdate_ = updating_ ? updateSerial_ : 0;
    timers_.push_back(t);
    return t;
}

void TimerService::update() {
    if (updating_) return; // an action stepping the clock itself gets no nested round
    updating_ = true;
    const unsigned long long serial = ++updateSerial_;
    const double now = clock_.now();
    while (true) {
        // The earliest due timer, then the oldest; scanning anew each time lets an action cancel,
        // pause or resume any other timer with immediate effect.
        Timer* best = nullptr;
        size_t bestIndex = 0;
        for (size_t i = 0; i < timers_.size(); ++i) {
            Timer* t = timers_[i].get();
            if (!t->isActive() || t->paused_ || t->due_ > now) continue;
            if (t->bornInUpdate_ == serial) continue;
            if (t->delay_ <= 0 && t->firedInUpdate_ == serial) continue; // zero delay: once a frame
            if (!best || t->due_ < best->due_ || (t->due_ == best->due_ && t->order_ < best->order_)) {
                best = t;
                bestIndex = i;
            }
        }
        if (!best) break;
        TimerHandle hold = timers_[bestIndex];
        ++hold->count_;
        hold->firedInUpdate_ = serial;
        if (hold->iterations_ > 0 && hold->count_ >= hold->iterations_)
            hold->done_ = true;
        else
            hold->due_ += hold->delay_;
        TimerEvent ev{hold->count_, hold.get()};
        if (auto action = hold->action_) guarded("timer action", [&] { action(ev); });
    }
    // Finished timers leave; their actions go too, so captured objects are freed even while a
    // caller still holds the handle.
    std::vector<TimerHandle> dead;
    auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                       [](const TimerHandle& t) { return t->isActive(); });
    dead.assign(std::make_move_iterator(split), std::make_move_iterator(timers_.end()));
    timers_.erase(split, timers_.end());
    updating_ = false;
    for (auto& t : dead)
        t->action_ = nullptr;
}

void TimerService::cancelAll() {
    for (auto& t : timers_)
        t->cancel();
}

double TimerService::msUntilNextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_)
        if (t->isActive() && !t->isPaused()) next = std::min(next, std::max(0.0, t->due_ - clock_.now()));
    return next;
}

size_t TimerService::activeCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const TimerHandle& t) { return t->isActive(); }));
}

} // namespace eng
