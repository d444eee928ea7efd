#pragma once
// How the scripted fakes hand their answers over: on the engine's next frame, as the real
// services do, or (without an engine) when the test calls deliver().
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.hpp"

namespace svc {

class ScriptedDelivery {
  public:
    explicit ScriptedDelivery(eng::Engine* engine) : engine_(engine) {
        if (engine) engineAlive_ = engine->lifetime();
    }

    void later(std::function<void()> fn) {
        if (engine_ && !engineAlive_.expired()) {
            std::weak_ptr<int> alive = token_;
            engine_->post([alive, fn = std::move(fn)] {
                if (!alive.expired()) fn(); // the fake is still there
            });
        } else {
            queue_.push_back(std::move(fn));
        }
    }
    // Without an engine: runs what is waiting, including what that queues meanwhile.
    void deliver() {
        while (!queue_.empty()) {
            auto now = std::move(queue_);
            queue_.clear();
            for (auto& fn : now)
                fn();
        }
    }

  private:
    eng::Engine* engine_;
    std::weak_ptr<const void> engineAlive_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::vector<std::function<void()>> queue_;
};

} // namespace svc
