/*
 * Shows one large picture that opens a social page when tapped, closes the overlay and claims a
 * one-time reward. The kind given at construction picks the picture, the link and the reward flag,
 * so both follow overlays run the same code. The picture and the quit button share closing_, and
 * showWill() clears it and renews the veil for each showing.
 */
#include "game/overlays/fbLikeOverlay.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/commonFunctions.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

void FollowOverlay::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float cx = e.contentWidth() / 2, cy = e.contentHeight() / 2;
    for (float dy : {-120.0f, 120.0f}) {
        auto rule = eng::newImage(&v, "media/store/line.png", 500, 2);
        rule->x = cx;
        rule->y = cy + dy;
    }
    const bool fb = which_ == SocialFollow::FacebookLike;
    // The picture is sized for a width of 480: on a screen 600 wide the scale is 1.25, giving
    // about 436 by 188, still within the 240 points between the two lines.
    const float scale = e.actualContentWidth() / 480;
    auto picture = eng::newImage(
        &v, fb ? "media/store/ui/social/large_fb_like.png" : "media/store/ui/social/large_tw_follow.png",
        349 * scale, 150 * scale);
    picture->x = cx;
    picture->y = cy;
    picture->name = "picture";
    SessionState* s = &state_;
    picture->addTouchListener([](eng::TouchEvent&) { return true; });
    picture->addTapListener([this, s, fb](eng::TapEvent&) {
        if (closing_) return true;
        auto& en = engine();
        const std::string link = fb ? s->keys.FACEBOOK.PAGE : s->keys.TWITTER.FOLLOW;
        if (!link.empty()) en.platform().openURL(link);
        closing_ = true;
        // This repeats the body of close() because closing_ is already set, and close() would
        // return at once.
        en.timers().performWithDelay(10, scope().guard([this](const eng::TimerEvent&) {
            if (veil_) veil_->removeSelf();
            veil_.reset();
            engine().scenes().hideOverlay("zoomOutIn", 200);
        }));
        // Opening the page is enough; the flag keeps it to one payment.
        if (followReward::claimReward(s->db(), which_)) {
            // The toast comes after the overlay has gone: it keeps only the engine and its text.
            eng::Engine* ep = &en;
            const std::string text = s->i18n("reward2k");
            // The hide starts after 10 ms and takes 200, so it is over well before this fires.
            en.timers().performWithDelay(
                1000, [ep, text](const eng::TimerEvent&) { commonFunctions::showToast(*ep, text, true); });
        }
        return true;
    });

    ButtonLook quit{"media/iap/btn_quit.png", "", 40, 40};
    gameButton(e, &v, quit, cx + 250 - 40, cy - 120, [this] { close(); })->name = "quit";
}

void FollowOverlay::close() {
    if (closing_) return;
    closing_ = true;
    if (veil_) veil_->removeSelf();
    veil_.reset();
    engine().scenes().hideOverlay("zoomOutIn", 200);
}

void FollowOverlay::showWill(const eng::SceneParams&) {
    auto& e = engine();
    closing_ = false;
    if (veil_) veil_->removeSelf();
    veil_ = commonFunctions::newScreenVeil(e, nullptr, eng::Color::rgb(0, 0, 0, 190));
    view().insert(0, veil_);
}

} // namespace grubbly
