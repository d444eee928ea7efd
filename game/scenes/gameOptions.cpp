/*
 * Builds the settings page: a background and header as wide as the screen, a back button, and one
 * switch each for sound and music. A switch flips its setting through audiohelper, then asks the
 * database again which label to show, so its text follows the stored value. The back button and
 * the back key share back(), which slides up to the main menu.
 */
#include "game/scenes/gameOptions.hpp"
#include "game/SceneNames.hpp"

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

void GameOptionsScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight();
    auto bg =
        eng::newImage(&v, "media/tutorials/page/bg.png", e.actualContentWidth(), e.actualContentHeight());
    // Images are placed by their centre, so the middle of the visible screen is its origin plus
    // half its size.
    bg->x = e.screenOriginX() + e.actualContentWidth() / 2;
    bg->y = e.screenOriginY() + e.actualContentHeight() / 2;
    bg->bleed = true; // fills a window of any shape
    auto header = eng::newImage(&v, "media/tutorials/page/header.png", e.actualContentWidth(), 60);
    header->x = bg->x;
    header->y = 30;

    ButtonLook backLook{"media/tutorials/page/back.png", "media/tutorials/page/backpressed.png", 33, 37};
    // A margin of 10 plus half of 33 by 37 puts the button's top left corner at (10, 10).
    gameButton(e, &v, backLook, 10 + 16.5f, 10 + 18.5f, [this] { back(); })->name = "back";

    auto title = eng::newText(&v, state_.i18n("settings"), W / 2, 25, hoboFont, 25);
    title->embossed = true;
    title->color = eng::Color::rgb(250, 204, 46);

    auto& db = state_.db();
    auto* audio = &e.audio();
    SessionState* s = &state_;
    ButtonLook sw{
        "media/main_menu/menubutton.png", "",  145, 36, "", hoboFont, 18, eng::Color::rgb(255, 255, 255),
        eng::Color::rgb(100, 100, 100),   true};
    // The switches act at once and play no button sound.
    sw.label = state_.i18n(db.isSoundOn() ? "soundon" : "soundoff");
    auto sound = gameButton(e, &v, sw, W / 2, H / 2 - 30, [this, s, audio] {
        audiohelper::toggleSound(s->db(), *audio);
        // Read after the toggle, so the label names the new state. The pointer stays null until
        // the finished button hands over its label below.
        if (soundLabel_) soundLabel_->setText(state_.i18n(s->db().isSoundOn() ? "soundon" : "soundoff"));
    });
    sound->name = "sound";
    soundLabel_ = sound->labelText();
    sw.label = state_.i18n(db.isMusicOn() ? "musicon" : "musicoff");
    auto music = gameButton(e, &v, sw, W / 2, H / 2 + 40, [this, s, audio] {
        audiohelper::toggleMusic(s->db(), *audio);
        if (musicLabel_) musicLabel_->setText(state_.i18n(s->db().isMusicOn() ? "musicon" : "musicoff"));
    });
    music->name = "music";
    musicLabel_ = music->labelText();
    scope().onBack = [this] {
        back();
        return true;
    };
}

void GameOptionsScene::back() {
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    engine().scenes().gotoScene(scene::mainMenu, {"slideUp", 300});
}

// back() names the main menu by its scene name and keeps no pointer to it, so removing it here
// leaves nothing dangling.
void GameOptionsScene::showWill(const eng::SceneParams&) {
    auto& e = engine();
    e.scenes().removeScene(scene::mainMenu);
}

} // namespace grubbly
