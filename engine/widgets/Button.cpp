/*
 * Turns one finger's touches into press and release actions and keeps the pictures and label
 * colour in step. A press takes the touch focus, follows the finger on and off the box, and fires
 * onRelease only if the finger lifts inside it. If the finger travels too far inside a scrolling
 * parent, the touch is handed to that parent and the press ends without firing. refreshLook
 * derives the visible picture from enabled_ and pressed_, so it has to run after either changes.
 */
#include "engine/widgets/Button.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/widgets/DragHost.hpp"

namespace eng {

std::shared_ptr<Button> Button::create(Engine& engine, ButtonOptions options, Group* parent) {
    auto b = std::make_shared<Button>(engine, std::move(options));
    if (parent) parent->insert(b);
    return b;
}

Button::Button(Engine& engine, ButtonOptions o) : engine_(engine), options_(std::move(o)) {
    if (!options_.defaultFile.empty())
        default_ = newImage(this, options_.defaultFile, options_.width, options_.height);
    // Without its own pressed picture the default one is used for that state too, so the button
    // doesn't vanish while pressed.
    const std::string& overPath = options_.overFile.empty() ? options_.defaultFile : options_.overFile;
    if (!overPath.empty()) {
        over_ = newImage(this, overPath, options_.width, options_.height);
        over_->isVisible = false;
    }
    if (!options_.disabledFile.empty()) {
        disabled_ = newImage(this, options_.disabledFile, options_.width, options_.height);
        disabled_->isVisible = false;
    }
    if (!options_.defaultFile.empty() || options_.width > 0) {
        // The whole box answers touches, also where the picture is transparent.
        hit_ = newRect(this, 0, 0, options_.width, options_.height);
        hit_->fill = Color::rgb(0, 0, 0, 0);
        hit_->isHitTestable = true;
        hit_->toBack();
    }
    if (!options_.label.empty()) setLabel(options_.label);
    addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

void Button::setLabel(const std::string& text) {
    if (!label_) {
        label_ = newText(this, text, options_.labelXOffset, options_.labelYOffset, options_.font,
                         options_.fontSize);
        label_->embossed = options_.embossed;
        label_->align = TextAlign::Center;
        label_->name = "label";
    } else {
        label_->setText(text);
    }
    refreshLook();
}

void Button::setLabelColor(Color normal, Color over) {
    options_.labelColorDefault = normal;
    options_.labelColorOver = over;
    refreshLook();
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    alpha = (!enabled_ && !disabled_) ? 0.5f : 1.0f;
    if (!enabled) {
        // Disabling in mid-press frees the finger and ends tracking, so lifting it later fires
        // nothing.
        if (tracking_ && engine_.focus(touchId_) == this) engine_.setFocus(nullptr, touchId_);
        tracking_ = false;
        pressed_ = false;
    }
    refreshLook();
}

void Button::showPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    refreshLook();
}

void Button::refreshLook() {
    // The disabled picture wins over both others; without one, the default or pressed picture
    // stays.
    const bool useDisabledImage = !enabled_ && disabled_;
    if (default_) default_->isVisible = !pressed_ && !useDisabledImage;
    if (over_) over_->isVisible = pressed_ && !useDisabledImage;
    if (disabled_) disabled_->isVisible = useDisabledImage;
    if (label_) label_->color = pressed_ ? options_.labelColorOver : options_.labelColorDefault;
}

bool Button::onBox(Vec2 p) const {
    // A button with neither a default picture nor a width has no hit_, so the whole group is
    // tested instead.
    return hit_ ? hit_->hitTest(p) : hitTest(p);
}

bool Button::onTouch(TouchEvent& e) {
    if (!enabled_) return true; // still there, just not answering; nothing below fires either
    switch (e.phase) {
    case TouchPhase::Began:
        tracking_ = true;
        touchId_ = e.id;
        engine_.setFocus(this, e.id);
        showPressed(true);
        if (options_.onPress) options_.onPress(*this);
        return true;
    case TouchPhase::Moved: {
        if (!tracking_) return false;
        // Measured from where the touch began: 6 across and 8 down gives exactly 10 and is still a
        // press, 8 and 8 gives about 11.3 and counts as a drag.
        const float dx = e.x - e.xStart, dy = e.y - e.yStart;
        if (std::hypot(dx, dy) > kDragThreshold) {
            if (DragHost* host = DragHost::enclosing(this)) {
                // The finger is scrolling what we sit on: let go without firing.
                tracking_ = false;
                showPressed(false);
                // Focus is let go before the handover, because the host may claim it for itself;
                // the other way round would take it away again.
                engine_.setFocus(nullptr, e.id);
                host->takeOverTouch(e);
                return true;
            }
        }
        showPressed(onBox({e.x, e.y}));
        return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (!tracking_) return false;
        tracking_ = false;
        const bool fire = e.phase == TouchPhase::Ended && onBox({e.x, e.y});
        // Look, tracking and focus are settled before onRelease, so the action finds the button
        // idle.
        showPressed(false);
        if (engine_.focus(e.id) == this) engine_.setFocus(nullptr, e.id);
        if (fire && options_.onRelease) options_.onRelease(*this);
        return true;
    }
    }
    return false;
}

} // namespace eng
