/*
 * Builds a modal alert on the engine's alert layer and reports its outcome at most once. Showing
 * one inserts it, lays out the veil, panel, texts and buttons, then listens for the back key. A
 * finger lifted on a button, the back key, and direct calls to choose or dismiss all end in close,
 * which does its work only while open_ is true. Button and key listeners test that same flag, so a
 * closed alert takes no further choice.
 */
#include "engine/widgets/Alert.hpp"

#include <algorithm>

#include "engine/Engine.hpp"

namespace eng {

namespace {
constexpr float kPanelWidth = 280;
constexpr float kPad = 14;
constexpr float kButtonHeight = 36;
constexpr float kButtonGap = 8;
const Color kPanel = Color::rgb(248, 248, 248, 245);
const Color kButton = Color::rgb(226, 232, 240);
const Color kButtonDown = Color::rgb(180, 192, 208);
const Color kInk = Color::rgb(20, 20, 20);
const Color kAccent = Color::rgb(20, 96, 200);
} // namespace

std::shared_ptr<Alert> Alert::show(Engine& engine, const std::string& title, const std::string& message,
                                   std::vector<std::string> buttons, AlertCallback onDone) {
    if (buttons.empty()) buttons.push_back("OK"); // an alert without a way out would trap the player
    auto a = std::make_shared<Alert>(engine, std::move(onDone));
    engine.alertLayer().insert(a);
    a->build(title, message, buttons);
    // The engine keeps the listener, so it holds the alert weakly; a strong pointer there would
    // keep the alert alive until the listener was removed.
    std::weak_ptr<Alert> weak = a;
    // Newest key listener is asked first: the back key closes the alert and goes no further.
    a->keyListener_ = engine.addKeyListener([weak](KeyEvent& k) {
        auto self = weak.lock();
        if (!self || !self->open_ || k.keyName != "back") return false;
        if (k.phase == KeyPhase::Down) self->dismiss();
        return true;
    });
    return a;
}

Alert::Alert(Engine& engine, AlertCallback onDone) : engine_(engine), onDone_(std::move(onDone)) {}

void Alert::build(const std::string& title, const std::string& message,
                  const std::vector<std::string>& labels) {
    const float cx = engine_.contentWidth() / 2, cy = engine_.contentHeight() / 2;
    // The veil covers the whole visible screen, letterbox included, and swallows every touch.
    auto veil = newRect(this, engine_.screenOriginX() + engine_.actualContentWidth() / 2,
                        engine_.screenOriginY() + engine_.actualContentHeight() / 2,
                        engine_.actualContentWidth(), engine_.actualContentHeight());
    veil->fill = Color::rgb(0, 0, 0, 110);
    veil->isHitTestable = true;
    veil->addTouchListener([](TouchEvent&) { return true; });
    veil->addTapListener([](TapEvent&) { return true; });

    // Width left for text and buttons: 280 - 2 * 14 = 252. A text is wrapped only when it is wider
    // than that.
    const float inner = kPanelWidth - 2 * kPad;
    std::shared_ptr<Text> titleText, messageText;
    // h adds up the height above the buttons. The texts start at y 0 because their place depends
    // on the panel height, which needs their measured heights first; the gaps of 6 must match
    // those used when placing them below.
    float h = kPad;
    if (!title.empty()) {
        titleText = newText(this, title, cx, 0, "system", 17);
        titleText->color = kInk;
        titleText->align = TextAlign::Center;
        if (titleText->width() > inner) titleText->setWrapWidth(inner);
        h += titleText->height() + 6;
    }
    if (!message.empty()) {
        messageText = newText(this, message, cx, 0, "system", 13);
        messageText->color = kInk;
        messageText->align = TextAlign::Center;
        if (messageText->width() > inner) messageText->setWrapWidth(inner);
        h += messageText->height() + 6;
    }
    h += 8;
    // Two buttons side by side, otherwise one per row, always in the order given.
    const bool row = labels.size() <= 2;
    // Three buttons take 3 * 36 + 2 * 8 = 124 points; one or two share a single row of 36.
    const float buttonsH =
        row ? kButtonHeight : labels.size() * kButtonHeight + (labels.size() - 1) * kButtonGap;
    const float panelH = std::min(h + buttonsH + kPad, engine_.contentHeight() - 10);
    auto panel = newRect(this, cx, cy, kPanelWidth, panelH);
    panel->fill = kPanel;
    panel->cornerRadius = 10;
    // The order matters: sending the veil back after the panel leaves it behind the panel, and
    // both behind the texts made earlier.
    panel->toBack();
    veil->toBack();
    const float top = cy - panelH / 2;
    float y = top + kPad;
    if (titleText) {
        titleText->y = y + titleText->height() / 2;
        y += titleText->height() + 6;
    }
    if (messageText) {
        messageText->y = y + messageText->height() / 2;
        y += messageText->height() + 6;
    }
    // Measured from the panel's bottom edge, so the margin below the buttons stays the same when
    // the panel height was capped.
    const float buttonsTop = top + panelH - kPad - buttonsH;
    const int n = static_cast<int>(labels.size());
    for (int i = 0; i < n; ++i) {
        float bw, bx, by;
        if (row) {
            // Two buttons are (252 - 8) / 2 = 122 wide each, with centres at cx - 65 and cx + 65;
            // a single one takes all 252.
            bw = n == 1 ? inner : (inner - kButtonGap) / 2;
            bx = cx - inner / 2 + bw / 2 + i * (bw + kButtonGap);
            by = buttonsTop + kButtonHeight / 2;
        } else {
            bw = inner;
            bx = cx;
            by = buttonsTop + kButtonHeight / 2 + i * (kButtonHeight + kButtonGap);
        }
        auto box = newRect(this, bx, by, bw, kButtonHeight);
        box->fill = kButton;
        box->cornerRadius = 6;
        auto label = newText(this, labels[static_cast<size_t>(i)], bx, by, "system", 15);
        label->color = kAccent;
        label->align = TextAlign::Center;
        const int index = i + 1;
        // The box owns this listener, so capturing the box strongly would make a cycle that never
        // frees it.
        std::weak_ptr<Rect> weakBox = box;
        box->addTouchListener([this, index, weakBox](TouchEvent& e) {
            auto b = weakBox.lock();
            if (!b || !open_) return true;
            const bool inside = b->hitTest({e.x, e.y});
            switch (e.phase) {
            case TouchPhase::Began:
                // Focus keeps the finger's later events coming here after it leaves the box, so
                // the colour can follow and the release is seen.
                engine_.setFocus(b.get(), e.id);
                b->fill = kButtonDown;
                break;
            case TouchPhase::Moved:
                b->fill = inside ? kButtonDown : kButton;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                b->fill = kButton;
                if (engine_.focus(e.id) == b.get()) engine_.setFocus(nullptr, e.id);
                if (e.phase == TouchPhase::Ended && inside) choose(index);
                break;
            }
            return true;
        });
        buttons_.push_back({box, label});
    }
}

Rect2 Alert::buttonBounds(int index) const {
    if (index < 1 || index > buttonCount()) return {};
    return buttons_[static_cast<size_t>(index - 1)].box->contentBounds();
}

std::string Alert::buttonLabel(int index) const {
    if (index < 1 || index > buttonCount()) return {};
    return buttons_[static_cast<size_t>(index - 1)].label->text();
}

void Alert::dismiss() {
    close(0);
}

void Alert::choose(int index) {
    // The check also keeps 0 out, so a choice can't be reported as a dismissal.
    if (index >= 1 && index <= buttonCount()) close(index);
}

void Alert::close(int index) {
    if (!open_) return;
    // Cleared before anything else, so a nested call returns at once.
    open_ = false;
    // removeSelf may drop the last other owner, and onDone_ is still needed after it.
    auto keepAlive = std::static_pointer_cast<Alert>(shared_from_this());
    if (keyListener_) engine_.removeListener(keyListener_);
    keyListener_ = 0;
    removeSelf();
    // Last, so the callback may show the next alert or change scenes.
    if (auto cb = std::move(onDone_)) cb(AlertEvent{index});
}

} // namespace eng
