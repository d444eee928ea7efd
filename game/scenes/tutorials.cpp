#include "game/scenes/tutorials.hpp"

#include "engine/Engine.hpp"
#include "game/SceneNames.hpp"
#include "game/SceneParams.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/datatables/tutorialBook.hpp"
#include "game/helpers/bookFrame.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

void TutorialsScene::buttonSound() {
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, onChannel(SOUND_CHANNEL));
}

void TutorialsScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight();
    bookFrame(e, v, state_.i18n("tutorials"), W / 2, [this] {
        buttonSound();
        engine().scenes().gotoScene(scene::mainMenu, {"fromLeft", 300});
    });

    // One button per chapter at one, three and five sixths of the width.
    float x = W / 6;
    for (const auto& chapter : tutorialChapters()) {
        const std::string id = chapter.id;
        ButtonLook look{chapter.buttonUp, chapter.buttonDown, 160, 99};
        auto b = gameButton(e, &v, look, x, H / 2, [this, id] {
            buttonSound();
            engine().scenes().gotoScene(scene::singleTutorial,
                                        {"slideLeft", 300, SingleTutorialParams{id}.toParams()});
        });
        b->name = id;
        // The title lies on the button's ribbon, turned with it.
        auto t = eng::newText(b.get(), state_.i18n(chapter.buttonTitleKey), 29, 25.3f, hoboFont, 10);
        t->embossed = true;
        t->color = eng::Color::rgb(255, 255, 255);
        t->rotation = -20;
        t->name = "chapterTitle";
        // A title longer than the ribbon between its notches is narrowed to fit it.
        constexpr float kRibbon = 64;
        if (t->width() > kRibbon) t->xScale = kRibbon / t->width();
        x += W / 3;
    }

    // The back key leaves the book without the button sound.
    scope().onBack = [this] {
        engine().scenes().gotoScene(scene::mainMenu, {"slideRight", 300});
        return true;
    };
}

void TutorialsScene::showWill(const eng::SceneParams&) {
    auto& sm = engine().scenes();
    // Every visit to a chapter starts on its first page; the menu is built afresh on return.
    sm.removeScene(scene::singleTutorial);
    sm.removeScene(scene::mainMenu);
}

} // namespace grubbly
