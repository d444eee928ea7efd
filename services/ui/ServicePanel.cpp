/*
 * Builds a modal panel from engine display objects. open() creates the group, puts it on the alert
 * layer, lets build() draw the veil and card, and then hooks the back key. Texts and buttons are
 * placed from the centre that build() stores, so they are added to a panel that open() returned.
 * The listeners hold weak references and check them at each event, and close() undoes the key hook
 * before the group leaves its parent.
 */
#include "services/ui/ServicePanel.hpp"

#include "engine/Engine.hpp"

namespace svc {

std::shared_ptr<ServicePanel> ServicePanel::open(eng::Engine& engine, float width, float height,
                                                 PanelStyle style) {
    auto p = std::make_shared<ServicePanel>(engine, std::move(style));
    engine.alertLayer().insert(p);
    p->build(width, height);
    std::weak_ptr<ServicePanel> weak = p;
    // The newest key listener is asked first: the back key stops here while the panel is up.
    p->keyListener_ = engine.addKeyListener([weak](eng::KeyEvent& k) {
        auto self = weak.lock();
        if (!self || !self->isOpen() || k.keyName != "back") return false;
        // Both phases of the key are swallowed, but only the press acts, so one press and release
        // runs the action once.
        if (k.phase == eng::KeyPhase::Down && self->onBack_) {
            // Run from a copy: the action may call close(), which empties onBack_ and would
            // otherwise destroy the function while it is running.
            auto back = self->onBack_;
            back();
        }
        return true;
    });
    return p;
}

ServicePanel::ServicePanel(eng::Engine& engine, PanelStyle style)
    : engine_(engine), style_(std::move(style)) {}

void ServicePanel::build(float width, float height) {
    cx_ = engine_.contentWidth() / 2;
    cy_ = engine_.contentHeight() / 2;
    // The veil spans the actual screen, which can reach beyond the content area that the card is
    // centred on.
    auto veil = eng::newRect(this, engine_.screenOriginX() + engine_.actualContentWidth() / 2,
                             engine_.screenOriginY() + engine_.actualContentHeight() / 2,
                             engine_.actualContentWidth(), engine_.actualContentHeight());
    veil->fill = style_.veil;
    veil->isHitTestable = true;
    veil->addTouchListener([](eng::TouchEvent&) { return true; });
    veil->addTapListener([](eng::TapEvent&) { return true; });
    auto card = eng::newRect(this, cx_, cy_, width, height);
    card->fill = style_.paper;
    card->stroke = style_.outline;
    card->strokeWidth = 3;
    card->cornerRadius = 14;
}

std::shared_ptr<eng::Text> ServicePanel::addText(const std::string& text, float dy, float size,
                                                 eng::Color color, const std::string& font, float wrapWidth) {
    auto t = eng::newText(this, text, cx_, cy_ + dy, font, size);
    t->color = color;
    t->align = eng::TextAlign::Center;
    if (wrapWidth > 0 && t->width() > wrapWidth) t->setWrapWidth(wrapWidth);
    return t;
}

std::shared_ptr<eng::Group> ServicePanel::addButton(const std::string& label, float dx, float dy, float w,
                                                    float h, bool primary, std::function<void()> action) {
    auto button = eng::newGroup(this);
    button->x = cx_ + dx;
    button->y = cy_ + dy;
    button->name = label;
    button->set("enabled", true);
    const eng::Color up = primary ? style_.primary : style_.secondary;
    const eng::Color down = primary ? style_.primaryPressed : style_.secondaryPressed;
    auto face = eng::newRect(button.get(), 0, 0, w, h);
    face->fill = up;
    face->stroke = style_.outline;
    face->strokeWidth = 2.5f;
    face->cornerRadius = h / 2;
    auto text = eng::newText(button.get(), label, 0, 0, style_.font, h * 0.45f);
    text->color = primary ? style_.primaryInk : style_.ink;
    text->align = eng::TextAlign::Center;
    // Shrinks a long label to leave 6 units free at each side. With h 40 the size starts at 18; a
    // label 110 wide on a button of w 100 gets 18 * 88 / 110 = 14.4.
    if (text->width() > w - 12) text->setFontSize(h * 0.45f * (w - 12) / text->width());
    // Weak, because the listener belongs to the face: a strong pointer to it or its parent would
    // form a cycle and keep the button alive.
    std::weak_ptr<eng::Rect> weakFace = face;
    std::weak_ptr<eng::Group> weakButton = button;
    eng::Engine* engine = &engine_;
    face->addTouchListener([engine, weakFace, weakButton, up, down, action](eng::TouchEvent& e) {
        auto f = weakFace.lock();
        auto b = weakButton.lock();
        if (!f || !b) return true;
        const bool* enabled = b->get<bool>("enabled");
        // A disabled button still swallows the touch. A button without the property counts as
        // enabled.
        if (enabled && !*enabled) return true;
        const bool inside = f->hitTest({e.x, e.y});
        switch (e.phase) {
        case eng::TouchPhase::Began:
            // With the focus, the face keeps getting this touch after the finger slides off, so
            // the colour can change back and a release outside is noticed.
            engine->setFocus(f.get(), e.id);
            f->fill = down;
            break;
        case eng::TouchPhase::Moved:
            f->fill = inside ? down : up;
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled:
            f->fill = up;
            // The focus is given up before the action runs, since the action may close the panel
            // and take this button with it.
            if (engine->focus(e.id) == f.get()) engine->setFocus(nullptr, e.id);
            if (e.phase == eng::TouchPhase::Ended && inside && action) action();
            break;
        }
        return true;
    });
    return button;
}

// The touch listener reads the flag at each event, so a change works at once on a button already
// shown.
void ServicePanel::setButtonEnabled(const std::shared_ptr<eng::Group>& button, bool enabled) {
    if (!button) return;
    button->set("enabled", enabled);
    button->alpha = enabled ? 1.0f : 0.5f;
}

void ServicePanel::close() {
    // A second call does nothing, so a button's action and its owner may both close the panel.
    if (!open_) return;
    open_ = false;
    onBack_ = nullptr;
    if (keyListener_) engine_.removeListener(keyListener_);
    keyListener_ = 0;
    removeSelf();
}

} // namespace svc
