/*
 * Builds a button from one or two pictures and an optional label, and drives it from a single
 * touch listener on the group. The listener takes the touch when it begins, switches the look as
 * the finger moves on and off, and runs the action on a release inside.
 */
#include "game/helpers/PressButton.hpp"

#include "engine/Engine.hpp"

namespace grubbly {

std::shared_ptr<eng::Group> makePressButton(eng::Engine& engine, eng::Group* parent,
                                            const PressButtonSpec& opts, float x, float y,
                                            std::function<void()> onRelease) {
    auto group = eng::newGroup(parent);
    group->x = x;
    group->y = y;
    auto up = eng::newImage(group.get(), opts.up, opts.width, opts.height);
    std::shared_ptr<eng::Image> down;
    if (!opts.down.empty()) {
        down = eng::newImage(group.get(), opts.down, opts.width, opts.height);
        down->isVisible = false;
    }
    std::shared_ptr<eng::Text> label;
    if (!opts.label.empty()) {
        label = eng::newText(group.get(), opts.label, 0, 0, opts.font, opts.fontSize);
        label->color = opts.labelColor;
        label->embossed = opts.embossed;
    }
    // The group owns the listener, so the listener holds the group and its children weakly; a
    // strong pointer would form a cycle and keep the button alive for good.
    std::weak_ptr<eng::Group> weak = group;
    std::weak_ptr<eng::Image> weakUp = up, weakDown = down;
    std::weak_ptr<eng::Text> weakLabel = label;
    auto show = [weakUp, weakDown, weakLabel, opts](bool pressed) {
        auto u = weakUp.lock();
        auto d = weakDown.lock();
        // Without a pressed picture the normal one must stay visible, so only the label's colour
        // changes.
        if (u && d) {
            u->isVisible = !pressed;
            d->isVisible = pressed;
        }
        if (auto l = weakLabel.lock()) l->color = pressed ? opts.labelPressed : opts.labelColor;
    };
    eng::Engine* e = &engine;
    group->addTouchListener([e, weak, weakUp, show, onRelease](eng::TouchEvent& ev) {
        auto g = weak.lock();
        if (!g) return true;
        auto u = weakUp.lock();
        // The normal picture is the touch area in both looks, even while it is hidden behind the
        // pressed one.
        const bool inside = u && u->hitTest({ev.x, ev.y});
        switch (ev.phase) {
        case eng::TouchPhase::Began:
            e->setFocus(g.get(), ev.id);
            show(true);
            break;
        case eng::TouchPhase::Moved:
            show(inside);
            break;
        case eng::TouchPhase::Ended:
            e->setFocus(nullptr, ev.id);
            show(false);
            // Focus and look are restored before the action, which may remove the button; g keeps
            // the group alive until the listener returns.
            if (inside && onRelease) onRelease();
            break;
        case eng::TouchPhase::Cancelled:
            e->setFocus(nullptr, ev.id);
            show(false);
            break;
        }
        return true;
    });
    return group;
}

} // namespace grubbly
