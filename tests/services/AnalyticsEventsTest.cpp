// The game's analytics events through its own start-up, against a loopback collector: a session
// played through the screens arrives in order, a queue left without the network goes once it is
// back, and a debug build sends nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "LoopbackRecorder.hpp"
#include "support/GameHarness.hpp"
#include "support/SocialFakes.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::Game;

namespace {

void writeKeys(const fs::path& dir, const std::string& collector) {
    std::ofstream(dir / "keys.json", std::ios::trunc)
        << json{{"ANALYTICS_URL", collector}, {"FLURRY", {{"Android", "ANDROIDKEY0000000001"}}}}.dump();
}

testsupport::GameOptions startOn(const fs::path& dir, int n) {
    testsupport::GameOptions o;
    o.dataDir = dir;
    o.now = testsupport::localNoon(2026, 5, 1) + n * 600;
    o.platform = "Android";
    o.boot.ratingDialog = std::make_shared<svc::ScriptedRatingDialog>();
    return o;
}

// Past the reward screen and the entrance to the menu, closing a like or follow prompt.
void openMenu(Game& g) {
    g.run(500);
    if (g.scene() == "dailyRewards" && g.find("boxLabel1")) g.tap(240, 160, 30, 30);
    g.run(800);
    ASSERT_EQ(g.scene(), "mainMenu");
    if (g.find("entrance")) {
        g.tap(240, 160, 30, 30);
        g.run(1400);
    }
    if (!g.overlay().empty()) {
        g.run(300);
        g.tapNamed("quit");
        g.run(500); // zoomed out, and settled
    }
    ASSERT_EQ(g.overlay(), "");
}

void toReport(Game& g, long long earning) {
    g.go("endOfDay", nlohmann::json{{"dailyEarning", earning}}, 1600);
    ASSERT_EQ(g.scene(), "endOfDay");
}

// Every event name the collector has received, in the order received.
std::vector<std::string> received(const testsupport::LoopbackRecorder& c) {
    std::vector<std::string> names;
    for (const auto& r : c.requests()) {
        const json body = json::parse(r.body, nullptr, false);
        if (body.is_object() && body.contains("events"))
            for (const auto& e : body["events"])
                names.push_back(e.value("name", "?"));
    }
    return names;
}

fs::path queueFile(const fs::path& dir) {
    return dir / "Caches" / "analytics-queue.json";
}

} // namespace

// One session through every screen on which the game logs something; the collector gets each
// event once, in the order the player caused them.
TEST(GameEvents, ALocalCollectorReceivesTheSessionsEventsInOrder) {
    testsupport::LoopbackRecorder collector;
    testsupport::TempDir dir;
    writeKeys(dir.path, collector.url("/collect"));
    Game g(startOn(dir.path, 0));
    auto social = testsupport::useSocialFakes(g); // before the menu is built
    social.network->answer("GET", "me", R"({"id":"100001","name":"Pat Player"})");
    social.network->answer("GET", "me/friends", R"({"data":[]})");
    social.network->answer("DELETE", "me/permissions", R"({"success":true})");
    social.network->answer("POST", "me/feed", R"({"id":"1_2"})");
    openMenu(g);
    const float cx = g.engine->contentWidth() / 2, cy = g.engine->contentHeight() / 2;

    ASSERT_TRUE(g.tapNamed("fbPage"));
    ASSERT_TRUE(g.tapNamed("twitterPage"));
    g.tap(cx - 100 + 60, 25, 30, 30); // sign in
    g.run(200);
    ASSERT_TRUE(g.find("signOut"));
    g.tap(cx - 100 + 60, 25, 30, 30); // sign out, confirmed
    g.run(600);                       // the question zoomed in, and settled
    g.tap(cx, cy + 70, 30, 30);
    g.run(600);
    ASSERT_TRUE(g.tapNamed("tutorials"));
    g.run(600);
    g.backKey(600);
    ASSERT_EQ(g.scene(), "mainMenu");

    g.db().setGameStarted(true);
    ASSERT_TRUE(g.tapNamed("newgame")); // a new game, confirmed: the first day starts
    g.run(600);
    g.tap(cx, cy + 70, 30, 30);
    g.run(700);
    ASSERT_EQ(g.scene(), "game");
    auto& day = g.day();
    ASSERT_TRUE(g.runUntil([&] { return day.tutorial.tutMask != nullptr; }, 5000));
    for (const auto& c : day.tutorial.tutMask->children()) // the first hint's SKIP ALL
        if (auto* img = dynamic_cast<eng::Image*>(c.get());
            img && img->path == "media/tutorials/button.png") {
            g.tap(Game::centreOf(*img));
            break;
        }

    toReport(g, 40);
    for (const char* network : {"fb", "tweet"}) { // each opens the post box; its button posts
        ASSERT_TRUE(g.tapNamed(network));
        ASSERT_TRUE(g.runUntil([&] { return g.find("postButton") != nullptr; }, 4000)) << network;
        ASSERT_TRUE(g.tapNamed("postButton"));
        g.run(1000);
    }
    ASSERT_TRUE(g.tapNamed("store"));
    g.run(500);
    g.backKey(1600); // the store goes back to the report, whose buttons slide in again
    ASSERT_EQ(g.scene(), "endOfDay");
    ASSERT_TRUE(g.tapNamed("next"));
    g.run(600);
    toReport(g, 50);
    g.backKey(600);
    ASSERT_EQ(g.scene(), "mainMenu");
    g.go("game", nullptr, 400);
    toReport(g, 60);
    ASSERT_TRUE(g.tapNamed("menu"));

    const std::vector<std::string> expected = {"Tap Main Menu Facebook Like",
                                               "Tap Main Menu Twitter Like",
                                               "Facebook Login from MainMenu",
                                               "Logout Facebook From Main Menu",
                                               "Tap MainMenu Tutorial",
                                               "Reset Game",
                                               "Skip Tutorial",
                                               "Finished Day 1",
                                               "Tap Facebook Like in EndOfDay",
                                               "Post Status to Facebook",
                                               "Tap Twitter Like in EndOfDay",
                                               "Post Status to Twitter",
                                               "Go To Enhance from EndOfDay",
                                               "Start Next Day from EndOfDay",
                                               "Finished Day 2",
                                               "Go to MainMenu from EndOfDay using Android Back Button",
                                               "Finished Day 3",
                                               "Go to MainMenu from EndOfDay using button"};
    g.engine->injectSystem(eng::SystemEventType::Suspend); // what is left goes at once
    ASSERT_TRUE(g.runUntil([&] { return received(collector).size() >= expected.size(); }, 20000));
    g.run(20000);
    EXPECT_EQ(received(collector), expected);
    std::set<std::string> ids;
    for (const auto& r : collector.requests()) {
        EXPECT_EQ(r.path, "/collect");
        const json body = json::parse(r.body);
        EXPECT_EQ(body["key"], "ANDROIDKEY0000000001");
        EXPECT_EQ(body["platform"], "Android");
        for (const auto& e : body["events"])
            ids.insert(e["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), expected.size());
}

TEST(GameEvents, ABatchLeftWithoutTheNetworkGoesOnceWhenItIsBack) {
    testsupport::LoopbackRecorder collector;
    testsupport::TempDir dir;
    writeKeys(dir.path, testsupport::deadUrl("/collect"));
    {
        Game g(startOn(dir.path, 0));
        openMenu(g);
        ASSERT_TRUE(g.tapNamed("tutorials"));
        g.run(8000); // sent, and failed
    }
    {
        Game g(startOn(dir.path, 1)); // a later start, still without the network
        openMenu(g);
        ASSERT_TRUE(g.tapNamed("fbPage"));
        g.run(8000);
        const json queue = json::parse(std::ifstream(queueFile(dir.path)), nullptr, false);
        ASSERT_TRUE(queue.is_object());
        EXPECT_EQ(queue["events"].size(), 2u);
    }
    writeKeys(dir.path, collector.url("/collect")); // the network is back
    const std::vector<std::string> kept = {"Tap MainMenu Tutorial", "Tap Main Menu Facebook Like"};
    for (int n = 2; n <= 3; ++n) {
        Game g(startOn(dir.path, n));
        g.run(70000); // longer than any retry wait
        EXPECT_EQ(received(collector), kept) << "start " << n;
    }
    EXPECT_EQ(collector.requests().size(), 1u);
    EXPECT_TRUE(json::parse(std::ifstream(queueFile(dir.path)))["events"].empty());
}

TEST(GameEvents, ADebugBuildSendsAndKeepsNothing) {
    testsupport::LoopbackRecorder collector;
    testsupport::TempDir dir;
    writeKeys(dir.path, collector.url("/collect"));
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "the name does not even reach the service" : "the game's own sink");
        auto o = startOn(dir.path, recording ? 1 : 0);
        o.boot.debugBuild = true;
        auto recorder = std::make_shared<svc::RecordingAnalytics>();
        if (recording) o.boot.analytics = recorder;
        Game g(o);
        openMenu(g);
        ASSERT_TRUE(g.tapNamed("tutorials"));
        g.run(600);
        g.engine->injectSystem(eng::SystemEventType::Suspend);
        g.run(20000);
        EXPECT_TRUE(recorder->events.empty());
    }
    EXPECT_TRUE(collector.requests().empty());
    EXPECT_FALSE(fs::exists(queueFile(dir.path)));
}
