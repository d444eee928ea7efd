#pragma once
// Property transitions on the virtual clock. A transition whose target has been removed stops
// quietly: no more changes and no completion.
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Easing.hpp"

namespace eng {

// Width and Height resize images, rects and containers; Radius circles.
enum class Prop { X, Y, Rotation, XScale, YScale, Alpha, Width, Height, Radius };

struct TransitionSpec {
    double time = 500; // ms
    double delay = 0;  // ms before it starts; start values are read when it starts
    Easing easing = Easing::Linear;
    bool delta = false; // targets are offsets from the start values
    std::function<void()> onComplete;
    std::function<void()> onCancel;
};

class Transition {
  public:
    void cancel();
    void pause();
    void resume();
    bool isActive() const { return !done_ && !cancelled_; }
    bool isPaused() const { return paused_; }

  private:
    friend class TransitionService;
    struct Channel {
        Prop prop;
        float target, start = 0;
    };
    const Clock* clock_ = nullptr;
    std::weak_ptr<DisplayObject> target_;
    bool hasTarget_ = false;
    std::vector<Channel> channels_;
    std::function<void(float)> setter_; // value transitions
    float fromValue_ = 0, toValue_ = 0;
    std::weak_ptr<const void> owner_;
    bool hasOwner_ = false;
    TransitionSpec spec_;
    double startAt_ = 0, pausedAt_ = 0;
    bool started_ = false, paused_ = false, cancelled_ = false, done_ = false;
    bool fromMode_ = false; // from(): the start values are given, the targets were read at creation
    void finish();          // drops callbacks and setter once it can no longer run
};

using TransitionHandle = std::shared_ptr<Transition>;

class TransitionService {
  public:
    explicit TransitionService(const Clock& clock) : clock_(clock) {}
    TransitionHandle to(const std::shared_ptr<DisplayObject>& target,
                        std::initializer_list<std::pair<Prop, float>> props, TransitionSpec opts = {});
    // Starts at the given values and ends at the object's current ones.
    TransitionHandle from(const std::shared_ptr<DisplayObject>& target,
                          std::initializer_list<std::pair<Prop, float>> props, TransitionSpec opts = {});
    // Any numeric property: setter receives eased values from `from` to `to`. With an owner, the
    // transition stops quietly once the owner is gone.
    TransitionHandle value(std::function<void(float)> setter, float from, float to, TransitionSpec opts = {},
                           std::weak_ptr<const void> owner = {});
    void update();
    void cancel(const DisplayObject* target); // every transition on that object
    void cancelAll();
    void pauseAll();
    void resumeAll();
    size_t activeCount() const;
    // Transitions that move something now or will once their delay is over (not paused ones).
    size_t runningCount() const;

  private:
    TransitionHandle add(TransitionHandle t);
    const Clock& clock_;
    std::vector<TransitionHandle> transitions_;
    bool updating_ = false;
};

float getProp(const DisplayObject& o, Prop p);
void setProp(DisplayObject& o, Prop p, float v);

} // namespace eng
