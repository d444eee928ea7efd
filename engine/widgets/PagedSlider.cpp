/*
 * Moves a strip of pages under the finger and brings it to rest on one of them. A touch starts in
 * beginDrag, moves through dragTo and ends in release, where settlePage picks the page from speed
 * or position and slideTo takes the strip there. A new drag or slide first stops the running one,
 * so finger and transition don't both move the strip. current_ changes when a slide starts, not
 * when it lands.
 */
#include "engine/widgets/PagedSlider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.hpp"

namespace eng {

namespace {
constexpr double kVelocityWindowMs = 100; // a flick is judged on the finger's last moments
constexpr float kEdgeResistance = 0.5f;   // dragging past the ends moves at half pace
} // namespace

std::shared_ptr<PagedSlider> PagedSlider::create(Engine& engine, PagedSliderOptions options, Group* parent) {
    auto s = std::make_shared<PagedSlider>(engine, std::move(options));
    if (parent) parent->insert(s);
    return s;
}

PagedSlider::PagedSlider(Engine& engine, PagedSliderOptions o) : engine_(engine), options_(std::move(o)) {
    // Offsets are divided by the spacing, so it must stay above zero.
    if (options_.spacing <= 0) options_.spacing = 1;
    if (options_.height > 0) {
        const float w = options_.width > 0 ? options_.width : options_.spacing;
        hitArea_ = newRect(this, w / 2, options_.height / 2, w, options_.height);
        hitArea_->fill = Color::rgb(0, 0, 0, 0);
        hitArea_->isHitTestable = true;
    }
    strip_ = newGroup(this);
    addTouchListener([this](TouchEvent& e) { return onTouch(e); });
    // A wheel notch turns one page: towards the player (or tilted right) is the next one. A
    // touchpad's fractions of a notch add up first.
    addWheelListener([this](WheelEvent& e) {
        if (dragging_ || pages_.size() < 2) return false;
        // Three moves of 0.4 notch add up to 1.2, turn one page and reset the sum to 0; the excess
        // isn't kept.
        wheel_ += e.dx - e.dy;
        if (wheel_ >= 1) next();
        if (wheel_ <= -1) prev();
        if (std::fabs(wheel_) >= 1) wheel_ = 0;
        return true;
    });
}

PagedSlider::~PagedSlider() {
    // The slide's onCancel holds a raw this and reads holdStrip_, so the slide must end while the
    // members still exist.
    stopSlide();
}

void PagedSlider::addPage(const std::shared_ptr<DisplayObject>& page) {
    if (!page) return;
    auto holder = newGroup(strip_.get());
    holder->x = static_cast<float>(pages_.size()) * options_.spacing;
    holder->insert(page);
    pages_.push_back(page);
    if (current_ == 0) current_ = 1;
}

int PagedSlider::settlePage(int startPage, int count, float offset, float spacing, float v,
                            float flickSpeed) {
    if (count <= 0) return 0;
    int target;
    // A flick turns one page from startPage however far the strip moved. Otherwise the nearest
    // page wins: offset -230 with spacing 100 gives 2 + 1 = page 3. The clamp keeps a flick past
    // either end on the end page.
    if (std::fabs(v) > flickSpeed)
        target = startPage + (v < 0 ? 1 : -1); // finger moving left brings the next page in
    else
        target = static_cast<int>(std::lround(-offset / spacing)) + 1;
    return std::clamp(target, 1, count);
}

void PagedSlider::setCurrent(int page) {
    if (page == current_) return;
    current_ = page;
    if (options_.onPageChange) options_.onPageChange(page);
}

void PagedSlider::stopSlide() {
    if (!anim_) return;
    auto a = std::move(anim_);
    holdStrip_ = true; // stay where the strip is instead of landing on the old target
    a->cancel();
    holdStrip_ = false;
}

void PagedSlider::slideTo(int page, float speed) {
    stopSlide();
    setCurrent(page);
    const float target = offsetOf(page);
    const float distance = std::fabs(target - strip_->x);
    if (distance < 0.01f) {
        strip_->x = target;
        return;
    }
    TransitionSpec opts;
    // Speed is in points per second, so 320 points at 1600 take 200 ms.
    opts.time = distance / speed * 1000.0;
    // Whatever stops the slide early (a scene cancelling every transition), land on the page.
    std::weak_ptr<Group> weakStrip = strip_;
    opts.onCancel = [weakStrip, target, this] {
        if (auto s = weakStrip.lock(); s && !holdStrip_) s->x = target;
    };
    anim_ = engine_.transitions().to(strip_, {{Prop::X, target}}, opts);
}

void PagedSlider::next() {
    // current_ is already the target of a running slide, so two quick calls on page 1 lead to page
    // 3 if there is one.
    if (current_ < pageCount()) slideTo(current_ + 1, options_.turnSpeed);
}

void PagedSlider::prev() {
    if (current_ > 1) slideTo(current_ - 1, options_.turnSpeed);
}

void PagedSlider::gotoPage(int n, bool animate) {
    if (pages_.empty()) return;
    // Clamping needs at least one page, hence the empty check first; page 0 becomes 1.
    n = std::clamp(n, 1, pageCount());
    if (animate) {
        slideTo(n, options_.turnSpeed);
    } else {
        stopSlide();
        strip_->x = offsetOf(n);
        setCurrent(n);
    }
}

void PagedSlider::beginDrag(const TouchEvent& e, float fromX) {
    stopSlide(); // the finger catches the strip where it is
    dragging_ = true;
    touchId_ = e.id;
    touchStartX_ = fromX;
    stripStartX_ = strip_->x;
    // Flick direction is judged against the page nearest to where the finger caught the strip.
    dragStartPage_ =
        pages_.empty()
            ? 0
            : std::clamp(static_cast<int>(std::lround(-strip_->x / options_.spacing)) + 1, 1, pageCount());
    samples_.clear();
    samples_.push_back({e.time, e.x});
    engine_.setFocus(this, e.id);
}

void PagedSlider::dragTo(const TouchEvent& e) {
    // Worked out from the catch point each time, so the resistance doesn't build up: 40 points
    // past the first page shows as 20.
    float x = stripStartX_ + (e.x - touchStartX_);
    const float minX = offsetOf(std::max(1, pageCount())), maxX = 0;
    if (x > maxX) x = maxX + (x - maxX) * kEdgeResistance;
    if (x < minX) x = minX + (x - minX) * kEdgeResistance;
    strip_->x = x;
    samples_.push_back({e.time, e.x});
    // At least two samples stay, however old, so there is a stretch to measure.
    while (samples_.size() > 2 && e.time - samples_.front().t > kVelocityWindowMs)
        samples_.erase(samples_.begin());
}

float PagedSlider::velocity() const {
    if (samples_.size() < 2) return 0;
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    const float dx = b.x - a.x;
    const double dt = b.t - a.t;
    // Movement with no time between the samples counts as infinitely fast, which keeps its
    // direction and beats any finite flickSpeed.
    if (dt <= 0) return dx == 0 ? 0.0f : std::copysign(std::numeric_limits<float>::infinity(), dx);
    return static_cast<float>(dx / dt * 1000.0);
}

void PagedSlider::release(const TouchEvent& e, bool cancelled) {
    // A cancelled touch ignores its last position and counts as speed 0, so the strip settles by
    // position.
    if (!cancelled) dragTo(e);
    dragging_ = false;
    if (engine_.focus(e.id) == this) engine_.setFocus(nullptr, e.id);
    if (pages_.empty()) return;
    const float v = cancelled ? 0.0f : velocity();
    slideTo(settlePage(dragStartPage_, pageCount(), strip_->x, options_.spacing, v, options_.flickSpeed),
            options_.turnSpeed);
}

void PagedSlider::takeOverTouch(const TouchEvent& e) {
    beginDrag(e, e.xStart);
    // beginDrag recorded the finger's present x; putting the start there lets the way already
    // travelled count towards the speed. With a start at 200 and the finger at 185, dragTo then
    // moves the strip 15 to the left at once, less at the last page.
    samples_.front().x = e.xStart;
    dragTo(e);
}

bool PagedSlider::onTouch(TouchEvent& e) {
    switch (e.phase) {
    case TouchPhase::Began:
        beginDrag(e, e.x);
        return true;
    case TouchPhase::Moved:
        if (!dragging_ || e.id != touchId_) return false;
        dragTo(e);
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!dragging_ || e.id != touchId_) return false;
        release(e, e.phase == TouchPhase::Cancelled);
        return true;
    }
    return false;
}

} // namespace eng
