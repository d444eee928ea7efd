/*
 * Draws the pause panel and turns its buttons into a choice left in the session state. Home,
 * resume and the coin buttons keep one order: click sound, hand-over, then hideOverlay, so the
 * choice is already waiting when the overlay closes. The two audio switches act at once and leave
 * the overlay open. A medium advert accompanies the panel from showWill() to hideWill().
 */
#include "game/scenes/gamePause.hpp"
#include "game/commonFunctions.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/global.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {
namespace {

// Two pictures for one switch; the one matching the setting shows.
void makeSwitch(eng::Group& parent, float x, float y, const char* on, const char* off,
                std::function<bool()> isOn, std::function<void()> toggle) {
    auto g = eng::newGroup(&parent);
    g->x = x;
    g->y = y;
    auto onImg = eng::newImage(g.get(), on, 35, 35);
    auto offImg = eng::newImage(g.get(), off, 35, 35);
    // Asks the setting each time instead of keeping a flag of its own, so the picture cannot drift
    // from the stored value. With sound on, a tap runs toggle, isOn() then gives false, and the
    // off picture shows.
    auto show = [onImg, offImg, isOn] {
        const bool v = isOn();
        onImg->isVisible = v;
        offImg->isVisible = !v;
    };
    show();
    // toggle has to come before show; the other way round the picture would lag one tap behind the
    // setting.
    g->addTapListener([show, toggle](eng::TapEvent&) {
        toggle();
        show();
        return true;
    });
    g->addTouchListener([](eng::TouchEvent&) { return true; });
}

} // namespace

void GamePauseScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight();
    const float cx = W / 2, cy = H / 2;

    commonFunctions::newScreenVeil(e, &v, eng::Color::rgb(0, 0, 0, 170));

    SessionState* s = &state_;
    eng::Audio* audio = &e.audio();
    // The switches in the screen's top left corner, however tall or wide it is.
    const float left = e.screenOriginX(), top = e.screenOriginY();
    // Centred 25 points in, a 35 point picture leaves a margin of 7.5. The music switch sits 40
    // lower, which leaves 5 points between the two.
    makeSwitch(
        v, left + 25, top + 25, "media/game/ui/sfxon.png", "media/game/ui/sfxoff.png",
        [s] { return s->db().isSoundOn(); }, [s, audio] { audiohelper::toggleSound(s->db(), *audio); });
    makeSwitch(
        v, left + 25, top + 65, "media/game/ui/bgmon.png", "media/game/ui/bgmoff.png",
        [s] { return s->db().isMusicOn(); }, [s, audio] { audiohelper::toggleMusic(s->db(), *audio); });

    auto frame = eng::newImage(&v, "media/game/ui/pause_border.png", 310, 214);
    frame->x = cx;
    frame->y = cy;
    auto title = eng::newText(&v, state_.i18n("gamepaused"), cx, cy - 50, hoboFont, 35);
    title->color = eng::Color::rgb(120, 70, 30);

    // e is itself a reference, so this capture binds to the engine and not to a local of create();
    // the handlers stay valid after create() returns.
    auto sound = [s, &e] {
        if (s->buttonSound) e.audio().play(s->buttonSound, onChannel(SOUND_CHANNEL));
    };
    ButtonLook big{"media/game/ui/pause_button.png",
                   "",
                   107,
                   44,
                   state_.i18n("home"),
                   hoboFont,
                   18,
                   eng::Color::rgb(255, 255, 255),
                   eng::Color::rgb(0, 0, 0)};
    gameButton(e, &v, big, cx - 65, cy, [s, &e, sound] {
        sound();
        s->handOver.give(HandOver::of(HandOver::Kind::endGame));
        e.scenes().hideOverlay();
    })->name = "home";
    big.label = state_.i18n("resume");
    // Centres 130 points apart with buttons 107 wide leave a gap of 23.
    gameButton(e, &v, big, cx + 65, cy, [s, &e, sound] {
        sound();
        s->handOver.give(HandOver::of(HandOver::Kind::resumeGame));
        e.scenes().hideOverlay("slideUp", 300);
    })->name = "resume";

    const float rowY = cy + 55;
    ButtonLook small{"media/store/ui/coinsbutton.png",
                     "media/store/ui/coinsbuttonpressed.png",
                     73,
                     25,
                     state_.i18n("buycoin"),
                     hoboFont,
                     10,
                     eng::Color::rgb(0, 0, 0),
                     eng::Color::rgb(0, 0, 0)};
    // Beside the buy pair, the free icon stands at cx + 20 and its button at cx + 85, ending at cx
    // + 121.5, inside the frame's edge at cx + 155. Without the buy pair both move 50 points left,
    // towards the middle.
    float freeX = cx + 20;
    if (!isKindle) {
        auto coins = eng::newImage(&v, "media/store/ui/coins.png", 47, 33);
        coins->x = cx - 110;
        coins->y = rowY;
        auto buy = gameButton(e, &v, small, cx - 110 + 65, rowY, [s, &e, sound] {
            sound();
            s->handOver.give(HandOver::coins(CoinChoice::buyCoin));
            e.scenes().hideOverlay();
        });
        buy->name = "buyCoin";
    } else {
        freeX = cx - 30;
    }
    auto freeIcon = eng::newImage(&v, "media/store/ui/coins_free.png", 42, 31);
    freeIcon->x = freeX;
    freeIcon->y = rowY;
    small.label = state_.i18n("getfree");
    auto free = gameButton(e, &v, small, freeX + 65, rowY, [s, &e, sound] {
        sound();
        s->handOver.give(HandOver::coins(CoinChoice::freeCoin));
        e.scenes().hideOverlay();
    });
    free->name = "freeCoin";
}

void GamePauseScene::showWill(const eng::SceneParams&) {
    // No back key of its own: the day below keeps its handling.
    state_.ads().showMediumAds();
}

// Hiding the advert here covers each way the overlay closes, so no button handler has to do it.
void GamePauseScene::hideWill() {
    state_.ads().hideMediumAds();
}

} // namespace grubbly
