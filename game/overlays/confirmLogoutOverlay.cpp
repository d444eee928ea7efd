/*
 * Fills the shared confirmation box for signing out: confirming starts the logout, leaves a
 * hand-over for the menu and hides the overlay, while closing only hides it.
 */
#include "game/overlays/confirmLogoutOverlay.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/i18n/translate.hpp"
#include "game/overlays/confirmResetOverlay.hpp"

namespace grubbly {

void ConfirmLogoutOverlay::create(const eng::SceneParams&) {
    SessionState* s = &state_;
    auto close = [this] {
        if (closing_) return;
        closing_ = true;
        engine().scenes().hideOverlay("zoomOutIn", 200);
    };
    buildConfirmBox(engine(), view(),
                    {state_.i18n("confirmlogout"), 13, state_.i18n("logout"),
                     [this, s, close] {
                         // close() has its own guard, but it comes too late here: without this
                         // test a second tap would sign out and hand over again.
                         if (closing_) return;
                         // Signs out in the background; the menu shows its sign-in form at once.
                         if (s->fbUtil) s->fbUtil->logout();
                         s->handOver.give(HandOver::of(HandOver::Kind::logout));
                         close();
                     },
                     close});
}

} // namespace grubbly
