/*
 * Builds one chapter as a slider of picture cards inside the book's frame. create() takes the
 * chapter id from the scene parameters, looks it up and adds one slide per page; the arrows drive
 * the slider, and both the frame's callback and the back key end in back().
 */
#include "game/scenes/singleTutorial.hpp"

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

void SingleTutorialScene::create(const eng::SceneParams& params) {
    auto& e = engine();
    auto& v = view();
    const float W = e.contentWidth(), H = e.contentHeight();
    tutId_ = SingleTutorialParams::from(params).tutId;
    const TutorialChapter* chapter = findTutorialChapter(tutId_);

    // An unknown id leaves chapter null: the frame then takes the book's general title and the
    // loop below adds no page.
    bookFrame(e, v, state_.i18n(chapter ? chapter->pageTitleKey : "tutorials"), W / 2 + 5, [this] {
        if (state_.buttonSound) engine().audio().play(state_.buttonSound, onChannel(SOUND_CHANNEL));
        back();
    });

    eng::PagedSliderOptions o;
    o.spacing = W;
    slider_ = eng::PagedSlider::create(e, o, &v);
    slider_->name = "pages";
    // Each page on a white card, laid out for the first place: the slider puts page n one width on.
    const float pw = W * 0.65f, ph = H * 0.65f, cx = W / 2, cy = H / 2 + 15;
    // Page numbers start at 1, and the null test comes first so that pages is not read without a
    // chapter.
    for (int n = 1; chapter && n <= chapter->pages; ++n) {
        auto slide = eng::newGroup();
        // The card is 25 larger than the picture both ways, leaving a white border of 12.5 on each
        // side.
        auto card = eng::newRect(slide.get(), cx, cy, pw + 25, ph + 25);
        card->fill = eng::Color::rgb(255, 255, 255);
        auto picture = eng::newImage(slide.get(), chapter->pagePath(n), pw, ph);
        picture->x = cx;
        picture->y = cy;
        slider_->addPage(slide);
    }

    ButtonLook left{"media/store/ui/arrow_left.png", "media/store/ui/arrow_left_pressed.png", 20, 65};
    gameButton(e, &v, left, 30, H / 2, [this] { slider_->prev(); })->name = "prevPage";
    ButtonLook right{"media/store/ui/arrow_right.png", "media/store/ui/arrow_right_pressed.png", 20, 65};
    gameButton(e, &v, right, W - 30, H / 2, [this] { slider_->next(); })->name = "nextPage";

    // The back key goes back to the book without the button sound.
    scope().onBack = [this] {
        back();
        return true;
    };
}

void SingleTutorialScene::back() {
    engine().scenes().gotoScene(scene::tutorials, {"slideRight", 300});
}

} // namespace grubbly
