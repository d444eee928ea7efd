// The menus played through the real scenes on the headless engine.
#include <gtest/gtest.h>

#include "engine/platform/DesktopPlatform.hpp"
#include "engine/widgets/Alert.hpp"
#include "game/scenes/endOfDay.hpp"
#include "support/FaultVfs.hpp"
#include "support/GameHarness.hpp"
#include "support/SocialFakes.hpp"

using testsupport::Game;
using testsupport::localNoon;

namespace {

// One start of the app on a save folder at the given local time, on a phone without the
// game-centre button.
testsupport::GameOptions startOn(const std::filesystem::path& dir, std::int64_t now) {
    testsupport::GameOptions o;
    o.dataDir = dir;
    o.now = now;
    o.platform = "Android";
    return o;
}

float alphaOf(Game& g, const std::string& name) {
    auto* o = g.find(name);
    return o ? o->alpha : -1;
}

bool showsText(eng::DisplayObject& o, const std::string& text) {
    if (o.removed() || !o.isVisible) return false;
    if (auto* t = dynamic_cast<eng::Text*>(&o); t && t->text() == text) return true;
    if (auto* grp = dynamic_cast<eng::Group*>(&o))
        for (const auto& c : grp->children())
            if (showsText(*c, text)) return true;
    return false;
}

std::string textOf(Game& g, const std::string& name) {
    auto* t = dynamic_cast<eng::Text*>(g.find(name));
    return t ? t->text() : std::string("<none>");
}

// From the reward screen through the entrance to the menu.
// Closes a like or follow prompt with its quit button, as a player not interested would.
void toOpenMenu(Game& g) {
    g.run(500);
    if (g.scene() == "dailyRewards" && g.find("boxLabel1")) g.tap(240, 160, 30, 30);
    g.run(800); // the fades are over
    ASSERT_EQ(g.scene(), "mainMenu");
    if (g.find("entrance")) {
        g.tap(240, 160, 30, 30);
        g.run(1400); // doors gone after 50 + 700 + 500 ms
    }
    if (g.overlay() == "fbLikeOverlay" || g.overlay() == "twitterFollowOverlay") {
        g.run(300);
        g.tapNamed("quit");
        g.run(500); // zoomed out, and settled
    }
    ASSERT_EQ(g.overlay(), "");
}

} // namespace

TEST(MenuScenes, NewPlayerAcrossThreeStarts) {
    testsupport::TempDir dir;
    const auto day1 = localNoon(2026, 3, 28);
    {
        Game g(startOn(dir.path, day1));
        g.run(500);
        ASSERT_EQ(g.scene(), "dailyRewards");
        EXPECT_EQ(g.db().getTotalCash(), 4100);
        EXPECT_EQ(textOf(g, "boxLabel1"), "Today");
        // Tapping anywhere continues.
        g.tap(400, 300, 30, 30);
        g.run(400);
        EXPECT_EQ(g.scene(), "mainMenu");
        ASSERT_TRUE(g.find("entrance"));
        toOpenMenu(g);
        EXPECT_FALSE(g.find("entrance"));

        // Nothing to continue yet: dimmed and inert.
        EXPECT_FLOAT_EQ(alphaOf(g, "continue"), 0.4f);
        g.tapNamed("continue");
        g.run(500);
        EXPECT_EQ(g.scene(), "mainMenu");
        // A new game with nothing started begins at once, without asking.
        g.tapNamed("newgame");
        EXPECT_EQ(g.overlay(), "");
        g.run(500);
        EXPECT_EQ(g.scene(), "game");
        EXPECT_TRUE(g.db().isGameStarted());
    }
    {
        // The same date again: no reward, no screen, straight to the menu, which can continue.
        Game g(startOn(dir.path, day1 + 3 * 3600));
        g.run(100);
        EXPECT_FALSE(g.find("boxLabel1")); // nothing of the reward screen is drawn
        g.run(800);
        EXPECT_EQ(g.scene(), "mainMenu");
        EXPECT_EQ(g.db().getTotalCash(), 4100);
        toOpenMenu(g);
        EXPECT_FLOAT_EQ(alphaOf(g, "continue"), 1.0f);
        g.tapNamed("continue");
        g.run(500);
        EXPECT_EQ(g.scene(), "game");
        EXPECT_EQ(g.db().getDay(), 1);
        EXPECT_TRUE(showsText(g.engine->stage(), "Day 1"));
    }
    {
        // The next date (across the spring clock change in many zones): streak day 2.
        Game g(startOn(dir.path, localNoon(2026, 3, 29)));
        g.run(500);
        ASSERT_EQ(g.scene(), "dailyRewards");
        EXPECT_EQ(g.db().getTotalCash(), 4100 + 150);
        EXPECT_EQ(textOf(g, "boxLabel1"), "Claimed");
        EXPECT_EQ(textOf(g, "boxLabel2"), "Today");
        // Left alone, it moves on after five seconds.
        g.run(5000);
        g.run(400);
        EXPECT_EQ(g.scene(), "mainMenu");
    }
}

TEST(MenuScenes, ReportStoresTheDayOnceAndLeadsOn) {
    testsupport::TempDir dir;
    auto analytics = std::make_shared<svc::RecordingAnalytics>();
    auto o = startOn(dir.path, localNoon(2026, 5, 1));
    o.boot.analytics = analytics;
    Game g(o);
    toOpenMenu(g);
    g.db().addTotalEarning(500);
    const int adsBefore = g.chartboost->shows; // Android: the menu asks the first service too

    g.engine->scenes().gotoScene("endOfDay", {"crossFade", 400,
                                              nlohmann::json{{"dailyEarning", 1234},
                                                             {"stars", 2},
                                                             {"totalTime", 90},
                                                             {"totalCustomer", 6},
                                                             {"totalCustLost", 1},
                                                             {"dailyWasted", 0},
                                                             {"totalOrdered", 9}}});
    g.run(1600);
    ASSERT_EQ(g.scene(), "endOfDay");
    EXPECT_EQ(g.db().getDay(), 2);
    EXPECT_EQ(textOf(g, "sales"), "G$1,234");
    EXPECT_EQ(textOf(g, "operationtime"), "90s");
    EXPECT_EQ(textOf(g, "chartTitle"), "Day 1");
    EXPECT_EQ(g.chartboost->shows, adsBefore + 1);
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "Finished Day 1"), 1);

    // The receipt and the buttons have slid in where a player can reach them.
    auto receipt = g.centreOf("sales");
    EXPECT_GT(receipt.x, 0);
    EXPECT_LT(receipt.x, 300);
    auto next = g.centreOf("next");
    EXPECT_NEAR(next.x, g.engine->contentWidth() - 50, 1);

    // The chart: pull it out by its tab, switch to the month, and the one day sits at 250/30.
    auto* scene = dynamic_cast<grubbly::EndOfDayScene*>(g.engine->scenes().current());
    ASSERT_TRUE(scene);
    auto tab = g.centreOf("chartTab");
    EXPECT_GT(tab.x, 0); // the retracted panel shows its tab
    g.tap(tab.x, tab.y, 30, 30);
    g.run(300);
    EXPECT_TRUE(scene->chartOut());
    ASSERT_TRUE(scene->chartLine());
    ASSERT_EQ(scene->chartLine()->points.size(), 2u);
    EXPECT_FLOAT_EQ(scene->chartLine()->points[1].x - scene->chartLine()->points[0].x, 50);
    ASSERT_TRUE(g.tapNamed("chartSwitch"));
    EXPECT_EQ(scene->chartWindow(), 30);
    EXPECT_NEAR(scene->chartLine()->points[1].x - scene->chartLine()->points[0].x, 250.0 / 30, 1e-4);

    // A post that fails pays nothing.
    const long long cash = g.db().getTotalCash();
    ASSERT_TRUE(g.tapNamed("fb"));
    EXPECT_EQ(g.db().getTotalCash(), cash);

    // To the store and back, then the back key: the menu, and still one day stored.
    ASSERT_TRUE(g.tapNamed("store"));
    g.run(500);
    EXPECT_EQ(g.scene(), "enhance");
    g.backKey();
    g.run(500);
    EXPECT_EQ(g.scene(), "endOfDay");
    g.backKey();
    g.run(600);
    EXPECT_EQ(g.scene(), "mainMenu");
    EXPECT_EQ(g.db().getDay(), 2);
    EXPECT_EQ(g.db().getTopDaysSales(30).size(), 1u);
    // Back from the report the menu asks for an advert (the report asked for one too).
    EXPECT_EQ(g.chartboost->shows, adsBefore + 2);
}

TEST(MenuScenes, ConfirmedResetStartsTheFirstDayAtOnce) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    for (int i = 0; i < 3; ++i)
        g.db().insertDailySales(300);
    g.db().setGameStarted(true);
    g.db().saveTotalCash(50000);
    toOpenMenu(g);
    const float cx = g.engine->contentWidth() / 2, cy = g.engine->contentHeight() / 2;

    // Closing with the corner keeps everything.
    g.tapNamed("newgame");
    g.run(600); // zoomed in, and settled
    ASSERT_EQ(g.overlay(), "confirmResetOverlay");
    g.tap(cx + 140, cy - 85, 30, 30);
    g.run(500);
    EXPECT_EQ(g.overlay(), "");
    EXPECT_EQ(g.scene(), "mainMenu");
    EXPECT_EQ(g.db().getDay(), 4);

    g.tapNamed("newgame");
    g.run(600); // zoomed in, and settled
    ASSERT_EQ(g.overlay(), "confirmResetOverlay");
    g.tap(cx, cy + 70, 30, 30);
    g.run(700);
    EXPECT_EQ(g.scene(), "game");
    EXPECT_TRUE(g.state->handOver.empty());
    EXPECT_EQ(g.db().getTotalCash(), 4000);
    EXPECT_EQ(g.db().getDay(), 1);
}

TEST(MenuScenes, EntrancePromptOnTheSecondStartPaysTheLikeOnce) {
    testsupport::TempDir dir;
    {
        Game g(startOn(dir.path, localNoon(2026, 5, 1))); // first start: no prompt
        toOpenMenu(g);
        g.run(200);
        EXPECT_EQ(g.overlay(), "");
    }
    Game g(startOn(dir.path, localNoon(2026, 5, 1) + 60));
    g.run(1300);
    ASSERT_EQ(g.scene(), "mainMenu");
    g.tap(240, 160, 30, 30); // 60 ms from the first touch to its end
    g.run(850);
    EXPECT_EQ(g.overlay(), "");
    g.run(100); // the prompt comes 950 ms after the first touch
    ASSERT_EQ(g.overlay(), "fbLikeOverlay");
    const long long cash = g.db().getTotalCash();
    // A click already on its way as the prompt comes up was meant for the menu: it takes nothing.
    g.run(200);
    g.tapNamed("picture");
    EXPECT_EQ(g.db().getTotalCash(), cash);
    EXPECT_FALSE(g.db().isFacebookLiked());
    g.run(250); // zoomed in, and settled
    const int toastsBefore = g.engine->toastLayer().numChildren();
    g.tapNamed("picture");
    EXPECT_EQ(g.db().getTotalCash(), cash + 2000);
    EXPECT_TRUE(g.db().isFacebookLiked());
    g.run(500);
    EXPECT_EQ(g.overlay(), "");
    EXPECT_EQ(g.db().getTotalCash(), cash + 2000);
    // The toast follows a second after the tap, over the menu.
    EXPECT_EQ(g.engine->toastLayer().numChildren(), toastsBefore);
    g.run(500);
    EXPECT_EQ(g.engine->toastLayer().numChildren(), toastsBefore + 1);
}

TEST(MenuScenes, BackKeyOnTheMenuAsksAndYesQuits) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    toOpenMenu(g);
    g.backKey();
    std::shared_ptr<eng::Alert> alert;
    for (const auto& c : g.engine->alertLayer().children())
        if (auto a = std::dynamic_pointer_cast<eng::Alert>(c); a && a->isOpen()) alert = a;
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->buttonLabel(1), "YES");
    EXPECT_FALSE(g.engine->quitRequested());
    auto b = alert->buttonBounds(1);
    g.tap(b.x + b.w / 2, b.y + b.h / 2, 30, 30);
    EXPECT_TRUE(g.engine->quitRequested());
}

// The maker's pages: opened when configured; without a link the player is told so.
TEST(MenuScenes, PageButtonsOpenTheirLinksOrSayTheyAreNotThere) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    toOpenMenu(g);
    auto& links = dynamic_cast<eng::DesktopPlatform&>(g.engine->platform());
    for (const char* button : {"fbPage", "twitterPage"}) {
        g.engine->toastLayer().removeAll();
        ASSERT_TRUE(g.tapNamed(button));
        EXPECT_TRUE(showsText(g.engine->toastLayer(), "This page is not available yet.")) << button;
    }
    EXPECT_TRUE(links.openedLinks().empty());
    g.state->keys.FACEBOOK.PAGE = "https://example.invalid/grubbly";
    g.state->keys.TWITTER.FOLLOW = "https://example.invalid/grubbly-news";
    g.engine->toastLayer().removeAll();
    g.tapNamed("fbPage");
    g.tapNamed("twitterPage");
    EXPECT_EQ(links.openedLinks(), (std::vector<std::string>{"https://example.invalid/grubbly",
                                                             "https://example.invalid/grubbly-news"}));
    EXPECT_EQ(g.engine->toastLayer().numChildren(), 0);
    // A link into the network's app opens nothing where there is no app: its web page instead.
    g.state->keys.FACEBOOK.LIKE = "fb://profile/123456789012345";
    g.tapNamed("fbPage");
    EXPECT_EQ(links.openedLinks().back(), "https://example.invalid/grubbly");
    EXPECT_EQ(g.engine->toastLayer().numChildren(), 0);
}

TEST(MenuScenes, OptionsSwitchesRelabelAndRoundTrip) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    toOpenMenu(g);
    g.tapNamed("options");
    g.run(400);
    ASSERT_EQ(g.scene(), "gameOptions");
    auto label = [&](const char* button) {
        auto* grp = dynamic_cast<eng::Group*>(g.find(button));
        if (!grp) return std::string("<none>");
        for (const auto& c : grp->children())
            if (auto* t = dynamic_cast<eng::Text*>(c.get())) return t->text();
        return std::string("<none>");
    };
    const std::string soundOn = label("sound"), musicOn = label("music");
    g.tapNamed("sound");
    EXPECT_FALSE(g.db().isSoundOn());
    EXPECT_NE(label("sound"), soundOn);
    EXPECT_FLOAT_EQ(g.engine->audio().getVolume(20), 0);
    g.tapNamed("sound");
    EXPECT_TRUE(g.db().isSoundOn());
    EXPECT_EQ(label("sound"), soundOn);
    g.tapNamed("music");
    EXPECT_FALSE(g.db().isMusicOn());
    EXPECT_NE(label("music"), musicOn);
    g.backKey();
    g.run(500);
    EXPECT_EQ(g.scene(), "mainMenu");
}

TEST(MenuScenes, SignInGrantsTheIngredientAndSignOutAsksFirst) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    auto fakes = testsupport::useSocialFakes(g);
    auto& fb = *fakes.network;
    fb.answer("GET", "me", R"({"id":"100001","name":"Pat Player"})");
    fb.answer("GET", "me/friends", R"({"data":[{"id":"200001","name":"Alex Baker"}]})");
    fb.answer("DELETE", "me/permissions", R"({"success":true})");
    toOpenMenu(g);
    ASSERT_TRUE(g.find("signIn"));
    const float cx = g.engine->contentWidth() / 2;
    g.tap(cx - 100 + 60, 25, 30, 30);
    g.run(200);
    EXPECT_TRUE(g.find("signOut"));
    EXPECT_TRUE(g.owns("ingredient_5"));
    EXPECT_TRUE(g.db().isFacebookLogin());
    EXPECT_EQ(g.db().getFriendData("200001")->name.value_or(""), "Alex Baker");

    g.tap(cx - 100 + 60, 25, 30, 30);
    g.run(600);
    ASSERT_EQ(g.overlay(), "confirmLogoutOverlay");
    g.tap(cx, g.engine->contentHeight() / 2 + 70, 30, 30);
    g.run(400);
    EXPECT_EQ(g.overlay(), "");
    EXPECT_TRUE(g.find("signIn"));
    EXPECT_TRUE(g.state->handOver.empty());
    // Forgotten here, and revoked: no token, no flag, no friends.
    EXPECT_EQ(fb.callsOf("revoke").size(), 1u);
    EXPECT_FALSE(g.db().isFacebookLogin());
    EXPECT_TRUE(g.db().isEmpty());
}

// The sign-in (the flag, the friends) and its free ingredient are one change: a save that cannot
// take it leaves the player signed out with nothing given, and says so instead of "Success!".
TEST(MenuScenes, ASignInTheSaveCannotKeepGivesNothing) {
    auto& vfs = testsupport::FaultVfs::get();
    vfs.reset();
    vfs.makeDefault();
    struct Restore {
        ~Restore() { testsupport::FaultVfs::get().restoreDefault(); }
    } restore;
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    auto fakes = testsupport::useSocialFakes(g);
    fakes.network->answer("GET", "me", R"({"id":"100001","name":"Pat Player"})");
    fakes.network->answer("GET", "me/friends", R"({"data":[{"id":"200001","name":"Alex Baker"}]})");
    toOpenMenu(g);
    const float cx = g.engine->contentWidth() / 2;
    vfs.failWrites = true;
    g.tap(cx - 100 + 60, 25, 30, 30);
    g.run(200);
    vfs.failWrites = false;
    EXPECT_TRUE(g.find("signIn"));
    EXPECT_FALSE(g.db().isFacebookLogin());
    EXPECT_TRUE(g.db().isEmpty());
    EXPECT_FALSE(g.owns("ingredient_5"));
    EXPECT_FALSE(g.catalog().find("ingredient_5")->unlocked);
    EXPECT_TRUE(showsText(g.engine->toastLayer(), g.state->i18n(grubbly::dbManager::saveFailedKey)));
    EXPECT_FALSE(showsText(g.engine->toastLayer(), g.state->i18n("success")));

    g.tap(cx - 100 + 60, 25, 30, 30); // room again
    g.run(200);
    EXPECT_TRUE(g.find("signOut"));
    EXPECT_TRUE(g.db().isFacebookLogin());
    EXPECT_TRUE(g.owns("ingredient_5"));
}

// Without a social network (the desktop build) a sign-in fails visibly and grants nothing.
TEST(MenuScenes, SignInWithoutANetworkSaysItFailed) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    toOpenMenu(g);
    const int toastsBefore = g.engine->toastLayer().numChildren();
    const float cx = g.engine->contentWidth() / 2;
    g.tap(cx - 100 + 60, 25, 30, 30);
    g.run(100);
    EXPECT_EQ(g.engine->toastLayer().numChildren(), toastsBefore + 1);
    EXPECT_TRUE(g.find("signIn"));
    for (const auto& r : g.db().getAllItems())
        EXPECT_NE(r.itemId, "ingredient_5");
}

TEST(MenuScenes, PostingHintAfterTheThirdDayOnly) {
    for (int stored : {1, 2}) {
        testsupport::TempDir dir;
        Game g(startOn(dir.path, localNoon(2026, 5, 1)));
        toOpenMenu(g);
        for (int i = 0; i < stored; ++i)
            g.db().insertDailySales(100);
        g.engine->scenes().gotoScene("endOfDay", {"crossFade", 400, nlohmann::json{{"dailyEarning", 10}}});
        g.run(1100);
        EXPECT_FALSE(g.db().isTutorialRan(12));
        g.run(600);
        // Finishing day 3 leaves day 4 current: that is when the hint shows.
        EXPECT_EQ(g.db().isTutorialRan(12), stored == 2) << "days stored before: " << stored;
    }
}

TEST(MenuScenes, NextDayFromTheReportPlaysTheFollowingDay) {
    testsupport::TempDir dir;
    Game g(startOn(dir.path, localNoon(2026, 5, 1)));
    toOpenMenu(g);
    g.tapNamed("newgame");
    g.run(600);
    ASSERT_EQ(g.scene(), "game");
    g.engine->scenes().gotoScene("endOfDay", {"crossFade", 400, nlohmann::json{{"dailyEarning", 40}}});
    g.run(1600);
    ASSERT_EQ(g.scene(), "endOfDay");
    ASSERT_TRUE(g.tapNamed("next"));
    g.run(600);
    EXPECT_EQ(g.scene(), "game");
    EXPECT_EQ(g.db().getDay(), 2);
    EXPECT_EQ(g.db().getTopDaysSales(5).size(), 1u);
    EXPECT_TRUE(showsText(g.engine->stage(), "Day 2"));
}
