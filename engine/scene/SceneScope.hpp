#pragma once
// What a scene leaves running, tied to the scene. Timers and transitions made through the scope
// are cancelled when the scene is hidden and when it is destroyed; a callback wrapped by guard()
// does nothing once the scene is destroyed (answers from the network, a sharing board); onBack
// is asked for the back key while the scene is the current one, also under an overlay. The scene
// manager makes one scope per scene and ends it: a scene never counts its own listeners.
#include <functional>
#include <memory>
#include <utility>

#include "engine/time/Registry.hpp"

namespace eng {

class SceneScope {
  public:
    SceneScope(TimerService& timers, TransitionService& transitions) : registry_(timers, transitions) {}
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;

    // A timer that runs only while the scene is on screen.
    TimerHandle timer(double delayMs, TimerAction action, int iterations = 1) {
        return registry_.timer(delayMs, std::move(action), iterations);
    }
    Registry& registry() { return registry_; }

    // The back key's key-down while the scene is the current one; true when handled (an
    // unhandled back key leaves the app, as the platform's own back action would).
    std::function<bool()> onBack;

    // f, made safe to call at any later time: it runs only while the scene exists.
    template <class F> auto guard(F f) const {
        return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) mutable {
            if (auto a = alive.lock(); a && *a) f(std::forward<decltype(args)>(args)...);
        };
    }
    bool alive() const { return *alive_; }

    // Called by the scene manager: hidden (timers end) and destroyed (everything ends).
    void cancel() {
        registry_.cancelAllTimers();
        registry_.cancelAllTransitions();
    }
    void end() {
        cancel();
        *alive_ = false;
        onBack = nullptr;
    }

  private:
    Registry registry_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace eng
