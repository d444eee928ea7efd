/*
 * Creates timers and transitions through the two services and keeps a second handle to each, so a
 * group can be paused, resumed or cancelled together. What a pause-all stopped is also put in a
 * paused list, which is all that the matching resume-all works through. Every paused entry is also
 * a tracked one, so cancelling the tracked list covers both.
 */
#include "engine/time/Registry.hpp"

#include <algorithm>

namespace eng {

// Drops handles that ended on their own. It runs before each addition, so the lists do not grow
// with finished entries over a long session.
void Registry::prune() {
    auto deadTimer = [](const TimerHandle& t) { return !t || !t->isActive(); };
    auto deadTransition = [](const TransitionHandle& t) { return !t || !t->isActive(); };
    trackedTimers_.erase(std::remove_if(trackedTimers_.begin(), trackedTimers_.end(), deadTimer),
                         trackedTimers_.end());
    pausedTimers_.erase(std::remove_if(pausedTimers_.begin(), pausedTimers_.end(), deadTimer),
                        pausedTimers_.end());
    trackedTransitions_.erase(
        std::remove_if(trackedTransitions_.begin(), trackedTransitions_.end(), deadTransition),
        trackedTransitions_.end());
    pausedTransitions_.erase(
        std::remove_if(pausedTransitions_.begin(), pausedTransitions_.end(), deadTransition),
        pausedTransitions_.end());
}

TimerHandle Registry::timer(double delayMs, TimerAction action, int iterations) {
    prune();
    auto t = timers_.performWithDelay(delayMs, std::move(action), iterations);
    trackedTimers_.push_back(t);
    return t;
}

TransitionHandle Registry::transition(const std::shared_ptr<DisplayObject>& target,
                                      std::initializer_list<std::pair<Prop, float>> props,
                                      TransitionSpec opts) {
    prune();
    auto t = transitions_.to(target, props, std::move(opts));
    trackedTransitions_.push_back(t);
    return t;
}

TransitionHandle Registry::transitionValue(std::function<void(float)> setter, float from, float to,
                                           TransitionSpec opts, std::weak_ptr<const void> owner) {
    prune();
    auto t = transitions_.value(std::move(setter), from, to, std::move(opts), std::move(owner));
    trackedTransitions_.push_back(t);
    return t;
}

void Registry::pauseAllTimers() {
    prune();
    // A second pause-all finds these already paused and skips them, so no handle enters the paused
    // list twice.
    for (auto& t : trackedTimers_) {
        if (t->isPaused()) continue; // paused by its owner: not ours to resume
        t->pause();
        pausedTimers_.push_back(t);
    }
}

void Registry::resumeAllTimers() {
    auto list = std::move(pausedTimers_);
    pausedTimers_.clear();
    // One that its owner resumed or cancelled in the meantime is unaffected, as resume() returns
    // at once for it.
    for (auto& t : list)
        t->resume();
    prune();
}

void Registry::cancelAllTimers() {
    auto list = std::move(trackedTimers_);
    trackedTimers_.clear();
    pausedTimers_.clear();
    for (auto& t : list)
        t->cancel();
}

void Registry::pauseAllTransitions() {
    prune();
    for (auto& t : trackedTransitions_) {
        if (t->isPaused()) continue;
        t->pause();
        pausedTransitions_.push_back(t);
    }
}

void Registry::resumeAllTransitions() {
    auto list = std::move(pausedTransitions_);
    pausedTransitions_.clear();
    for (auto& t : list)
        t->resume();
    prune();
}

void Registry::cancelAllTransitions() {
    // Cancelling can run onCancel, which may start a transition through this registry. Looping
    // over a local list keeps the iteration valid, and the new transition stays tracked and
    // running.
    auto list = std::move(trackedTransitions_);
    trackedTransitions_.clear();
    pausedTransitions_.clear();
    for (auto& t : list)
        t->cancel();
}

// Whatever was running goes on, but later pause, resume and cancel calls here no longer reach it.
void Registry::forget() {
    trackedTimers_.clear();
    pausedTimers_.clear();
    trackedTransitions_.clear();
    pausedTransitions_.clear();
}

} // namespace eng
