/*
 * Moves object properties, or feeds a setter, along an easing curve on the virtual clock. The
 * creating calls build a Transition and pass it to add(), which fixes its start time. On each
 * update() a transition whose target or owner is gone ends without callbacks; the others get their
 * progress from the time since that start, so uneven frames add no drift, and run onComplete when
 * it reaches 1. Ended transitions stay listed until an update finishes, which lets callbacks
 * cancel or create others during the loop.
 */
#include "engine/time/Transitions.hpp"

#include <algorithm>

#include "engine/core/Guard.hpp"

namespace eng {

float getProp(const DisplayObject& o, Prop p) {
    switch (p) {
    case Prop::X:
        return o.x;
    case Prop::Y:
        return o.y;
    case Prop::Rotation:
        return o.rotation;
    case Prop::XScale:
        return o.xScale;
    case Prop::YScale:
        return o.yScale;
    case Prop::Alpha:
        return o.alpha;
    case Prop::Width:
    case Prop::Height:
    case Prop::Radius:
        break;
    }
    // False stands for Height and Radius alike, so the cases below test for Radius before they use
    // it.
    const bool w = p == Prop::Width;
    switch (o.kind()) {
    case Kind::Image: {
        const auto& i = static_cast<const Image&>(o);
        return p == Prop::Radius ? 0 : (w ? i.w : i.h);
    }
    case Kind::Rect: {
        const auto& r = static_cast<const Rect&>(o);
        return p == Prop::Radius ? 0 : (w ? r.w : r.h);
    }
    case Kind::Container: {
        const auto& c = static_cast<const Container&>(o);
        return p == Prop::Radius ? 0 : (w ? c.clipWidth : c.clipHeight);
    }
    case Kind::Circle: {
        const auto& c = static_cast<const Circle&>(o);
        // Width and height both mean the diameter: radius 30 reads as 60, and setProp() halves 60
        // back to 30.
        return p == Prop::Radius ? c.radius : c.radius * 2;
    }
    default:
        return p == Prop::Radius ? 0 : (w ? o.width() : o.height());
    }
}

void setProp(DisplayObject& o, Prop p, float v) {
    switch (p) {
    case Prop::X:
        o.x = v;
        return;
    case Prop::Y:
        o.y = v;
        return;
    case Prop::Rotation:
        o.rotation = v;
        return;
    case Prop::XScale:
        o.xScale = v;
        return;
    case Prop::YScale:
        o.yScale = v;
        return;
    case Prop::Alpha:
        o.alpha = v;
        return;
    case Prop::Width:
    case Prop::Height:
    case Prop::Radius:
        break;
    }
    const bool w = p == Prop::Width;
    switch (o.kind()) {
    case Kind::Image: {
        auto& i = static_cast<Image&>(o);
        if (p != Prop::Radius) (w ? i.w : i.h) = v;
        return;
    }
    case Kind::Rect: {
        auto& r = static_cast<Rect&>(o);
        if (p != Prop::Radius) (w ? r.w : r.h) = v;
        return;
    }
    case Kind::Container: {
        auto& c = static_cast<Container&>(o);
        if (p != Prop::Radius) (w ? c.clipWidth : c.clipHeight) = v;
        return;
    }
    case Kind::Circle: {
        auto& c = static_cast<Circle&>(o);
        c.radius = p == Prop::Radius ? v : v / 2;
        return;
    }
    default:
        return; // groups, text and lines have no settable size
    }
}

// Frees what the callbacks captured even while someone still holds the handle. A callback that is
// yet to run must be moved out first.
void Transition::finish() {
    spec_.onComplete = nullptr;
    spec_.onCancel = nullptr;
    setter_ = nullptr;
}

// Leaves the value where the last update put it and never runs onComplete. The flag is set before
// onCancel runs, so a cancel from inside that callback returns at once.
void Transition::cancel() {
    if (!isActive()) return;
    cancelled_ = true;
    auto onCancel = std::move(spec_.onCancel);
    finish();
    if (onCancel) guarded("transition cancel", onCancel);
}

void Transition::pause() {
    if (!isActive() || paused_) return;
    paused_ = true;
    pausedAt_ = clock_->now();
}

void Transition::resume() {
    if (!isActive() || !paused_) return;
    paused_ = false;
    // The time spent paused moves both the delay and the run, so it goes on where it stopped.
    startAt_ += clock_->now() - pausedAt_;
}

TransitionHandle TransitionService::add(TransitionHandle t) {
    t->clock_ = &clock_;
    t->startAt_ = clock_.now() + std::max(0.0, t->spec_.delay);
    t->spec_.time = std::max(0.0, t->spec_.time);
    transitions_.push_back(t);
    return t;
}

TransitionHandle TransitionService::to(const std::shared_ptr<DisplayObject>& target,
                                       std::initializer_list<std::pair<Prop, float>> props,
                                       TransitionSpec opts) {
    auto t = std::make_shared<Transition>();
    t->target_ = target;
    // Lets update() tell a target that has been destroyed from a value transition, which never had
    // one.
    t->hasTarget_ = true;
    // The start of 0 is a placeholder; update() reads the real one when the run begins.
    for (const auto& [p, v] : props)
        t->channels_.push_back({p, v, 0});
    t->spec_ = std::move(opts);
    if (!target || target->removed()) t->done_ = true; // nothing to move; no completion either
    return add(t);
}

// Runs from the given values back to those the object has now. With x at 100 and a delta of -40 it
// goes from 60 to 100. The object is not touched until the first update after the delay.
TransitionHandle TransitionService::from(const std::shared_ptr<DisplayObject>& target,
                                         std::initializer_list<std::pair<Prop, float>> props,
                                         TransitionSpec opts) {
    auto t = std::make_shared<Transition>();
    t->target_ = target;
    t->hasTarget_ = true;
    t->fromMode_ = true;
    for (const auto& [p, v] : props) {
        const float now = target ? getProp(*target, p) : 0;
        const float start = opts.delta ? now + v : v;
        t->channels_.push_back({p, now, start});
    }
    t->spec_ = std::move(opts);
    // The offset is already worked into the start value above.
    t->spec_.delta = false;
    if (!target || target->removed()) t->done_ = true;
    return add(t);
}

TransitionHandle TransitionService::value(std::function<void(float)> setter, float from, float to,
                                          TransitionSpec opts, std::weak_ptr<const void> owner) {
    auto t = std::make_shared<Transition>();
    t->setter_ = std::move(setter);
    t->fromValue_ = from;
    t->toValue_ = to;
    // An owner was given when the weak pointer has a control block, even one already expired.
    const std::weak_ptr<const void> none;
    // expired() is also true for a pointer that never had an owner, so update() needs this flag to
    // keep ownerless transitions running.
    t->hasOwner_ = owner.owner_before(none) || none.owner_before(owner);
    t->owner_ = std::move(owner);
    t->spec_ = std::move(opts);
    return add(t);
}

void TransitionService::update() {
    if (updating_) return;
    updating_ = true;
    const double now = clock_.now();
    // Transitions made by a completion join from the next frame on.
    const size_t n = transitions_.size();
    for (size_t i = 0; i < n; ++i) {
        // Holding a copy matters: a callback may add a transition and reallocate the list while
        // this one is in use.
        TransitionHandle t = transitions_[i];
        if (!t->isActive()) continue;
        std::shared_ptr<DisplayObject> target;
        if (t->hasTarget_) {
            target = t->target_.lock();
            if (!target || target->removed()) { // stops quietly
                t->done_ = true;
                t->finish();
                continue;
            }
        }
        if (t->hasOwner_ && t->owner_.expired()) {
            t->done_ = true;
            t->finish();
            continue;
        }
        // Comes after the target and owner checks, so a paused or delayed transition is still
        // dropped once its object is gone.
        if (t->paused_ || now < t->startAt_) continue;
        if (!t->started_) {
            t->started_ = true;
            // Start values are read only now, after the delay, so the run begins wherever the
            // object has got to. With delta, x at 100 and a target of 50 ends at 150.
            if (target && !t->fromMode_)
                for (auto& c : t->channels_) {
                    c.start = getProp(*target, c.prop);
                    if (t->spec_.delta) c.target += c.start;
                }
        }
        const double time = t->spec_.time;
        // A zero duration finishes in its first step and avoids a division by zero.
        const float progress =
            time <= 0 ? 1.0f : static_cast<float>(std::min(1.0, (now - t->startAt_) / time));
        const float k = progress >= 1 ? 1.0f : ease(t->spec_.easing, progress);
        if (target) {
            for (const auto& c : t->channels_)
                setProp(*target, c.prop, c.start + (c.target - c.start) * k);
        } else if (t->setter_) {
            // The setter may cancel its own transition, which clears setter_; the copy keeps the
            // running function alive.
            auto setter = t->setter_;
            guarded("transition value", [&] { setter(t->fromValue_ + (t->toValue_ - t->fromValue_) * k); });
        }
        // A setter that cancelled the transition has ended it already, so no completion follows.
        if (progress >= 1 && t->isActive()) {
            t->done_ = true;
            auto onComplete = std::move(t->spec_.onComplete);
            t->finish();
            if (onComplete) guarded("transition completion", onComplete);
        }
    }
    transitions_.erase(std::remove_if(transitions_.begin(), transitions_.end(),
                                      [](const TransitionHandle& t) { return !t->isActive(); }),
                       transitions_.end());
    updating_ = false;
}

void TransitionService::cancel(const DisplayObject* target) {
    if (!target) return;
    // An onCancel may add transitions, so the loop runs over a copy; those added meanwhile are not
    // cancelled.
    auto copy = transitions_;
    for (auto& t : copy) {
        if (!t->hasTarget_ || !t->isActive()) continue;
        auto o = t->target_.lock();
        if (o.get() == target) t->cancel();
    }
}

void TransitionService::cancelAll() {
    auto copy = transitions_;
    for (auto& t : copy)
        t->cancel();
}

void TransitionService::pauseAll() {
    for (auto& t : transitions_)
        t->pause();
}

// Also resumes transitions that were paused one by one, unlike the registry's resume-all.
void TransitionService::resumeAll() {
    for (auto& t : transitions_)
        t->resume();
}

// Transitions still waiting out their delay count as running.
size_t TransitionService::runningCount() const {
    return static_cast<size_t>(
        std::count_if(transitions_.begin(), transitions_.end(),
                      [](const TransitionHandle& t) { return t->isActive() && !t->isPaused(); }));
}

size_t TransitionService::activeCount() const {
    return static_cast<size_t>(std::count_if(transitions_.begin(), transitions_.end(),
                                             [](const TransitionHandle& t) { return t->isActive(); }));
}

} // namespace eng
