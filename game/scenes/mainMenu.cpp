/*
 * Builds the main menu screen and turns its taps into scene changes, overlays, adverts and the
 * Facebook sign-in. create lays out the street, the buttons and, once per session, a pair of
 * closed doors that a touch slides apart. The yes-or-no overlays opened here answer through the
 * session's hand-over, which overlayEnded reads when they close, so starting over or signing out
 * is split between the method that asks and overlayEnded. Work that finishes later goes through
 * scope().guard when it touches the scene's own members, because the menu may be gone by then.
 */
#include "game/scenes/mainMenu.hpp"
#include "game/SceneNames.hpp"

#include "engine/Engine.hpp"
#include "engine/widgets/Alert.hpp"
#include "game/SessionState.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace {
const eng::Color kWhite = eng::Color::rgb(255, 255, 255);
const eng::Color kGrey = eng::Color::rgb(100, 100, 100);
const eng::Color kYellow = eng::Color::rgb(250, 204, 46);
// Size of a button in the right-hand column; showStoreBadge works out the badge's place from the
// same two numbers.
constexpr float kMenuW = 135, kMenuH = 37;
} // namespace

void MainMenuScene::buttonSound() {
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
}

// The entrance is built last, so that its doors lie over the menu already laid out beneath them.
void MainMenuScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight();
    // Has to come before the advert calls made by showWill, the entrance and overlayEnded.
    state_.ads().init({&state_.db(), &e.scenes(), scene::mainMenu});

    // The street with room to spare on every side, so no screen shape shows past its edges; the
    // restaurant stays where it is on the content.
    auto bg = eng::newImage(&v, "media/main_menu/bg_full.png", 800, 480);
    bg->x = W / 2;
    bg->y = H / 2;
    buildMenu();

    // With no Facebook helper the form is built as signed out, and its button then does nothing
    // beyond the click sound.
    showSignIn(state_.fbUtil && state_.fbUtil->isLogin());
    buildSocial();

    auto notice =
        eng::newText(&v, "Grubbly (c) 2026 its makers. Code: MIT licence. Art and sounds: CC BY 4.0.", W / 2,
                     0, hoboFont, 8);
    notice->embossed = true;
    // At 8 points a full-strength emboss smears the letters.
    notice->highlight = eng::Color::rgb(255, 255, 255, 0);
    notice->shadow = eng::Color::rgb(60, 40, 30, 200);
    // Placed only now because the offset needs the text's own height: the lower edge ends 6 points
    // above the bottom of the content.
    notice->y = H - 6 - notice->height() / 2;

    ButtonLook options{"media/main_menu/setting.png", "media/main_menu/settingpressed.png", 45, 45};
    gameButton(e, &v, options, 10 + 22.5f, 10 + 22.5f, [this] {
        buttonSound();
        engine().scenes().gotoScene(scene::gameOptions, {"fromTop", 200});
    })->name = "options";

    // Anchored at its bottom right corner, so a longer version string grows leftwards and stays 3
    // points from both edges.
    auto version = eng::newText(&v, state_.keys.VERSION, W - 3, H - 3, "system", 8);
    version->anchorX = 1;
    version->anchorY = 1;
    version->name = "version";
    version->color = eng::Color::rgb(70, 70, 70); // white would vanish on the pavement

    // The flag lives in the session, not in the scene, so a menu built again after being removed
    // opens without the doors.
    if (!state_.entranceShown) {
        state_.entranceShown = true;
        buildEntrance();
    }
    // Returning true marks the back key as handled, so that leaving goes through the question in
    // askExit.
    scope().onBack = [this] {
        askExit();
        return true;
    };
}

// Four buttons in one column, 42 points from centre to centre (32, 74, 116, 158); at 37 points
// high that leaves a gap of 5.
void MainMenuScene::buildMenu() {
    auto& e = engine();
    auto& v = view();
    // Puts the column's right edge at 97% of the content width: on a width of 480 the edge is at
    // 465.6 and the centre at 398.1.
    const float x = e.contentWidth() * 0.97f - kMenuW / 2;
    auto look = [this](const std::string& key, eng::Color colour) {
        return ButtonLook{"media/main_menu/menubutton.png",
                          "",
                          kMenuW,
                          kMenuH,
                          state_.i18n(key),
                          hoboFont,
                          18,
                          colour,
                          kGrey,
                          true};
    };
    gameButton(e, &v, look("newgame", kWhite), x, 32, [this] { newGame(); })->name = "newgame";

    const bool started = state_.db().isGameStarted();
    continueButton_ = gameButton(e, &v, look("continue", started ? kYellow : kGrey), x, 74, [this] {
        // Dimmed means no game to continue.
        if (continueButton_ && continueButton_->alpha >= 1) continueGame();
    });
    continueButton_->name = "continue";
    // The alpha is more than looks: the tap handler above reads it, and anything below 1 makes
    // Continue ignore the tap.
    if (!started) continueButton_->alpha = 0.4f;

    storeButton_ = gameButton(e, &v, look("store", kWhite), x, 116, [this] {
        buttonSound();
        engine().scenes().gotoScene(scene::enhance, {"fromRight", 300});
    });
    storeButton_->name = "store";
    showStoreBadge();

    gameButton(e, &v, look("tutorials", kWhite), x, 158, [this] {
        state_.logEvent("Tap MainMenu Tutorial");
        buttonSound();
        engine().scenes().gotoScene(scene::tutorials, {"fade", 400});
    })->name = "tutorials";
}

// Can be called again at any time: the old form is removed as one group before the new one is
// built, so sign-in and sign-out never show together.
void MainMenuScene::showSignIn(bool signedIn) {
    auto& e = engine();
    if (signForm_) signForm_->removeSelf();
    signForm_ = eng::newGroup(&view());
    signForm_->name = signedIn ? "signOut" : "signIn";
    const float x = e.contentWidth() / 2 - 100 + 121.0f / 2, y = 10 + 15;
    ButtonLook look{"media/main_menu/fblogin.png",
                    "",
                    121,
                    30,
                    state_.i18n(signedIn ? "logout" : "connecttofacebook"),
                    "system",
                    10,
                    kWhite,
                    eng::Color::rgb(180, 180, 180)};
    // signedIn is captured by value, so the button keeps the action that matches the label it was
    // built with.
    gameButton(e, signForm_.get(), look, x, y, [this, signedIn] {
        if (signedIn)
            signOut();
        else
            signIn();
    });
    if (!signedIn) {
        auto hint = eng::newImage(signForm_.get(), "media/main_menu/logintext.png", 157, 16);
        hint->x = x;
        hint->y = y + 30;
    }
}

// The column's right edge is at 54, which puts the centres at 32.4, in line with the options
// button above. Steps of 49 leave 6.7 points between the icons.
void MainMenuScene::buildSocial() {
    auto& e = engine();
    auto& v = view();
    const float x = 54 - 43.2f / 2;
    SessionState* s = &state_;
    // e is itself a reference to the engine, so capturing it by reference stays valid after this
    // method returns.
    auto open = [&e, s](const std::string& link) {
        // Nothing configured: the player is told, rather than left tapping a dead button.
        if (link.empty())
            commonFunctions::showToast(e, s->i18n("linknotavailable"), true);
        else
            e.platform().openURL(link);
    };
    ButtonLook fb{"media/dayEnd/fb.png", "", 43.2f, 42.3f};
    gameButton(e, &v, fb, x, 80, [this, s, open, &e] {
        buttonSound();
        // The network's app where there is one; its web page where the app's link opens nothing.
        if (s->keys.FACEBOOK.LIKE.empty() || !e.platform().openURL(s->keys.FACEBOOK.LIKE))
            open(s->keys.FACEBOOK.PAGE);
        s->logEvent("Tap Main Menu Facebook Like");
    })->name = "fbPage";
    ButtonLook tw{"media/dayEnd/tweet.png", "", 43.2f, 42.3f};
    gameButton(e, &v, tw, x, 129, [this, s, open] {
        buttonSound();
        open(s->keys.TWITTER.FOLLOW);
        s->logEvent("Tap Main Menu Twitter Like");
    })->name = "twitterPage";
    // Either the device's own platform name or the configured platform is enough to show the
    // button.
    if (mainMenu::hasGameCenterButton(e.platform().device().platformName) ||
        mainMenu::hasGameCenterButton(state_.keys.platform)) {
        ButtonLook gc{"media/main_menu/gamecenter.png", "", 43.2f, 42.3f};
        gameButton(e, &v, gc, x, 178, [this] { leaderboard(); })->name = "gameCenter";
    }
}

void MainMenuScene::buildEntrance() {
    auto& e = engine();
    auto& v = view();
    const float halfW = e.actualContentWidth() / 2, H = e.actualContentHeight();
    const float left = e.screenOriginX(), midY = e.screenOriginY() + H / 2;
    // Each door a point wider than half the screen, half a point past its edge: they overlap in
    // the middle, and no rounding of the edges leaves a line of the street showing.
    const float doorW = halfW + 1;
    leftDoor_ = eng::newImage(&v, "media/main_menu/enter_door_left.png", doorW, H);
    leftDoor_->x = left - 0.5f + doorW / 2;
    leftDoor_->y = midY;
    leftDoor_->name = "leftDoor";
    rightDoor_ = eng::newImage(&v, "media/main_menu/enter_door_right.png", doorW, H);
    rightDoor_->x = left + 2 * halfW + 0.5f - doorW / 2;
    rightDoor_->y = midY;
    rightDoor_->name = "rightDoor";
    logo_ = eng::newImage(&v, "media/main_menu/logo.png", 268.4f, 226.6f);
    logo_->x = e.contentWidth() / 2;
    logo_->y = e.contentHeight() * 0.35f;
    // Starts at a tenth of its size; showWill, which runs after create, grows it to 0.8.
    logo_->xScale = logo_->yScale = 0.1f;
    enterButton_ = eng::newImage(&v, "media/main_menu/enter_button.png", 141, 56);
    enterButton_->x = e.contentWidth() / 2;
    enterButton_->y = e.contentHeight() - 50;
    // An invisible sheet over the whole screen. It must be made hit-testable to receive touches
    // while fully transparent, and its listener returns true so that a touch does not reach the
    // menu behind the doors.
    entranceArea_ = eng::newRect(&v, left + halfW, midY, halfW * 2, H);
    entranceArea_->fill = eng::Color::rgb(0, 0, 0, 0);
    entranceArea_->isHitTestable = true;
    entranceArea_->name = "entrance";
    entranceArea_->addTouchListener([this](eng::TouchEvent&) {
        openEntrance();
        return true;
    });
}

// The touch area doubles as the "still closed" flag: the first touch event removes and clears it,
// so the later events of the same touch, or a second finger, return at once and the animation
// starts once.
void MainMenuScene::openEntrance() {
    if (!entranceArea_) return;
    entranceArea_->removeSelf();
    entranceArea_.reset();
    auto& e = engine();
    e.timers().performWithDelay(50, scope().guard([this](const eng::TimerEvent&) {
        auto& en = engine();
        auto& tr = en.transitions();
        if (logo_)
            tr.to(logo_, {{eng::Prop::XScale, 0.1f}, {eng::Prop::YScale, 0.1f}, {eng::Prop::Alpha, 0}},
                  {200});
        if (enterButton_) tr.to(enterButton_, {{eng::Prop::Alpha, 0}}, {300});
        const float halfW = en.actualContentWidth() / 2;
        const float left = en.screenOriginX(), right = left + halfW * 2;
        // Weak pointers, so the end-of-slide callbacks neither keep the doors alive nor touch one
        // that is already gone.
        std::weak_ptr<eng::Image> l = leftDoor_, r = rightDoor_;
        // The door is half a point wider than its travel covers: on a 480 screen it stops centred
        // at -120 with its right edge at 0.5. Hiding it at the end removes that last sliver; the
        // right door mirrors this.
        tr.to(leftDoor_, {{eng::Prop::X, left - halfW / 2}}, {500, 700, eng::Easing::Linear, false, [l] {
                                                                  if (auto d = l.lock()) d->isVisible = false;
                                                              }});
        tr.to(rightDoor_, {{eng::Prop::X, right + halfW / 2}}, {500, 700, eng::Easing::Linear, false, [r] {
                                                                    if (auto d = r.lock())
                                                                        d->isVisible = false;
                                                                }});
        // Counted from the start of the animation, so the prompt comes about 950 ms after the
        // touch.
        en.timers().performWithDelay(900,
                                     scope().guard([this](const eng::TimerEvent&) { entrancePrompt(); }));
    }));
}

// The choice itself is made by the free function of the same name, from the run count and the two
// flags; this method only carries it out. When an overlay is chosen, the advert follows from
// overlayEnded once it closes.
void MainMenuScene::entrancePrompt() {
    auto& db = state_.db();
    switch (mainMenu::entrancePrompt(db.getAppRunCount(), db.isFacebookLiked(), db.isTwitterLiked())) {
    case mainMenu::EntrancePrompt::LikeOverlay:
        engine().scenes().showOverlay(scene::fbLikeOverlay, {"zoomOutIn", 200});
        break;
    case mainMenu::EntrancePrompt::FollowOverlay:
        engine().scenes().showOverlay(scene::twitterFollowOverlay, {"zoomOutIn", 200});
        break;
    case mainMenu::EntrancePrompt::Advert:
        fullscreenAdWithBanner();
        break;
    }
}

void MainMenuScene::fullscreenAdWithBanner() {
    state_.ads().showFullscreenAdWithBanner(mainMenu::fullscreenNetwork(state_.keys.platform));
}

// With a game already started this only asks; overlayEnded starts the day if the reset is
// confirmed. Without one there is nothing to lose, and continueGame plays the click itself, so no
// sound is played here.
void MainMenuScene::newGame() {
    if (state_.db().isGameStarted()) {
        buttonSound();
        eng::SceneOptions o{"zoomOutIn", 300};
        o.isModal = true;
        engine().scenes().showOverlay(scene::confirmResetOverlay, o);
    } else {
        continueGame();
    }
}

void MainMenuScene::continueGame() {
    buttonSound();
    // A second tap within the 100 ms wait still clicks but must not queue another scene change.
    if (startTimer_ && startTimer_->isActive()) return; // already on its way
    startTimer_ = engine().timers().performWithDelay(100, scope().guard([this](const eng::TimerEvent&) {
        engine().scenes().gotoScene(scene::game, {"fade", 200});
    }));
}

// A chain of replies: own info, then the friends list, then the reward, then the save. The
// callbacks hold the session rather than the scene, since the player may have left the menu before
// they arrive, and they check fbUtil again for the same reason.
void MainMenuScene::signIn() {
    buttonSound();
    if (!state_.fbUtil) return;
    SessionState* s = &state_;
    // The grant happens whatever screen is up by then; the form changes only while the menu exists.
    auto showSignedIn = scope().guard([this] { showSignIn(true); });
    // The order of the reward test matters: the ingredient is looked up before the reward is
    // claimed, so a catalogue without it does not use up the one claim.
    state_.fbUtil->fetchOwnInfo([s, showSignedIn]() mutable {
        if (!s->fbUtil) return;
        s->fbUtil->fetchAllFriendsJson([s, showSignedIn]() mutable {
            s->logEvent("Facebook Login from MainMenu");
            // Once per save, not once per sign-in.
            if (auto jalapeno = s->items().find("ingredient_5"); jalapeno && s->db().claimLoginReward())
                inventory::grant(s->db(), *jalapeno, [](const std::string& id, dbManager& db) {
                    commonFunctions::setInUseIngredient(id, true, db);
                });
            // Signed in once the sign-in and its ingredient are kept (one transaction).
            s->db().whenSettled([showSignedIn](bool kept) mutable {
                // If the save was not kept, the form stays on sign-in.
                if (kept) showSignedIn();
            });
        });
    });
}

// Only opens the question; the form changes in overlayEnded after a confirmed logout.
void MainMenuScene::signOut() {
    state_.logEvent("Logout Facebook From Main Menu");
    buttonSound();
    eng::SceneOptions o{"zoomOutIn", 300};
    o.isModal = true;
    engine().scenes().showOverlay(scene::confirmLogoutOverlay, o);
}

void MainMenuScene::leaderboard() {
    buttonSound();
    // A login state that is not yet known counts as not logged in.
    if (!state_.isGCLogin.value_or(false))
        eng::Alert::show(engine(), "Login Game Center", "Please login game center from outside the game",
                         {"OK"});
    if (state_.gameNetwork) state_.gameNetwork->showLeaderboards("AllTime");
}

void MainMenuScene::askExit() {
    // The answer arrives later, so the callback holds the engine and not the scene, which it does
    // not need.
    eng::Engine* e = &engine();
    eng::Alert::show(*e, "Exit?", "Are you sure to quit Grubbly?", {"YES", "NO"},
                     [e](const eng::AlertEvent& ev) {
                         if (ev.index == 1) e->requestQuit();
                     });
}

void MainMenuScene::showWill(const eng::SceneParams&) {
    auto& e = engine();
    auto& sm = e.scenes();
    // Removing these scenes means the next visit builds them afresh, so a new day does not pick up
    // the objects of the last one.
    for (const char* n :
         {scene::game, scene::enhance, scene::tutorials, scene::dailyRewards, scene::gameOptions})
        sm.removeScene(n);
    const std::string prev = sm.previousName();
    // Coming back from a day, finished or abandoned, is a moment for an advert; returning from the
    // store or the options is not.
    if (prev == scene::endOfDay || prev == scene::game) fullscreenAdWithBanner();
    // Matters while the doors are closed. Once they have opened, the logo has faded to alpha 0 and
    // this growth goes unseen.
    if (logo_ && !logo_->removed())
        e.transitions().to(logo_, {{eng::Prop::XScale, 0.8f}, {eng::Prop::YScale, 0.8f}}, {300});
}

void MainMenuScene::hideWill() {
    state_.ads().hideMediumAds();
}

// The counterpart is overlayEnded, which brings adverts back for the four overlays this menu
// opens.
void MainMenuScene::overlayBegan(const std::string&) {
    state_.ads().hideMediumAds();
}

void MainMenuScene::showStoreBadge() {
    eng::Engine& e = engine();
    const float x = e.contentWidth() * 0.97f - kMenuW / 2;
    // Centres the badge on the store button's right edge, 12.3 points above its middle (y about
    // 103.7). The 116 repeats the button's y in buildMenu, so the two must change together.
    commonFunctions::showAffordCount(e, std::nullopt, state_.db(), state_.items(), view(), x + kMenuW / 2,
                                     116 - kMenuH / 3);
}

// Closing a question is not a yes: the reset or logout goes ahead only if the overlay left the
// matching hand-over.
void MainMenuScene::overlayEnded(const std::string& name) {
    auto& ads = state_.ads();
    if (name == scene::confirmResetOverlay) {
        if (state_.handOver.take({HandOver::Kind::reset})) {
            // The menu is not rebuilt after a reset, so Continue is dimmed by hand to the state
            // buildMenu gives it when no game is started.
            if (continueButton_) continueButton_->alpha = 0.4f;
            continueGame();
        }
        ads.showMediumAds();
    } else if (name == scene::confirmLogoutOverlay) {
        if (state_.handOver.take({HandOver::Kind::logout})) {
            showSignIn(false);
        }
        ads.showMediumAds();
    } else if (name == scene::fbLikeOverlay || name == scene::twitterFollowOverlay) {
        showStoreBadge(); // the reward may have made more items affordable
        fullscreenAdWithBanner();
    }
}

} // namespace grubbly
