/*
 * Lays out the shared page frame from the visible screen area and returns the two parts a scene
 * may still need, the back button and the title. The view receives all the pictures.
 */
#include "game/helpers/bookFrame.hpp"

#include "engine/Engine.hpp"
#include "game/config/constants.hpp"
#include "game/helpers/gameButton.hpp"

namespace grubbly {

BookFrame bookFrame(eng::Engine& e, eng::Group& view, const std::string& title, float titleX,
                    std::function<void()> onBack) {
    const float cx = e.screenOriginX() + e.actualContentWidth() / 2;
    const float top = e.screenOriginY();
    auto bg =
        eng::newImage(&view, "media/tutorials/page/bg.png", e.actualContentWidth(), e.actualContentHeight());
    bg->x = cx;
    bg->y = top + e.actualContentHeight() / 2;
    bg->bleed = true; // fills a window of any shape
    auto header = eng::newImage(&view, "media/tutorials/page/header.png", e.actualContentWidth(), 60);
    header->x = cx;
    // Half of the band's height of 60, so its upper edge meets the visible top.
    header->y = top + 30;

    BookFrame f;
    ButtonLook look{"media/tutorials/page/back.png", "media/tutorials/page/backpressed.png", 59, 49};
    // The centre falls at 39.5, which puts the 59-wide picture between 10 and 69.
    f.back = gameButton(e, &view, look, 10 + 59.0f / 2, top + 25, std::move(onBack));
    f.back->name = "back";

    f.title = eng::newText(&view, title, titleX, top + 25, hoboFont, 25);
    f.title->embossed = true;
    f.title->color = eng::Color::rgb(250, 204, 46);
    f.title->name = "title";
    return f;
}

} // namespace grubbly
