/*
 * Draws the confirmation box that several overlays share, and runs the one that asks before a new
 * game. create() builds the box once, while showWill() lays a fresh veil beneath it at each
 * showing and makes the overlay closable again. Confirming runs the reset rules and then close(),
 * and the close area goes straight to close().
 */
#include "game/overlays/confirmResetOverlay.hpp"
#include "game/commonFunctions.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/helpers/fitText.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"
#include "game/overlays/confirmResetRules.hpp"

namespace grubbly {

void buildConfirmBox(eng::Engine& e, eng::Group& parent, const ConfirmBoxParts& look) {
    const float cx = e.contentWidth() / 2, cy = e.contentHeight() / 2;
    auto box = eng::newImage(&parent, "media/store/ui/popout.png", 327, 213);
    box->x = cx;
    box->y = cy;
    // Taps on the box itself go nowhere.
    box->addTouchListener([](eng::TouchEvent&) { return true; });
    // The pop-up's name band says what is asked about.
    auto heading = eng::newText(&parent, look.title, cx, cy - 213.0f / 2 + 28, hoboFont, 18);
    heading->color = eng::Color::rgb(0, 0, 0);
    heading->name = "heading";
    // 327 - 110 leaves 217 points, so the heading reaches at most 108.5 from the centre and stays
    // clear of the close area, which begins at 120.
    fitWidth(*heading, 327 - 110);
    auto q = eng::newText(&parent, look.question, cx, cy - 25, hoboFont, look.questionSize);
    q->setWrapWidth(250);
    q->align = eng::TextAlign::Center;
    q->color = eng::Color::rgb(0, 0, 0);
    ButtonLook b{"media/store/ui/buybutton.png",
                 "",
                 114,
                 25,
                 look.confirmLabel,
                 hoboFont,
                 14,
                 eng::Color::rgb(255, 255, 255),
                 eng::Color::rgb(200, 200, 200)};
    gameButton(e, &parent, b, cx, cy + 70, look.onConfirm)->name = "confirm";
    auto closeArea = eng::newRect(&parent, cx + 140, cy - 85, 40, 40);
    // The area is fully transparent, so it is marked hit-testable to take taps all the same.
    closeArea->fill = eng::Color::rgb(0, 0, 0, 0);
    closeArea->isHitTestable = true;
    closeArea->name = "close";
    // Copied because `look` may be a temporary that is gone once this function returns, while the
    // listener lives as long as the box.
    auto onClose = look.onClose;
    closeArea->addTouchListener([](eng::TouchEvent&) { return true; });
    closeArea->addTapListener([onClose](eng::TapEvent&) {
        if (onClose) onClose();
        return true;
    });
}

void ConfirmResetOverlay::create(const eng::SceneParams&) {
    SessionState* s = &state_;
    buildConfirmBox(engine(), view(),
                    {state_.i18n("newgame"), state_.i18n("confirmreset"), 16, state_.i18n("reset"),
                     [this, s] {
                         if (closing_) return;
                         // The overlay closes whatever the result. If the save refuses the reset,
                         // no hand-over is given and the menu has nothing to act on.
                         confirmResetRules::confirmReset(s->db(), s->items(), s->handOver, s->eventLogger());
                         close();
                     },
                     [this] { close(); }});
}

void ConfirmResetOverlay::showWill(const eng::SceneParams&) {
    auto& e = engine();
    // close() leaves the flag set, so an overlay shown again without a new create() could not be
    // closed if this were not cleared.
    closing_ = false;
    if (veil_) veil_->removeSelf();
    veil_ = commonFunctions::newScreenVeil(e, nullptr, eng::Color::rgb(0, 0, 0, 130));
    // Index 0 puts the veil behind the box, which create() has already added to the view.
    view().insert(0, veil_);
}

void ConfirmResetOverlay::close() {
    if (closing_) return;
    closing_ = true;
    // The veil belongs to the view, so it is removed first and takes no part in the hide effect.
    if (veil_) veil_->removeSelf();
    veil_.reset();
    engine().scenes().hideOverlay("zoomOutIn", 200);
}

} // namespace grubbly
