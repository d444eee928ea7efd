#pragma once
// A frame listener owned by the object it pumps: attach() puts it on the engine's frame loop,
// detach() or the hook's end takes it off, so nothing calls into an object that is gone. The hook
// may outlive its engine (a service the game's session keeps goes after the engine): then there
// is nothing left to take it off from. Templated on the engine so pumped classes need not include
// Engine.hpp.
#include <functional>
#include <memory>

namespace eng {

class FrameHook {
  public:
    FrameHook() = default;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { detach(); }

    template <class EngineT> void attach(EngineT& engine, std::function<void(double nowMs)> onFrame) {
        detach();
        const int id = engine.addFrameListener(std::move(onFrame));
        std::weak_ptr<const void> engineAlive = engine.lifetime();
        detach_ = [&engine, id, engineAlive] {
            if (!engineAlive.expired()) engine.removeListener(id);
        };
    }
    void detach() {
        if (detach_) detach_();
        detach_ = nullptr;
    }

  private:
    std::function<void()> detach_;
};

} // namespace eng
