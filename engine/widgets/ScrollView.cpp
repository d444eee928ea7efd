/*
 * Scrolls by rewriting the x and y of one content group, which run from 0 at the start down to a
 * negative limit. Touches pass through beginDrag, dragTo and release, and a release ends in a
 * spring back, a momentum glide or rest. Wheel notches and scrollTo() reach the content through
 * moveContentTo as well, which stops the running transition in anim_ before it starts another. The
 * bars are placed from the content's position and told to fade when a move is over.
 */
#include "engine/widgets/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"

namespace eng {

namespace {
constexpr double kVelocityWindowMs = 100;
constexpr float kEdgeResistance = 0.5f;
constexpr float kMaxSpeed = 4000; // points per second
constexpr double kSpringBackMs = 300;
constexpr float kBarThickness = 4;
constexpr float kWheelStep = 40; // points a wheel notch scrolls
constexpr double kWheelMs = 120; // a notch glides rather than jumps
} // namespace

std::shared_ptr<ScrollView> ScrollView::create(Engine& engine, ScrollViewOptions options, Group* parent) {
    auto v = std::make_shared<ScrollView>(engine, std::move(options));
    if (parent) parent->insert(v);
    return v;
}

// The base is built from o before options_ takes o over by move, so the body has to read options_.
ScrollView::ScrollView(Engine& engine, ScrollViewOptions o)
    : Container(o.width, o.height), engine_(engine), options_(std::move(o)) {
    anchorX = anchorY = 0;
    x = options_.left;
    y = options_.top;
    // The scroll size never drops below the view's, which keeps minOffset() at or under 0; the
    // clamps up to 0 need that order.
    scrollW_ = std::max(options_.scrollWidth, options_.width);
    scrollH_ = std::max(options_.scrollHeight, options_.height);
    // The background doubles as the touch area between pieces of content.
    background_ = newRect(this, options_.width / 2, options_.height / 2, options_.width, options_.height);
    background_->fill = options_.hideBackground ? Color::rgb(0, 0, 0, 0) : options_.backgroundColor;
    background_->isHitTestable = true;
    content_ = newGroup(this);
    if (!options_.hideScrollBar) {
        vBar_ = newRect(this, options_.width - kBarThickness, 0, kBarThickness, 10);
        hBar_ = newRect(this, 0, options_.height - kBarThickness, 10, kBarThickness);
        for (auto& bar : {vBar_, hBar_}) {
            bar->fill = Color::rgb(0, 0, 0, 120);
            bar->cornerRadius = kBarThickness / 2;
            bar->anchorX = bar->anchorY = 0;
            bar->alpha = 0;
        }
    }
    addTouchListener([this](TouchEvent& e) { return onTouch(e); });
    addWheelListener([this](WheelEvent& e) { return onWheel(e); });
}

// The move's callbacks hold a raw this, so it is cancelled while the members still exist.
ScrollView::~ScrollView() {
    stopMotion();
    if (barFade_) barFade_->cancel();
}

// Scrolling to the present position applies the new limit and ends any motion. In a 480-wide view,
// shrinking 1200 to 600 pulls content at -700 back to -120.
void ScrollView::setScrollWidth(float w) {
    scrollW_ = std::max(w, options_.width);
    scrollTo(scrollPosition().x, scrollPosition().y);
}

void ScrollView::setScrollHeight(float h) {
    scrollH_ = std::max(h, options_.height);
    scrollTo(scrollPosition().x, scrollPosition().y);
}

// The lowest x and y the content may rest at: a 480-wide view on 1200 points of content gives
// -720. A disabled axis gives 0, so clamping pins it in place.
Vec2 ScrollView::minOffset() const {
    return {options_.horizontalScrollDisabled ? 0 : options_.width - scrollW_,
            options_.verticalScrollDisabled ? 0 : options_.height - scrollH_};
}

// Freezes the content where it stands. holdContent_ is up during cancel() because onCancel would
// otherwise jump to the target; anim_ is emptied first, so a nested call finds nothing to stop.
void ScrollView::stopMotion() {
    if (!anim_) return;
    auto a = std::move(anim_);
    holdContent_ = true;
    a->cancel();
    holdContent_ = false;
}

void ScrollView::moveContentTo(float tx, float ty, double ms, Easing easing) {
    stopMotion();
    // With no time given, or under 0.01 point to go on both axes, no transition runs and no
    // onComplete will come, so the bars are faded here.
    if (ms <= 0 || (std::fabs(tx - content_->x) < 0.01f && std::fabs(ty - content_->y) < 0.01f)) {
        content_->x = tx;
        content_->y = ty;
        updateBars(false);
        return;
    }
    TransitionSpec opts;
    opts.time = ms;
    opts.easing = easing;
    std::weak_ptr<Group> weak = content_;
    opts.onComplete = [this] { updateBars(false); };
    // If something other than stopMotion() cancels the move, the content still ends up at its
    // destination.
    opts.onCancel = [weak, tx, ty, this] {
        if (auto c = weak.lock(); c && !holdContent_) {
            c->x = tx;
            c->y = ty;
        }
    };
    anim_ = engine_.transitions().to(content_, {{Prop::X, tx}, {Prop::Y, ty}}, opts);
}

// Arguments are scroll distances, the negative of the content's offsets: sx = 100 puts x at -100.
// Values beyond an end stop at it. Clearing wheelGlide_ keeps the next notch from building on an
// outdated wheelTarget_.
void ScrollView::scrollTo(float sx, float sy, double ms) {
    wheelGlide_ = false;
    const Vec2 lo = minOffset();
    moveContentTo(std::clamp(-sx, lo.x, 0.0f), std::clamp(-sy, lo.y, 0.0f), ms, Easing::OutQuad);
}

void ScrollView::updateBars(bool show) {
    if (!vBar_) return;
    const Vec2 pos = scrollPosition();
    auto place = [](Rect& bar, float view, float total, float at, bool vertical) {
        // A 320-point view on 1280 points of content gives a bar of 80 with 240 to travel;
        // scrolled by 480 of the possible 960, it sits at 120. The clamp keeps the bar inside the
        // view while the content is pulled past an end.
        const float len = std::max(12.0f, view * view / total);
        const float travel = view - len;
        const float t = total > view ? std::clamp(at / (total - view), 0.0f, 1.0f) : 0;
        (vertical ? bar.h : bar.w) = len;
        (vertical ? bar.y : bar.x) = travel * t;
    };
    place(*vBar_, options_.height, scrollH_, pos.y, true);
    place(*hBar_, options_.width, scrollW_, pos.x, false);
    const bool vOn = !options_.verticalScrollDisabled && scrollH_ > options_.height;
    const bool hOn = !options_.horizontalScrollDisabled && scrollW_ > options_.width;
    if (barFade_) barFade_->cancel();
    barFade_.reset();
    if (show) {
        vBar_->alpha = vOn ? 1.0f : 0.0f;
        hBar_->alpha = hOn ? 1.0f : 0.0f;
    } else {
        TransitionSpec opts;
        opts.time = 300;
        opts.delay = 200;
        if (vOn) barFade_ = engine_.transitions().to(vBar_, {{Prop::Alpha, 0}}, opts);
        if (hOn) barFade_ = engine_.transitions().to(hBar_, {{Prop::Alpha, 0}}, opts);
    }
}

// The start of the finger is passed separately from the event because a touch taken over from
// another object began earlier than e.
void ScrollView::beginDrag(const TouchEvent& e, Vec2 from) {
    stopMotion();
    wheelGlide_ = false;
    dragging_ = true;
    touchId_ = e.id;
    touchStart_ = from;
    contentStart_ = {content_->x, content_->y};
    samples_.clear();
    samples_.push_back({e.time, from});
    engine_.setFocus(this, e.id);
}

void ScrollView::dragTo(const TouchEvent& e) {
    const Vec2 lo = minOffset();
    // Works from the start of the drag, not from the last position, so the resistance is not
    // applied again at each event. Pulled 40 past the start, the content shows 20; with lo = -200,
    // a raw -240 becomes -220.
    auto follow = [](float start, float delta, float lo) {
        float v = start + delta;
        if (v > 0) v *= kEdgeResistance;
        if (v < lo) v = lo + (v - lo) * kEdgeResistance;
        return v;
    };
    if (!options_.horizontalScrollDisabled) content_->x = follow(contentStart_.x, e.x - touchStart_.x, lo.x);
    if (!options_.verticalScrollDisabled) content_->y = follow(contentStart_.y, e.y - touchStart_.y, lo.y);
    samples_.push_back({e.time, {e.x, e.y}});
    // Only recent movement counts for the flick. Two samples are kept however old: after a pause
    // of 450 ms the last move and the release remain, and their long interval gives a low speed.
    while (samples_.size() > 2 && e.time - samples_.front().t > kVelocityWindowMs)
        samples_.erase(samples_.begin());
    updateBars(true);
}

void ScrollView::release(const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) dragTo(e);
    dragging_ = false;
    // Focus is handed back only if this view still holds it.
    if (engine_.focus(e.id) == this) engine_.setFocus(nullptr, e.id);
    const Vec2 lo = minOffset();
    const Vec2 at{content_->x, content_->y};
    const Vec2 inside{std::clamp(at.x, lo.x, 0.0f), std::clamp(at.y, lo.y, 0.0f)};
    if (inside.x != at.x || inside.y != at.y) { // pulled past an end: spring back
        moveContentTo(inside.x, inside.y, kSpringBackMs, Easing::OutQuad);
        return;
    }
    Vec2 v{0, 0};
    // A cancelled touch leaves v at 0, so it never starts a glide.
    if (e.phase == TouchPhase::Ended && samples_.size() >= 2) {
        const double dt = samples_.back().t - samples_.front().t;
        if (dt > 0) {
            v.x = static_cast<float>((samples_.back().p.x - samples_.front().p.x) / dt * 1000.0);
            v.y = static_cast<float>((samples_.back().p.y - samples_.front().p.y) / dt * 1000.0);
        }
    }
    if (options_.horizontalScrollDisabled) v.x = 0;
    if (options_.verticalScrollDisabled) v.y = 0;
    const float speed = std::min(std::hypot(v.x, v.y), kMaxSpeed);
    // Also keeps the division by norm below away from zero.
    if (speed < 50) {
        updateBars(false);
        return;
    }
    // Constant deceleration: OutQuad over t = v / a covers exactly v^2 / 2a.
    const float a = std::max(1.0f, options_.deceleration);
    // At 1000 points per second and a deceleration of 2000, the glide lasts 0.5 s and covers 250
    // points. If an end leaves only 62.5 of them, the time is scaled by sqrt(0.25) to 250 ms.
    const double t = speed / a;
    const float dist = speed * speed / (2 * a);
    const float norm = std::hypot(v.x, v.y);
    const Vec2 dir{v.x / norm, v.y / norm};
    const Vec2 target{std::clamp(at.x + dir.x * dist, lo.x, 0.0f),
                      std::clamp(at.y + dir.y * dist, lo.y, 0.0f)};
    const float travelled = std::hypot(target.x - at.x, target.y - at.y);
    // Cut short by an end: stop there sooner rather than crawl.
    const double time = dist > 0 ? t * 1000.0 * std::sqrt(std::clamp(travelled / dist, 0.0f, 1.0f)) : 0;
    moveContentTo(target.x, target.y, time, Easing::OutQuad);
}

// Returns false only when no enabled axis has anything to scroll. At an end the notch is still
// taken, and during a drag it is swallowed without effect.
bool ScrollView::onWheel(const WheelEvent& e) {
    if (dragging_) return true;
    const Vec2 lo = minOffset();
    const bool h = !options_.horizontalScrollDisabled && lo.x < 0;
    const bool v = !options_.verticalScrollDisabled && lo.y < 0;
    if (!h && !v) return false;
    // A strip that only scrolls sideways takes the ordinary wheel as sideways too.
    const float across = h && !v ? e.dx - e.dy : e.dx;
    const float down = v ? e.dy : 0;
    // Notches that come while the last one still glides add to where it was going.
    const bool gliding = anim_ && anim_->isActive() && wheelGlide_;
    // Two quick notches of dy = -1 from the top aim at -40 and then -80, even if the first glide
    // has only reached -15.
    const Vec2 from = gliding ? wheelTarget_ : Vec2{content_->x, content_->y};
    const Vec2 to{h ? std::clamp(from.x - across * kWheelStep, lo.x, 0.0f) : content_->x,
                  v ? std::clamp(from.y + down * kWheelStep, lo.y, 0.0f) : content_->y};
    updateBars(true);
    moveContentTo(to.x, to.y, kWheelMs, Easing::OutQuad);
    // Set after moveContentTo(), once anim_ belongs to this notch.
    wheelGlide_ = true;
    wheelTarget_ = to;
    return true;
}

// Starting from the touch's original point makes the content catch up at once with the distance
// the finger has already covered.
void ScrollView::takeOverTouch(const TouchEvent& e) {
    beginDrag(e, {e.xStart, e.yStart});
    dragTo(e);
}

bool ScrollView::onTouch(TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        beginDrag(e, {e.x, e.y});
        return true;
    case TouchPhase::Moved:
        // Other fingers are ignored: only the one that began the drag moves or ends it.
        if (!dragging_ || e.id != touchId_) return false;
        dragTo(e);
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!dragging_ || e.id != touchId_) return false;
        release(e);
        return true;
    }
    return false;
}

} // namespace eng
