#pragma once
// A frame listener owned by the object it pumps: attach() puts it on the engine's frame loop,
// detach() or the hook's end takes it off, so nothing calls into an object that is gone.
// Templated on the engine so pumped classes need not include Engine.hpp.
#include <functional>

namespace eng {

class FrameHook {
  public:
    FrameHook() = default;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { detach(); }

    // The engine must outlive the hook, or the hook be detached first.
    template <class EngineT> void attach(EngineT& engine, std::function<void(double nowMs)> onFrame) {
        detach();
        const int id = engine.addFrameListener(std::move(onFrame));
        detach_ = [&engine, id] { engine.removeListener(id); };
    }
    void detach() {
        if (detach_) detach_();
        detach_ = nullptr;
    }

  private:
    std::function<void()> detach_;
};

} // namespace eng
