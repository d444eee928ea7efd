#pragma once
// A tracker for timers and transitions that must stop and go together (a whole day of the game).
// Everything made through it can be paused, resumed or cancelled at once. Resuming all resumes only
// what pausing all paused, so a timer the owner paused on purpose stays paused.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/time/Timers.hpp"
#include "engine/time/Transitions.hpp"

namespace eng {

class Registry {
  public:
    Registry(TimerService& timers, TransitionService& transitions)
        : timers_(timers), transitions_(transitions) {}

    TimerHandle timer(double delayMs, TimerAction action, int iterations = 1);
    TransitionHandle transition(const std::shared_ptr<DisplayObject>& target,
                                std::initializer_list<std::pair<Prop, float>> props,
                                TransitionSpec opts = {});
    TransitionHandle transitionValue(std::function<void(float)> setter, float from, float to,
                                     TransitionSpec opts = {}, std::weak_ptr<const void> owner = {});

    void pauseAllTimers();
    void resumeAllTimers();
    void cancelAllTimers();
    void pauseAllTransitions();
    void resumeAllTransitions();
    void cancelAllTransitions();
    void forget(); // drop every handle without touching the timers/transitions themselves

  private:
    void prune();
    TimerService& timers_;
    TransitionService& transitions_;
    std::vector<TimerHandle> trackedTimers_, pausedTimers_;
    std::vector<TransitionHandle> trackedTransitions_, pausedTransitions_;
};

} // namespace eng
