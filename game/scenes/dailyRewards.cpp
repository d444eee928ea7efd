/*
 * Claims the day's reward, shows it with the five-day streak and moves on to the main menu.
 * create() makes the claim before anything is drawn, and build() runs only if something was
 * granted; otherwise showDid() leaves at once. A tap, the back key and a five-second timer all end
 * in continueToMenu(), where leaving_ lets only the first through. The chime loaded in build() is
 * released when the scene hides or is destroyed.
 */
#include "game/scenes/dailyRewards.hpp"
#include "game/SceneNames.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace {

constexpr float kSmallBoxW = 94, kSmallBoxH = 84, kBigBoxW = 134, kBigBoxH = 94;

// The reward's picture fitted into a box; `scale` is 0.5 in the small boxes and 1 in the big one.
std::shared_ptr<eng::Image> rewardPicture(eng::Group* parent, const nlohmann::json& record, float scale) {
    // Missing fields fall back to a 76 by 50 coin picture. The record itself must be a JSON
    // object, since value() throws on any other type.
    const double w = record.value("width", 76.0), h = record.value("height", 50.0);
    const double f = rewardHelper::pictureFit(w, h) * scale;
    return eng::newImage(parent, record.value("image", std::string("media/store/coin1.png")),
                         static_cast<float>(w * f), static_cast<float>(h * f));
}

} // namespace

void DailyRewardsScene::create(const eng::SceneParams&) {
    auto& e = engine();
    const auto today = rewardHelper::localDate(static_cast<std::time_t>(e.clock().epochSeconds()));
    // The claim writes to the save here, so closing the screen early does not lose the reward. The
    // callback lets the claim put an ingredient in use without knowing how that is done.
    grant_ = rewardHelper::claimDailyReward(
        state_.db(), state_.items(), today,
        [](const std::string& id, dbManager& db) { commonFunctions::setInUseIngredient(id, true, db); });
    if (grant_) build();
}

void DailyRewardsScene::build() {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight(), cx = W / 2;
    // grant_ is read without a test, so build() may run only after a successful claim.
    const int n = grant_->day;
    const auto& record = grant_->record;

    auto bg =
        eng::newImage(&v, "media/dailyRewards/rew_bg.png", e.actualContentWidth(), e.actualContentHeight());
    bg->x = e.screenOriginX() + e.actualContentWidth() / 2;
    bg->y = e.screenOriginY() + e.actualContentHeight() / 2;
    bg->bleed = true; // fills a window of any shape
    auto title = eng::newText(&v, state_.i18n("dailybonusreward"), cx, 26, hoboFont, 25);
    title->embossed = true;

    // Today's reward in the long window: picture left, words right.
    auto window = eng::newImage(&v, "media/dailyRewards/long_window.png", 441, 124);
    window->x = cx;
    window->y = 108;
    auto picture = rewardPicture(&v, record, 1.0f);
    picture->x = cx - 145;
    picture->y = window->y;
    std::string words = state_.i18n("todayyouget");
    // A record with an amount is money and shows the sum; one without it is an item and shows its
    // name.
    if (record.contains("amount"))
        words += " G$ " + std::to_string(record["amount"].get<long long>());
    else
        words += " " + record.value("name", std::string());
    auto says = eng::newText(&v, words, cx + 55, window->y, hoboFont, 18);
    says->setWrapWidth(230);
    says->align = eng::TextAlign::Center;
    says->color = eng::Color::rgb(90, 50, 20);

    auto later = eng::newText(&v, state_.i18n("comebacktomorrow"), cx, 186, hoboFont, 20);
    later->embossed = true;

    // The streak: four small boxes 77 points apart, the big fifth at the right.
    const float boxY = 236;
    std::shared_ptr<eng::Image> todayPicture;
    for (int d = 1; d <= 5; ++d) {
        const bool big = d == 5;
        // The small boxes are centred at -190, -113, -36 and 41 from the middle. The fourth ends
        // at 88 and the big one begins at 95, which leaves 7 points between them.
        const float x = big ? cx + 162 : cx - 190 + 77.0f * static_cast<float>(d - 1);
        // A box shows its reward only if the list reaches that day. With three entries, boxes 1 to
        // 3 are open and 4 and 5 show a wrapped present. The array test comes first, so a list of
        // another type leaves all five wrapped.
        const bool has = grant_->list.is_array() && static_cast<int>(grant_->list.size()) >= d;
        const char* img =
            big ? (has ? "media/dailyRewards/big_box.png" : "media/dailyRewards/big_boxpresent.png")
                : (has ? "media/dailyRewards/small_box.png" : "media/dailyRewards/small_boxpresent.png");
        auto box = eng::newImage(&v, img, big ? kBigBoxW : kSmallBoxW, big ? kBigBoxH : kSmallBoxH);
        box->x = x;
        box->y = boxY;
        if (has) {
            auto pic = rewardPicture(&v, grant_->list[static_cast<size_t>(d - 1)], big ? 1.0f : 0.5f);
            pic->x = x;
            pic->y = boxY;
            // This stays null when the day is outside 1 to 5 or beyond the list, and then there is
            // no reveal and no chime.
            if (d == n) todayPicture = pic;
        }
        auto label = eng::newText(
            &v, rewardHelper::boxLabel(d, n, [this](const std::string& k) { return state_.i18n(k); }), x,
            boxY + 49, hoboFont, 12);
        label->color = has ? eng::Color::rgb(0, 0, 0) : eng::Color::rgb(255, 255, 255);
        label->name = "boxLabel" + std::to_string(d);
    }

    // Today's present opens after a second, with the chime.
    if (todayPicture) {
        // The picture waits unseen under the present, which is created later and so lies on top of
        // it. After a second the two cross-fade within 400 ms, well before the automatic continue.
        todayPicture->alpha = 0;
        auto present = eng::newImage(&v, "media/dailyRewards/reward_present.png", 36, 41);
        present->x = todayPicture->x;
        present->y = todayPicture->y;
        rewardSound_ = e.audio().loadSound("media/audio/dailyrewards.mp3");
        // Weak pointers keep the pending timer from holding the images alive. If the picture has
        // gone by then, the callback plays nothing and fades nothing.
        std::weak_ptr<eng::Image> weakPic = todayPicture, weakPresent = present;
        eng::Engine* en = &e;
        eng::SoundHandle sound = rewardSound_;
        e.timers().performWithDelay(1000,
                                    scope().guard([en, weakPic, weakPresent, sound](const eng::TimerEvent&) {
                                        auto pic = weakPic.lock();
                                        if (!pic || pic->removed()) return;
                                        if (sound) en->audio().play(sound, {SOUND_CHANNEL});
                                        en->transitions().to(pic, {{eng::Prop::Alpha, 1}}, {400});
                                        if (auto p = weakPresent.lock())
                                            en->transitions().to(p, {{eng::Prop::Alpha, 0}}, {400});
                                    }));
    }

    auto tap = eng::newText(&v, state_.i18n("taptocontinue"), cx, H - 11, hoboFont, 18);
    tap->embossed = true;

    // Anywhere continues.
    auto area = eng::newRect(&v, e.screenOriginX() + e.actualContentWidth() / 2,
                             e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                             e.actualContentHeight());
    // Created last, the area lies above the rest of the screen and takes the taps wherever they
    // land. Its alpha of 1 out of 255 makes it practically invisible.
    area->fill = eng::Color::rgb(0, 0, 0, 1);
    area->isHitTestable = true;
    area->addTapListener([this](eng::TapEvent&) {
        continueToMenu();
        return true;
    });
    area->addTouchListener([](eng::TouchEvent&) { return true; });
}

void DailyRewardsScene::showDid(const eng::SceneParams&) {
    // This must come before the early exit below, because continueToMenu() does nothing while
    // leaving_ is set.
    leaving_ = false;
    if (!grant_) {
        // Already rewarded today: no screen, straight on.
        continueToMenu();
        return;
    }
    // From the moment the reward is on screen, the back key continues as the tap does.
    scope().onBack = [this] {
        continueToMenu();
        return true;
    };
    scope().timer(5000, [this](const eng::TimerEvent&) { continueToMenu(); });
}

void DailyRewardsScene::continueToMenu() {
    if (leaving_) return;
    leaving_ = true; // the automatic continue may still come: it finds us leaving
    auto& e = engine();
    if (state_.buttonSound) e.audio().play(state_.buttonSound, {SOUND_CHANNEL});
    e.scenes().gotoScene(scene::mainMenu, {"fade", 300});
}

void DailyRewardsScene::hideWill() {
    auto& e = engine();
    // Audio is stopped only when a reward was shown, so passing straight through leaves other
    // sound playing. The stop comes before the chime is disposed of.
    if (grant_) e.audio().stop();
    releaseSound();
}

void DailyRewardsScene::releaseSound() {
    if (rewardSound_) engine().audio().dispose(rewardSound_);
    // Clearing the handle makes a second call harmless: hideWill() normally releases the sound,
    // and destroy() covers a scene that goes without being hidden.
    rewardSound_.reset();
}

void DailyRewardsScene::destroy() {
    releaseSound();
}

} // namespace grubbly
