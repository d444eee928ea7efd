// The tutorial book read as a player reads it: from the menu's button, through the chapters with
// the arrows and the finger, and back, on the headless engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/NullAudio.hpp"
#include "game/scenes/singleTutorial.hpp"
#include "services/Services.hpp"
#include "support/GameHarness.hpp"

using testsupport::Game;

namespace {

constexpr const char* kButtonSound = "media/audio/button-pause.mp3";

struct Device {
    int pw, ph;
    const char* model;
    float width; // content width
};
// Every shape the book is laid out for: 480, 568 and 512 points wide, and a tablet's taller one.
const Device kDevices[] = {{960, 640, "iPhone4,1", 480},
                           {1136, 640, "iPhone5,1", 568},
                           {1024, 768, "Desktop", 512},
                           {2048, 1536, "iPad3,1", 568}};

testsupport::GameOptions on(const Device& d) {
    testsupport::GameOptions o;
    o.pixelWidth = d.pw;
    o.pixelHeight = d.ph;
    o.model = d.model;
    o.platform = "Android"; // no game-centre sign-in
    o.now = testsupport::localNoon(2026, 5, 1);
    o.boot.analytics = std::make_shared<svc::RecordingAnalytics>();
    return o;
}

// From the first start's reward screen through the entrance to the open menu.
void openMenu(Game& g) {
    g.run(500);
    g.tap(240, 160, 30, 30);
    g.run(800);
    ASSERT_EQ(g.scene(), "mainMenu");
    g.tap(240, 160, 30, 30); // the doors open
    g.run(1400);
    ASSERT_EQ(g.overlay(), "");
}

grubbly::SingleTutorialScene* chapter(Game& g) {
    return g.current<grubbly::SingleTutorialScene>();
}

int page(Game& g) {
    return chapter(g) ? chapter(g)->slider().currentPage() : -1;
}

int buttonSounds(Game& g) {
    auto& plays = dynamic_cast<eng::NullAudio&>(g.engine->audio()).plays();
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [](const auto& p) { return p.path == kButtonSound; }));
}

std::string title(Game& g) {
    auto* t = dynamic_cast<eng::Text*>(g.find("title"));
    return t ? t->text() : "<none>";
}

// Opens a chapter from the book by its button, as a finger would.
void open(Game& g, const char* id) {
    ASSERT_EQ(g.scene(), "tutorials");
    ASSERT_TRUE(g.tapNamed(id));
    g.run(400);
    ASSERT_EQ(g.scene(), "singleTutorial");
}

} // namespace

TEST(TutorialBook, ShoppingArrowsTurnOnePageAndStopAtTheEndsOnEveryScreen) {
    for (const auto& d : kDevices) {
        SCOPED_TRACE(d.model);
        Game g(on(d));
        openMenu(g);
        ASSERT_TRUE(g.tapNamed("tutorials"));
        g.run(500);
        ASSERT_EQ(g.scene(), "tutorials");
        auto* analytics = dynamic_cast<svc::RecordingAnalytics*>(g.state->services.analytics.get());
        ASSERT_TRUE(analytics);
        EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "Tap MainMenu Tutorial"), 1);
        // The three chapters lie at one, three and five sixths of the width.
        EXPECT_NEAR(g.centreOf("makeBurger").x, d.width / 6, 1);
        EXPECT_NEAR(g.centreOf("getCoins").x, d.width * 5 / 6, 1);

        open(g, "shopping");
        EXPECT_EQ(title(g), "How to buy and equip items");
        ASSERT_EQ(chapter(g)->slider().pageCount(), 6);
        EXPECT_EQ(page(g), 1);
        g.tapNamed("prevPage");
        g.run(600);
        EXPECT_EQ(page(g), 1);
        EXPECT_FLOAT_EQ(chapter(g)->slider().stripOffset(), 0);
        for (int n = 2; n <= 6; ++n) {
            g.tapNamed("nextPage");
            g.run(700); // a page at 1000 points a second
            EXPECT_EQ(page(g), n);
        }
        EXPECT_FLOAT_EQ(chapter(g)->slider().stripOffset(), -5 * d.width);
        g.tapNamed("nextPage");
        g.run(700);
        EXPECT_EQ(page(g), 6);
        EXPECT_FLOAT_EQ(chapter(g)->slider().stripOffset(), -5 * d.width);
    }
}

TEST(TutorialBook, AQuickFlickTurnsAPageAndASlowShortDragSpringsBack) {
    Game g(on(kDevices[0]));
    openMenu(g);
    g.tapNamed("tutorials");
    g.run(500);
    open(g, "getCoins");
    EXPECT_EQ(title(g), "How to earn coins fast");
    ASSERT_EQ(chapter(g)->slider().pageCount(), 4);
    // 100 points in a second: slow, and short of half a page.
    g.drag(300, 180, 200, 180, 1000);
    g.run(600);
    EXPECT_EQ(page(g), 1);
    EXPECT_FLOAT_EQ(chapter(g)->slider().stripOffset(), 0);
    // 100 points in a tenth of a second: a flick.
    g.drag(300, 180, 200, 180, 100);
    g.run(600);
    EXPECT_EQ(page(g), 2);
    EXPECT_FLOAT_EQ(chapter(g)->slider().stripOffset(), -480);
}

TEST(TutorialBook, BackKeysAndButtonsLeadHomeAndEachVisitStartsOnPageOne) {
    Game g(on(kDevices[1]));
    openMenu(g);
    g.tapNamed("tutorials");
    g.run(500);
    // Entering the book discards the menu's view; the menu is built again on the way back.
    EXPECT_EQ(g.engine->scenes().cached("mainMenu"), nullptr);

    int sounds = buttonSounds(g);
    open(g, "makeBurger");
    EXPECT_EQ(buttonSounds(g), ++sounds);
    g.tapNamed("nextPage");
    g.run(700);
    g.drag(400, 180, 250, 180, 100);
    g.run(700);
    EXPECT_EQ(page(g), 3);
    // The back key goes to the book, silently.
    g.backKey(400);
    EXPECT_EQ(g.scene(), "tutorials");
    EXPECT_EQ(buttonSounds(g), sounds);

    open(g, "makeBurger");
    EXPECT_EQ(page(g), 1);
    EXPECT_EQ(chapter(g)->slider().pageCount(), 8);
    g.tapNamed("nextPage");
    g.run(700);
    sounds = buttonSounds(g);
    ASSERT_TRUE(g.tapNamed("back"));
    g.run(400);
    EXPECT_EQ(g.scene(), "tutorials");
    EXPECT_EQ(buttonSounds(g), sounds + 1);
    open(g, "makeBurger");
    EXPECT_EQ(page(g), 1);
    g.backKey(400);

    // The book's back key is consumed (the app does not quit) and plays nothing.
    sounds = buttonSounds(g);
    g.backKey(500);
    EXPECT_EQ(g.scene(), "mainMenu");
    EXPECT_FALSE(g.engine->quitRequested());
    EXPECT_EQ(buttonSounds(g), sounds);
    EXPECT_EQ(g.engine->scenes().cached("tutorials"), nullptr);
    EXPECT_FALSE(g.find("entrance")); // the rebuilt menu shows no entrance

    // And its back button, with the sound.
    g.tapNamed("tutorials");
    g.run(500);
    sounds = buttonSounds(g);
    ASSERT_TRUE(g.tapNamed("back"));
    g.run(500);
    EXPECT_EQ(g.scene(), "mainMenu");
    EXPECT_EQ(buttonSounds(g), sounds + 1);
}

TEST(TutorialBook, AnUnknownChapterShowsTheBookTitleAndNoPages) {
    Game g(on(kDevices[0]));
    g.run(500);
    g.go("tutorials");
    g.go("singleTutorial", {{"tutId", "cooking"}});
    ASSERT_EQ(g.scene(), "singleTutorial");
    EXPECT_EQ(title(g), "Tutorials");
    EXPECT_EQ(chapter(g)->slider().pageCount(), 0);
    g.tapNamed("nextPage");
    g.drag(300, 180, 200, 180, 100);
    g.run(300);
    EXPECT_EQ(page(g), 0);
    g.backKey(400);
    EXPECT_EQ(g.scene(), "tutorials");
}
