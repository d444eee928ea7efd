// Advertising through the game: where it asks, which service is tried, what follows each outcome,
// and that nothing is asked for once ads are removed or while the coin shop is on. Against the
// scripted services, and once against house ads served on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/DesktopPlatform.hpp"
#include "fakes/LoopbackHttp.hpp"
#include "game/SessionState.hpp"
#include "game/config/keys.hpp"
#include "services/HouseAdServices.hpp"
#include "support/GameHarness.hpp"
#include "support/Pictures.hpp"

using namespace grubbly;
using testsupport::Game;
using Events = std::vector<std::string>;

namespace {

testsupport::GameOptions on(const std::string& platform) {
    testsupport::GameOptions o;
    o.platform = platform;
    o.now = 1767000000;
    o.settleMs = 1000;
    return o;
}

struct Ads : Game {
    explicit Ads(testsupport::GameOptions o = on("Android")) : Game(std::move(o)) {
        for (int i = 1; i <= 12; ++i)
            db().setTutorialRan(i);
        state->entranceShown = true; // the doors are not what these tests are about
    }
    // A day, then home from its pause menu: the menu is entered from "game".
    void menuFromADay() {
        startDay();
        run(1000);
        backKey(600); // the pause menu down, and settled
        const float W = engine->contentWidth(), H = engine->contentHeight();
        tap(W / 2 - 65, H / 2, 16, 600); // home
        ASSERT_EQ(scene(), "mainMenu");
    }
    void resumeFromPause() {
        tap(engine->contentWidth() / 2 + 65, engine->contentHeight() / 2, 16, 400);
        ASSERT_EQ(overlay(), "");
    }
    // Every request any service has had.
    int asked() const {
        return chartboost->shows + revmob->requests + static_cast<int>(banner->requests.size());
    }
};

} // namespace

// On the menu the banner follows the interstitial whatever became of it; it sits in the bottom
// 45 points of the visible screen and goes when the menu is left.
TEST(Advertising, MenuBannerFollowsAnyInterstitialOutcome) {
    for (const auto& outcome :
         {svc::ScriptedInterstitialService::fails(), svc::ScriptedInterstitialService::closes(),
          svc::ScriptedInterstitialService::dismisses(), svc::ScriptedInterstitialService::clicks()}) {
        SCOPED_TRACE(outcome.back());
        Ads g; // Android: the menu asks "chartboost"
        g.chartboost->script = {outcome};
        g.menuFromADay();
        g.run(100);
        EXPECT_EQ(g.chartboost->shows, 1);
        EXPECT_EQ(g.revmob->requests, 0);
        ASSERT_EQ(g.banner->requests.size(), 1u);
        EXPECT_TRUE(g.banner->visible);
        EXPECT_FLOAT_EQ(g.banner->requests[0].x, g.engine->screenOriginX());
        EXPECT_FLOAT_EQ(g.banner->requests[0].y,
                        g.engine->screenOriginY() + g.engine->actualContentHeight() - 45);
        g.go("enhance");
        EXPECT_FALSE(g.banner->visible);
    }
}

// The network lists: a single service always runs the completion; a pair tries its second
// service only when the first had nothing, and completes only when neither had anything.
TEST(Advertising, NetworkListsAndTheirCompletions) {
    using One = svc::ScriptedInterstitialService;
    using Two = svc::ScriptedFullscreenAdService;
    struct Case {
        const char* networks;
        std::deque<Events> one, two;
        int oneAsked, twoAsked;
        bool completed;
    } cases[] = {
        {"chartboost", {One::fails()}, {}, 1, 0, true},
        {"chartboost", {One::closes()}, {}, 1, 0, true},
        {"chartboost", {One::clicks()}, {}, 1, 0, true},
        {"revmob", {}, {Two::notReceived()}, 0, 1, true},
        {"revmob", {}, {Two::closes()}, 0, 1, true},
        {"revmob", {}, {Two::clicks()}, 0, 1, true},
        {"chartboost#revmob", {One::closes()}, {}, 1, 0, false},
        {"chartboost#revmob", {One::dismisses()}, {}, 1, 0, false},
        {"chartboost#revmob", {One::fails()}, {Two::closes()}, 1, 1, false},
        {"chartboost#revmob", {One::fails()}, {Two::notReceived()}, 1, 1, true},
        {"revmob#chartboost", {}, {Two::clicks()}, 0, 1, false},
        {"revmob#chartboost", {One::closes()}, {Two::notReceived()}, 1, 1, false},
        {"revmob#chartboost", {One::fails()}, {Two::notReceived()}, 1, 1, true},
        {"admob", {}, {}, 0, 0, false},
    };
    Ads g;
    g.go("mainMenu");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.networks) + " then " + (c.one.empty() ? "-" : c.one.front().back()) +
                     " / " + (c.two.empty() ? "-" : c.two.front().back()));
        g.chartboost->script = c.one;
        g.revmob->script = c.two;
        const int one = g.chartboost->shows, two = g.revmob->requests;
        int completions = 0;
        g.state->ads().showFullscreenAd(c.networks, [&] { ++completions; });
        EXPECT_EQ(completions, 0); // never from inside the request
        g.run(100);
        EXPECT_EQ(g.chartboost->shows - one, c.oneAsked);
        EXPECT_EQ(g.revmob->requests - two, c.twoAsked);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
    }
}

// The banner only on the menu: over a day's pause menu or on any other scene nothing is asked.
TEST(Advertising, TheBannerShowsOnlyOnTheMenu) {
    Ads g;
    g.go("mainMenu");
    g.state->ads().showMediumAds();
    g.run(50);
    EXPECT_EQ(g.banner->requests.size(), 1u);
    g.startDay();
    EXPECT_FALSE(g.banner->visible);
    g.run(1000);
    g.backKey(600); // the pause menu asks for the banner (down, and settled)
    ASSERT_EQ(g.overlay(), "gamePause");
    g.resumeFromPause();
    g.go("enhance");
    g.state->ads().showMediumAds();
    g.run(50);
    EXPECT_EQ(g.banner->requests.size(), 1u);
    EXPECT_FALSE(g.banner->visible);
}

// Once a coin pack is bought no scene asks for anything again: not the menu entered from a day or
// the report, not the report, not the day coming back from the background, not the pause menu.
TEST(Advertising, NothingIsAskedForAfterACoinPurchase) {
    Ads g;
    g.go("inAppPurchase", nullptr, 400);
    g.store->report(svc::TransactionState::Purchased,
                    g.state->purchaseHelper->productIdentifier(coinPacks(g.state->keys.PACKAGEID).back()));
    g.run(100);
    ASSERT_TRUE(g.db().isAdRemoved());
    g.go("mainMenu");
    const int before = g.asked();
    g.chartboost->script = {svc::ScriptedInterstitialService::closes()};
    g.menuFromADay();
    g.startDay();
    g.run(1000);
    g.engine->injectSystem(eng::SystemEventType::Suspend);
    g.engine->injectSystem(eng::SystemEventType::Resume);
    g.run(600); // down, and settled
    ASSERT_EQ(g.overlay(), "gamePause");
    g.resumeFromPause();
    g.go("endOfDay", nlohmann::json{{"dailyEarning", 10}, {"stars", 1}}, 1600);
    g.backKey(600);
    ASSERT_EQ(g.scene(), "mainMenu");
    g.state->ads().showFullscreenAdWithBanner("chartboost#revmob");
    g.run(100);
    EXPECT_EQ(g.asked(), before);
    EXPECT_FALSE(g.banner->visible);
}

// The coin shop never shows an ad: nothing is asked while it is on, and an interstitial asked for
// just before it came on is refused when it would appear (the banner that would follow too).
TEST(Advertising, TheCoinShopNeverShowsAnAd) {
    Ads g;
    g.go("mainMenu");
    g.chartboost->script = {svc::ScriptedInterstitialService::closes()};
    g.state->ads().showFullscreenAdWithBanner("chartboost");
    g.engine->scenes().gotoScene("inAppPurchase", {"slideLeft", 300});
    g.run(400);
    ASSERT_EQ(g.scene(), "inAppPurchase");
    EXPECT_EQ(g.chartboost->shows, 1);
    EXPECT_EQ(g.chartboost->refused, 1);
    EXPECT_EQ(g.chartboost->displayed, 0);
    g.state->ads().showFullscreenAd("revmob#chartboost", [] {});
    g.state->ads().showMediumAds();
    g.run(100);
    EXPECT_EQ(g.chartboost->shows, 1);
    EXPECT_EQ(g.revmob->requests, 0);
    EXPECT_TRUE(g.banner->requests.empty());
}

// Start-up sets the three services going with the keys of the platform, before any scene asks;
// on a later start with ads removed nothing is even cached.
TEST(Advertising, StartUpSetsTheServicesGoing) {
    for (const char* platform : {"iPhone OS", "Android"}) {
        SCOPED_TRACE(platform);
        testsupport::TempDir dir;
        std::ofstream(dir.path / "keys.json") << R"({
            "ADMOB": {"iPhone OS": {"PUBLISHERID": "pub-ios", "PUBLISHERID_BANNER": "banner-ios"},
                      "Android": {"PUBLISHERID": "pub-android", "PUBLISHERID_BANNER": "banner-android"}},
            "CHARTBOOST": {"iPhone OS": {"APPID": "cb-ios", "APPSIGNATURE": "sig-ios"},
                           "Android": {"APPID": "cb-android", "APPSIGNATURE": "sig-android"}},
            "REVMOB": {"iPhone OS": "0123456789abcdef01234567", "Android": ""}})";
        const bool ios = std::string(platform) == "iPhone OS";
        auto o = on(platform);
        o.dataDir = dir.path;
        {
            Ads g(o);
            EXPECT_EQ(g.chartboost->starts, 1);
            EXPECT_EQ(g.chartboost->config.appId, ios ? "cb-ios" : "cb-android");
            EXPECT_EQ(g.chartboost->config.appSignature, ios ? "sig-ios" : "sig-android");
            EXPECT_EQ(g.chartboost->config.appVersion, g.state->keys.VERSION);
            EXPECT_EQ(g.chartboost->orientation, "landscape");
            EXPECT_EQ(g.chartboost->caches, 1);
            EXPECT_EQ(g.banner->provider, "admob");
            EXPECT_EQ(g.banner->appId, ios ? "pub-ios" : "pub-android");
            EXPECT_TRUE(g.banner->interstitialLoads.empty()); // only the Japanese edition's
            EXPECT_EQ(g.revmob->sessions, 1);
            EXPECT_EQ(g.revmob->appId, ios ? "0123456789abcdef01234567" : "");
            g.go("mainMenu");
            g.state->ads().showMediumAds();
            g.run(50);
            ASSERT_EQ(g.banner->requests.size(), 1u);
            EXPECT_EQ(g.banner->requests[0].adUnitId, ios ? "banner-ios" : "banner-android");
            g.db().setAdRemoved();
        }
        Ads again(o);
        EXPECT_EQ(again.chartboost->starts, 1);
        EXPECT_EQ(again.chartboost->caches, 0);
    }
}

namespace {

// House ads on loopback: one list for all three services, a picture for each kind.
struct AdServer {
    fakes::LoopbackHttp http;
    std::atomic<int> hits{0};
    AdServer() {
        http.server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            if (req.path == "/ads.json") {
                const std::string base = http.url();
                res.set_content(
                    nlohmann::json{{"ads", {{{"image", base + "/ad.png"}, {"link", base + "/landing"}}}}}
                        .dump(),
                    "application/json");
            } else if (req.path == "/ad.png") {
                res.set_content(testsupport::solidPng(96, 64, 250, 40, 200), "image/png");
            } else {
                res.status = 404;
            }
        });
        http.listen();
    }
};

} // namespace

// The desktop's own ads through the game, as a tester sets them up: a keys file pointing the three
// house-ad addresses at a local server. Entering the menu from a day shows an interstitial over
// everything; once it is closed the banner follows, on the menu only. After a coin purchase
// nothing more is fetched.
TEST(Advertising, HouseAdsFromALocalServerThroughTheGame) {
    AdServer server;
    testsupport::TempDir dir;
    const std::string list = server.http.url() + "/ads.json";
    std::ofstream(dir.path / "keys.json") << nlohmann::json{
        {"CHARTBOOST", {{"HOUSE_URL", list}}},
        {"REVMOB", {{"HOUSE_URL", list}}},
        {"ADMOB", {{"HOUSE_URL", list}}}}.dump();
    auto o = on("iPhone OS"); // the menu asks the second service
    o.dataDir = dir.path;
    o.services = [&](eng::Engine& e, grubbly::BootOptions& s) {
        const Keys keys = loadKeys("iPhone OS", dir.path);
        s.ads = svc::makeHouseAdServices(
            e, {keys.CHARTBOOST_HOUSE_URL, keys.REVMOB_HOUSE_URL, keys.ADMOB_HOUSE_URL},
            /*showWhenHeadless=*/true);
    };
    Ads g(o);
    auto& adLayer = g.engine->adLayer();
    auto waitFor = [&](const std::string& name) {
        return g.runUntil([&] { return g.find(name) != nullptr; }, 5000);
    };
    g.menuFromADay();
    ASSERT_TRUE(waitFor("houseInterstitial"));
    EXPECT_EQ(g.find("houseBanner"), nullptr); // the banner waits for the interstitial's end
    // It takes every touch: the menu's options button, under the veil beside the picture, does
    // nothing.
    g.tap(12, 32, 16, 300);
    EXPECT_EQ(g.scene(), "mainMenu");
    ASSERT_TRUE(waitFor("houseInterstitialClose")); // after its short delay
    ASSERT_TRUE(g.tapNamed("houseInterstitialClose", 16, 50));
    EXPECT_EQ(g.find("houseInterstitial"), nullptr);
    ASSERT_TRUE(waitFor("houseBanner"));
    const eng::Rect2 strip = g.find("houseBanner")->contentBounds();
    EXPECT_NEAR(strip.y + strip.h, g.engine->screenOriginY() + g.engine->actualContentHeight(), 0.5);
    EXPECT_NEAR(strip.h, 45, 0.5);
    EXPECT_TRUE(dynamic_cast<eng::DesktopPlatform&>(g.engine->platform()).openedLinks().empty());

    // Off the menu the banner goes and does not come back on the store.
    g.tap(g.engine->contentWidth() * 0.97f - 135.f / 2, 116, 16, 500);
    ASSERT_EQ(g.scene(), "enhance");
    EXPECT_EQ(g.find("houseBanner"), nullptr);
    EXPECT_EQ(adLayer.numChildren(), 0);

    // A coin pack bought: nothing is fetched again, in any scene.
    g.go("inAppPurchase", nullptr, 400);
    g.store->report(svc::TransactionState::Purchased,
                    g.state->purchaseHelper->productIdentifier(coinPacks(g.state->keys.PACKAGEID)[0]));
    g.run(100);
    ASSERT_TRUE(g.db().isAdRemoved());
    const int hits = server.hits;
    g.menuFromADay();
    g.go("endOfDay", nlohmann::json{{"dailyEarning", 10}, {"stars", 1}}, 1600);
    g.backKey(600);
    g.run(2000);
    EXPECT_EQ(server.hits, hits);
    EXPECT_EQ(adLayer.numChildren(), 0);
}
