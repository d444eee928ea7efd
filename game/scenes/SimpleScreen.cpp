/*
 * Turns a SimpleScreenSpec into a working screen with a title, text lines and a row of buttons.
 * registerScreen() stores a factory per scene name; create() hooks up the back key once, and
 * showWill() notes where the player came from and rebuilds the content at each showing. Lines and
 * button visibility are therefore asked for again each time. goBack() reads the noted origin from
 * the current screen to decide where to return.
 */
#include "game/scenes/SimpleScreen.hpp"
#include "game/SceneNames.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

void SimpleScreen::create(const eng::SceneParams& params) {
    if (spec_.onCreate) spec_.onCreate(state_, params);
    if (spec_.back)
        scope().onBack = [this] {
            spec_.back(state_, engine());
            return true;
        };
}

void SimpleScreen::build(const eng::SceneParams& params) {
    auto& e = engine();
    // The old group goes first, or a second showing would draw over the first.
    if (content_) content_->removeSelf();
    content_ = eng::newGroup(&view());
    const float W = e.contentWidth(), H = e.contentHeight();
    auto bg = eng::newRect(content_.get(), e.screenOriginX() + e.actualContentWidth() / 2,
                           e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                           e.actualContentHeight());
    bg->fill = eng::Color::rgb(255, 236, 190);
    bg->bleed = true;                    // fills a window of any shape
    const float top = e.screenOriginY(); // the band at the screen's top, however tall it is
    auto band = eng::newRect(content_.get(), e.screenOriginX() + e.actualContentWidth() / 2, top + 30,
                             e.actualContentWidth(), 60);
    band->fill = eng::Color::rgb(196, 72, 40);
    auto title = eng::newText(content_.get(), spec_.title, W / 2, top + 30, hoboFont, 28);
    title->embossed = true;
    title->color = eng::Color::rgb(250, 204, 46);
    float y = 82;
    if (spec_.lines) {
        for (const auto& line : spec_.lines(state_, params)) {
            auto t = eng::newText(content_.get(), line, W / 2, y, hoboFont, 16);
            t->color = eng::Color::rgb(80, 40, 20);
            y += 22;
        }
    }
    // The pointers lead into spec_.buttons, so that vector must not change while they are in use.
    std::vector<const SimpleScreenSpec::Button*> shown;
    for (const auto& b : spec_.buttons)
        if (!b.visible || b.visible(state_)) shown.push_back(&b);
    // With W at 480, three buttons get a gap of 150, a width of 140 and centres at 90, 240 and
    // 390; four get 115, a width of 107 and a first centre at 67.5. The test for an empty row
    // avoids a division by zero.
    const float gap = shown.empty() ? 0 : std::min(150.0f, (W - 20) / static_cast<float>(shown.size()));
    const float bw = std::min(140.0f, gap - 8);
    float x = W / 2 - gap * (static_cast<float>(shown.size()) - 1) / 2;
    for (const auto* b : shown) {
        ButtonLook ps{"media/main_menu/menubutton.png",
                      "",
                      bw,
                      36,
                      b->label,
                      hoboFont,
                      16,
                      eng::Color::rgb(255, 255, 255),
                      eng::Color::rgb(100, 100, 100),
                      true};
        // The handler keeps its own copy of the action and pointers to the session and engine, so
        // it needs nothing from this screen object.
        auto action = b->action;
        SessionState* s = &state_;
        gameButton(e, content_.get(), ps, x, H - 60, [s, &e, action] {
            if (s->buttonSound) e.audio().play(s->buttonSound, onChannel(SOUND_CHANNEL));
            action(*s, e);
        });
        x += gap;
    }
}

void SimpleScreen::showWill(const eng::SceneParams& params) {
    auto& e = engine();
    const std::string prev = e.scenes().previousName();
    // A side trip to these two screens does not count as an origin. A screen opened from the main
    // menu still returns there after a visit to the coins screen, instead of sending the player
    // back into it.
    if (prev != scene::inAppPurchase && prev != scene::singleTutorial) cameFrom = prev;
    for (const auto& n : spec_.discards)
        e.scenes().removeScene(n);
    build(params);
}

namespace {

// Back to where the screen was opened from; a paused day continues where it stopped.
void goBack(SessionState& s, eng::Engine& e, const std::string& fallback) {
    std::string to = fallback;
    // The cast gives null when the current scene is of another type; then, or with no origin
    // noted, the fallback is used.
    if (auto* cur = dynamic_cast<SimpleScreen*>(e.scenes().current()); cur && !cur->cameFrom.empty())
        to = cur->cameFrom;
    // The mark has to be in place before the scene change, so that the game finds it on entry.
    if (to == scene::game) s.handOver.give(HandOver::of(HandOver::Kind::resumeGame));
    e.scenes().gotoScene(to, effect("slideRight", 300));
}

void registerScreen(SessionState& s, const std::string& name, SimpleScreenSpec opts) {
    SessionState* sp = &s;
    // The factory keeps a pointer to the session, which must outlive the registration, and its own
    // copy of the options, from which each new screen takes another.
    s.engine->scenes().registerScene(name, [sp, opts] { return std::make_unique<SimpleScreen>(*sp, opts); });
}

} // namespace

void registerSimpleScreens(SessionState& s) {
    using B = SimpleScreenSpec::Button;
    // The options are filled by position: title, lines, buttons, back, discards, onCreate. Empty
    // functions are skipped by the screen, so this one has no text lines, and its button is shown
    // without a condition.
    registerScreen(s, scene::inAppPurchase,
                   {"Coins",
                    {},
                    {B{"Back", [](SessionState& st, eng::Engine& e) { goBack(st, e, scene::mainMenu); }, {}}},
                    [](SessionState& st, eng::Engine& e) { goBack(st, e, scene::mainMenu); },
                    {},
                    {}});
}

} // namespace grubbly
