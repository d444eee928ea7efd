#include "game/scenes/SimpleScreen.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/helpers/PressButton.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/motion.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

void SimpleScreen::create(const eng::SceneParams& params) {
    if (spec_.onCreate) spec_.onCreate(state_, params);
}

void SimpleScreen::build(const eng::SceneParams& params) {
    auto& e = engine();
    if (content_) content_->removeSelf();
    content_ = eng::newGroup(&view());
    const float W = e.contentWidth(), H = e.contentHeight();
    auto bg = eng::newRect(content_.get(), e.screenOriginX() + e.actualContentWidth() / 2,
                           e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                           e.actualContentHeight());
    bg->fill = eng::Color::rgb(255, 236, 190);
    auto band = eng::newRect(content_.get(), e.screenOriginX() + e.actualContentWidth() / 2, 30,
                             e.actualContentWidth(), 60);
    band->fill = eng::Color::rgb(196, 72, 40);
    auto title = eng::newText(content_.get(), spec_.title, W / 2, 30, hoboFont, 28);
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
    std::vector<const SimpleScreenSpec::Button*> shown;
    for (const auto& b : spec_.buttons)
        if (!b.visible || b.visible(state_)) shown.push_back(&b);
    const float gap = shown.empty() ? 0 : std::min(150.0f, (W - 20) / static_cast<float>(shown.size()));
    const float bw = std::min(140.0f, gap - 8);
    float x = W / 2 - gap * (static_cast<float>(shown.size()) - 1) / 2;
    for (const auto* b : shown) {
        PressButtonSpec ps{"media/main_menu/menubutton.png",
                           "",
                           bw,
                           36,
                           b->label,
                           hoboFont,
                           16,
                           eng::Color::rgb(255, 255, 255),
                           eng::Color::rgb(100, 100, 100),
                           true};
        auto action = b->action;
        SessionState* s = &state_;
        makePressButton(e, content_.get(), ps, x, H - 60, [s, &e, action] {
            if (s->buttonSound) e.audio().play(s->buttonSound, onChannel(SOUND_CHANNEL));
            action(*s, e);
        });
        x += gap;
    }
}

void SimpleScreen::showWill(const eng::SceneParams& params) {
    auto& e = engine();
    const std::string prev = e.scenes().previousName();
    if (prev != "inAppPurchase" && prev != "singleTutorial") cameFrom = prev;
    for (const auto& n : spec_.discards)
        e.scenes().removeScene(n);
    build(params);
    if (spec_.back && !keyListener_) {
        keyListener_ = e.addKeyListener([this](eng::KeyEvent& k) {
            if (k.keyName != "back" || k.phase != eng::KeyPhase::Down) return false;
            spec_.back(state_, engine());
            return true;
        });
    }
}

void SimpleScreen::hideWill() {
    if (keyListener_) engine().removeListener(keyListener_);
    keyListener_ = 0;
}

namespace {

// Back to where the screen was opened from; a paused day continues where it stopped.
void goBack(SessionState& s, eng::Engine& e, const std::string& fallback) {
    std::string to = fallback;
    if (auto* cur = dynamic_cast<SimpleScreen*>(e.scenes().current()); cur && !cur->cameFrom.empty())
        to = cur->cameFrom;
    if (to == "game") s.resumeGame = true;
    e.scenes().gotoScene(to, effect("slideRight", 300));
}

void go(eng::Engine& e, const std::string& name, const std::string& how, double ms,
        eng::SceneParams params = nullptr) {
    e.scenes().gotoScene(name, effect(how, ms, std::move(params)));
}

void registerScreen(SessionState& s, const std::string& name, SimpleScreenSpec spec) {
    SessionState* sp = &s;
    s.engine->scenes().registerScene(name, [sp, spec] { return std::make_unique<SimpleScreen>(*sp, spec); });
}

} // namespace

void registerSimpleScreens(SessionState& s) {
    using B = SimpleScreenSpec::Button;
    registerScreen(
        s, "dailyRewards",
        {i18n("dailyreward"),
         [](SessionState&, const eng::SceneParams&) { return std::vector<std::string>{"Welcome back!"}; },
         {B{"Continue", [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "fade", 300); }, {}}},
         [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "fade", 300); },
         {},
         {}});
    registerScreen(
        s, "mainMenu",
        {"Grubbly",
         [](SessionState& st, const eng::SceneParams&) {
             return std::vector<std::string>{"Day " + std::to_string(st.db().getDay()),
                                             "G$" + formatPrice(st.db().getTotalCash())};
         },
         {B{"Continue",
            [](SessionState&, eng::Engine& e) {
                e.timers().performWithDelay(100,
                                            [&e](const eng::TimerEvent&) { go(e, "game", "fade", 200); });
            },
            [](SessionState& st) { return st.db().isGameStarted(); }},
          B{"New game", [](SessionState&, eng::Engine& e) { go(e, "game", "fade", 200); },
            [](SessionState& st) { return !st.db().isGameStarted(); }},
          B{"Store", [](SessionState&, eng::Engine& e) { go(e, "enhance", "fromRight", 300); }, {}},
          B{"Tutorials", [](SessionState&, eng::Engine& e) { go(e, "tutorials", "fade", 400); }, {}},
          B{"Options", [](SessionState&, eng::Engine& e) { go(e, "gameOptions", "fromTop", 200); }, {}}},
         {}, // the back key leaves the app
         {"game", "enhance", "tutorials", "dailyRewards", "gameOptions"},
         {}});
    registerScreen(
        s, "endOfDay",
        {"Day complete",
         [](SessionState&, const eng::SceneParams& p) {
             std::vector<std::string> lines;
             if (p.is_object()) {
                 lines.push_back("Earned G$" + formatPrice(p.value("dailyEarning", 0LL)));
                 lines.push_back("Stars: " + std::to_string(p.value("stars", 0)) + " of 3");
                 lines.push_back("Customers " + std::to_string(p.value("totalCustomer", 0)) +
                                 ", burgers served " + std::to_string(p.value("totalOrdered", 0)) +
                                 ", wasted " + std::to_string(p.value("dailyWasted", 0)));
             }
             return lines;
         },
         {B{"Next day", [](SessionState&, eng::Engine& e) { go(e, "game", "fade", 400); }, {}},
          B{"Store", [](SessionState&, eng::Engine& e) { go(e, "enhance", "fromRight", 300); }, {}},
          B{"Menu", [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "fade", 400); }, {}}},
         [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "fade", 400); },
         {"game", "enhance"},
         // Storing the day's takings is what advances the day number.
         [](SessionState& st, const eng::SceneParams& p) {
             st.db().insertDailySales(p.is_object() ? p.value("dailyEarning", 0LL) : 0LL);
         }});
    registerScreen(
        s, "enhance",
        {"Store",
         [](SessionState& st, const eng::SceneParams&) {
             return std::vector<std::string>{"G$" + formatPrice(st.db().getTotalCash())};
         },
         {B{"Back", [](SessionState& st, eng::Engine& e) { goBack(st, e, "mainMenu"); }, {}},
          B{"Coins", [](SessionState&, eng::Engine& e) { go(e, "inAppPurchase", "slideLeft", 300); }, {}}},
         [](SessionState& st, eng::Engine& e) { goBack(st, e, "mainMenu"); },
         {"mainMenu", "inAppPurchase"},
         {}});
    registerScreen(s, "inAppPurchase",
                   {"Coins",
                    {},
                    {B{"Back", [](SessionState& st, eng::Engine& e) { goBack(st, e, "mainMenu"); }, {}}},
                    [](SessionState& st, eng::Engine& e) { goBack(st, e, "mainMenu"); },
                    {},
                    {}});
    registerScreen(s, "gameOptions",
                   {i18n("settings"),
                    [](SessionState& st, const eng::SceneParams&) {
                        return std::vector<std::string>{i18n(st.db().isSoundOn() ? "soundon" : "soundoff"),
                                                        i18n(st.db().isMusicOn() ? "musicon" : "musicoff")};
                    },
                    {B{"Sound",
                       [](SessionState& st, eng::Engine& e) {
                           audiohelper::toggleSound(st.db(), e.audio());
                           if (auto* cur = e.scenes().current()) cur->showWill(nullptr);
                       },
                       {}},
                     B{"Music",
                       [](SessionState& st, eng::Engine& e) {
                           audiohelper::toggleMusic(st.db(), e.audio());
                           if (auto* cur = e.scenes().current()) cur->showWill(nullptr);
                       },
                       {}},
                     B{"Back", [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "slideUp", 300); }, {}}},
                    [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "slideUp", 300); },
                    {"mainMenu"},
                    {}});
    registerScreen(
        s, "tutorials",
        {"Tutorials",
         {},
         {B{"First burger",
            [](SessionState&, eng::Engine& e) {
                go(e, "singleTutorial", "slideLeft", 300, {{"tutId", 1}});
            },
            {}},
          B{"Back", [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "fromLeft", 300); }, {}}},
         [](SessionState&, eng::Engine& e) { go(e, "mainMenu", "slideRight", 300); },
         {"singleTutorial", "mainMenu"},
         {}});
    registerScreen(s, "singleTutorial",
                   {"Tutorial",
                    {},
                    {B{"Back", [](SessionState& st, eng::Engine& e) { goBack(st, e, "tutorials"); }, {}}},
                    [](SessionState& st, eng::Engine& e) { goBack(st, e, "tutorials"); },
                    {},
                    {}});
}

} // namespace grubbly
