// House ads against a real ad server on loopback: the list and its pictures over HTTP, the ads
// drawn by the headless renderer, closed and tapped like a player would.
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/platform/DesktopPlatform.hpp"
#include "services/FakeAds.hpp"
#include "services/HouseAdServices.hpp"
#include "support/Pictures.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr double kFrame = 1000.0 / 60;

// Serves whatever the test puts at a path; anything else is a 404.
class AdServer {
  public:
    AdServer() {
        srv_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Route r;
            {
                std::lock_guard<std::mutex> lock(m_);
                ++hits_[req.path];
                auto it = routes_.find(req.path);
                if (it == routes_.end()) {
                    res.status = 404;
                    res.set_content("no such thing", "text/plain");
                    return;
                }
                r = it->second;
            }
            for (int i = 0; r.hang && i < 300 && !stopping_; ++i)
                std::this_thread::sleep_for(10ms);
            res.status = r.status;
            res.set_content(r.body, r.type);
        });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !srv_.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    ~AdServer() {
        stopping_ = true;
        srv_.stop();
        thread_.join();
    }
    void serve(const std::string& path, std::string body, std::string type = "application/json",
               bool hang = false) {
        std::lock_guard<std::mutex> lock(m_);
        routes_[path] = {200, std::move(body), std::move(type), hang};
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int hits() const {
        std::lock_guard<std::mutex> lock(m_);
        int n = 0;
        for (const auto& [path, count] : hits_)
            n += count;
        return n;
    }
    // A list of the given picture paths, each linking to /landing/<n>.
    std::string list(const std::vector<std::string>& pictures) const {
        nlohmann::json ads = nlohmann::json::array();
        for (size_t i = 0; i < pictures.size(); ++i)
            ads.push_back({{"image", url(pictures[i])}, {"link", url("/landing/" + std::to_string(i))}});
        return nlohmann::json{{"ads", ads}}.dump();
    }

  private:
    struct Route {
        int status = 200;
        std::string body, type;
        bool hang = false;
    };
    httplib::Server srv_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex m_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    int port_ = 0;
};

int channel(std::uint32_t px, int i) {
    return static_cast<int>((px >> (24 - 8 * i)) & 0xFF);
}
bool isColour(std::uint32_t px, int r, int g, int b) {
    return std::abs(channel(px, 0) - r) < 16 && std::abs(channel(px, 1) - g) < 16 &&
           std::abs(channel(px, 2) - b) < 16;
}

struct HouseAdsTest : ::testing::Test {
    AdServer server;
    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessBackend> backend;

    void SetUp() override {
        server.serve("/red.png", testsupport::solidPng(40, 20, 255, 0, 0), "image/png");
        server.serve("/green.jpg", testsupport::solidPng(40, 20, 0, 255, 0),
                     "image/jpeg"); // named wrong on purpose
        start(true);
    }
    void start(bool headless) {
        backend.reset();
        engine.reset();
        eng::LaunchOptions o;
        o.headless = headless;
        o.dataDir = dir.path.string();
        engine = std::make_unique<eng::Engine>(o);
        backend = std::make_unique<eng::HeadlessBackend>(*engine, 480, 320);
        engine->configureScreen(480, 320, 480, 320);
    }
    void TearDown() override {
        backend.reset();
        engine.reset();
    }
    svc::HouseAdOptions options(const std::string& listPath, double readyWithinMs = 8000) {
        svc::HouseAdOptions o;
        o.listUrl = listPath.empty() ? std::string() : server.url(listPath);
        o.showWhenHeadless = true;
        o.readyWithinMs = readyWithinMs;
        return o;
    }
    // Frames of 1 ms until the condition holds, the network answering meanwhile (up to 10 s).
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->step(1);
            std::this_thread::sleep_for(200us);
        }
        return true;
    }
    void frames(double ms) {
        for (double t = 0; t < ms; t += kFrame)
            engine->step(kFrame);
    }
    void tap(float x, float y) {
        engine->injectTouch(eng::TouchPhase::Began, x, y);
        engine->injectTouch(eng::TouchPhase::Ended, x, y);
        engine->step(kFrame);
    }
    std::uint32_t pixel(int x, int y) { return backend->capture().at(x, y); }
    const std::vector<std::string>& links() {
        return dynamic_cast<eng::DesktopPlatform&>(engine->platform()).openedLinks();
    }
};

struct Recorder {
    std::vector<std::string> events;
    bool has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

} // namespace

TEST_F(HouseAdsTest, AnInterstitialCoversEverythingClosesAndTheBannerShowsAndOpensItsLink) {
    server.serve("/ads.json", server.list({"/red.png", "/green.jpg"}));
    // The game underneath, counting the touches that reach it.
    auto game = eng::newRect(&engine->sceneLayer(), 240, 160, 480, 320);
    game->fill = eng::Color::rgb(255, 255, 255);
    int gameTouches = 0;
    game->addTouchListener([&](eng::TouchEvent&) { return ++gameTouches, true; });

    svc::HouseInterstitialService one(*engine, options("/ads.json"));
    Recorder got;
    one.start({"id", "sig", "v1.1.1"}, {[&](const std::string& e) { got.events.push_back(e); }, {}, {}});
    one.showInterstitial();
    EXPECT_TRUE(got.events.empty()); // never from inside the call
    ASSERT_TRUE(pumpUntil([&] { return got.has("didDisplayInterstitial"); }));
    // Over everything, the picture fitted to the screen (40x20 -> 456x228 at the centre).
    EXPECT_TRUE(isColour(pixel(240, 160), 255, 0, 0));
    EXPECT_TRUE(isColour(pixel(20, 60), 255, 0, 0));
    EXPECT_FALSE(isColour(pixel(240, 20), 255, 255, 255)); // the game dimmed behind the veil
    auto view = one.houseAds()->interstitialView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parent(), &engine->adLayer());
    tap(240, 20); // the veil takes it
    tap(462, 50); // where the close button will be: not yet there, so it is the picture's corner
    EXPECT_EQ(gameTouches, 0);
    EXPECT_EQ(got.events, (std::vector<std::string>{"didDisplayInterstitial", "didClickInterstitial"}));
    EXPECT_EQ(links().back(), server.url("/landing/0"));
    EXPECT_FALSE(one.houseAds()->interstitialView()); // a click ends it

    // The next entry, in turn; its close button shows after the delay and closes it.
    got.events.clear();
    one.showInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return got.has("didDisplayInterstitial"); }));
    EXPECT_TRUE(isColour(pixel(240, 160), 0, 255, 0)); // a PNG served as .jpg: the content decides
    frames(1600);
    const size_t linksBefore = links().size();
    tap(462, 50);
    frames(50);
    EXPECT_EQ(got.events, (std::vector<std::string>{"didDisplayInterstitial", "didCloseInterstitial"}));
    EXPECT_EQ(links().size(), linksBefore);
    EXPECT_EQ(engine->adLayer().numChildren(), 0);
    EXPECT_TRUE(isColour(pixel(240, 160), 255, 255, 255));

    // The back key closes one too, and goes no further.
    got.events.clear();
    one.showInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return got.has("didDisplayInterstitial"); }));
    engine->injectKey("back", eng::KeyPhase::Down);
    engine->injectKey("back", eng::KeyPhase::Up);
    frames(50);
    EXPECT_TRUE(got.has("didCloseInterstitial"));
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(gameTouches, 0);

    // The banner: a strip along the bottom 45 points, its tap opens its link, hidden on request.
    svc::HouseBannerService banner(*engine, options("/ads.json"));
    Recorder bannerGot;
    banner.init("admob", "publisher", [&](const svc::BannerEvent& e) { bannerGot.events.push_back(e.type); });
    banner.showBanner("unit", 0, 320 - 45);
    ASSERT_TRUE(pumpUntil([&] { return bannerGot.has("adReceived"); }));
    EXPECT_TRUE(isColour(pixel(240, 300), 255, 0, 0));
    EXPECT_FALSE(isColour(pixel(240, 270), 255, 0, 0));
    EXPECT_FALSE(isColour(pixel(240, 270), 24, 24, 24)); // the game above the strip is untouched
    EXPECT_TRUE(isColour(pixel(20, 300), 24, 24, 24));   // the strip spans the screen
    tap(240, 300);
    frames(50);
    EXPECT_EQ(bannerGot.events, (std::vector<std::string>{"adReceived", "adClicked"}));
    EXPECT_EQ(links().back(), server.url("/landing/0"));
    EXPECT_TRUE(banner.houseAds()->bannerView()); // a banner stays up after a tap
    banner.showBanner("unit", 0, 320 - 45);       // already up: nothing new
    frames(50);
    EXPECT_EQ(bannerGot.events.size(), 2u);
    EXPECT_EQ(gameTouches, 0);
    banner.hideBanner();
    EXPECT_TRUE(isColour(pixel(240, 300), 255, 255, 255));

    // The pictures are in the caches folder, named by their content.
    int pictures = 0;
    for (const auto& f : fs::directory_iterator(fs::path(engine->platform().cachesDir()) / "houseads")) {
        const auto ext = f.path().extension().string();
        EXPECT_TRUE(ext == ".png" || ext == ".jpg") << f.path();
        ++pictures;
    }
    EXPECT_EQ(pictures, 3); // two for the interstitials, one for the banner
}

TEST_F(HouseAdsTest, ACachedInterstitialShowsWithoutAskingTheNetworkAgain) {
    server.serve("/ads.json", server.list({"/red.png", "/green.jpg"}));
    svc::HouseInterstitialService one(*engine, options("/ads.json"));
    Recorder got;
    one.start({}, {[&](const std::string& e) { got.events.push_back(e); }, {}, {}});
    one.cacheInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return got.has("didCacheInterstitial"); }));
    const int hits = server.hits();
    one.showInterstitial();
    frames(50);
    EXPECT_EQ(got.events, (std::vector<std::string>{"didCacheInterstitial", "didDisplayInterstitial"}));
    EXPECT_EQ(server.hits(), hits);
    EXPECT_TRUE(isColour(pixel(240, 160), 255, 0, 0)); // the first entry, cached
    engine->injectKey("back", eng::KeyPhase::Down);
    frames(50);
    // The cache emptied behind the game's back: the next one is fetched again.
    one.cacheInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return got.events.size() == 4; }));
    fs::remove_all(fs::path(engine->platform().cachesDir()) / "houseads");
    one.showInterstitial();
    ASSERT_TRUE(pumpUntil([&] { return got.events.size() == 5; }));
    EXPECT_EQ(got.events.back(), "didDisplayInterstitial");
    EXPECT_GT(server.hits(), hits);
}

TEST_F(HouseAdsTest, EveryFailureReportsNothingToShowAtOnce) {
    server.serve("/empty.json", R"({"ads": []})");
    server.serve("/text.json", "<html>holiday sale</html>", "text/html");
    server.serve("/nopicture.json", server.list({"/gone.png"}));
    server.serve("/notimage.json", server.list({"/page.png"}));
    server.serve("/page.png", "<html>not a picture</html>", "image/png");
    server.serve("/huge.json", server.list({"/huge.png"}));
    server.serve("/huge.png", testsupport::pngHeaderOnly(20000, 20000), "image/png");
    server.serve("/heavy.json", server.list({"/heavy.png"}));
    server.serve("/heavy.png", std::string(5u << 20, 'x'), "image/png");
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"no address", ""},
        {"not a web address", "file:///etc/passwd"},
        {"unreachable", "http://127.0.0.1:1/ads.json"},
        {"list 404", server.url("/missing.json")},
        {"empty list", server.url("/empty.json")},
        {"not JSON", server.url("/text.json")},
        {"picture 404", server.url("/nopicture.json")},
        {"not an image", server.url("/notimage.json")},
        {"too large (pixels)", server.url("/huge.json")},
        {"too large (bytes)", server.url("/heavy.json")},
    };
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        svc::HouseAdOptions o = options("");
        o.listUrl = c.url;
        const int hitsBefore = server.hits();
        Recorder one, two, banner;
        svc::HouseInterstitialService first(*engine, o);
        first.start({}, {[&](const std::string& e) { one.events.push_back(e); }, {}, {}});
        svc::HouseFullscreenAdService second(*engine, o);
        svc::HouseBannerService strip(*engine, o);
        strip.init("admob", "", [&](const svc::BannerEvent& e) { banner.events.push_back(e.type); });
        first.showInterstitial();
        second.showFullscreen([&](const svc::FullscreenAdEvent& e) { two.events.push_back(e.type); });
        strip.showBanner("unit", 0, 275);
        ASSERT_TRUE(pumpUntil([&] {
            return !one.events.empty() && !two.events.empty() && !banner.events.empty();
        })) << c.name;
        frames(50);
        EXPECT_EQ(one.events, std::vector<std::string>{"didFailToLoadInterstitial"}) << c.name;
        EXPECT_EQ(two.events, std::vector<std::string>{"adNotReceived"}) << c.name;
        EXPECT_EQ(banner.events, std::vector<std::string>{"adNotReceived"}) << c.name;
        EXPECT_EQ(engine->adLayer().numChildren(), 0) << c.name;
        if (c.url.empty() || c.url.rfind("file:", 0) == 0) {
            EXPECT_EQ(server.hits(), hitsBefore) << c.name;
        }
    }
    // Nothing refused is kept, and no address is written to the log.
    const fs::path cached = fs::path(engine->platform().cachesDir()) / "houseads";
    if (fs::exists(cached)) {
        EXPECT_TRUE(fs::is_empty(cached));
    }
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("passwd"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.contains("not a PNG or JPEG"));
    EXPECT_TRUE(log.contains("20000x20000"));
}

TEST_F(HouseAdsTest, NothingHeadlessUnlessAskedNothingLateAndNothingAfterTheEngineHasGone) {
    server.serve("/ads.json", server.list({"/red.png"}));
    server.serve("/slow.json", server.list({"/red.png"}), "application/json", /*hang=*/true);

    // Headless and not asked for: nothing shown, nothing asked of the network.
    {
        svc::HouseAdOptions o = options("/ads.json");
        o.showWhenHeadless = false;
        svc::HouseFullscreenAdService two(*engine, o);
        Recorder got;
        two.showFullscreen([&](const svc::FullscreenAdEvent& e) { got.events.push_back(e.type); });
        frames(50);
        EXPECT_EQ(got.events, std::vector<std::string>{"adNotReceived"});
        EXPECT_EQ(server.hits(), 0);
    }
    // A windowed run shows them without being asked.
    start(false);
    {
        svc::HouseAdOptions o = options("/ads.json");
        o.showWhenHeadless = false;
        svc::HouseFullscreenAdService two(*engine, o);
        Recorder got;
        two.showFullscreen([&](const svc::FullscreenAdEvent& e) { got.events.push_back(e.type); });
        ASSERT_TRUE(pumpUntil([&] { return got.has("adDisplayed"); }));
        // A second request while one is up gets nothing; the first goes on.
        Recorder second;
        two.showFullscreen([&](const svc::FullscreenAdEvent& e) { second.events.push_back(e.type); });
        frames(50);
        EXPECT_EQ(second.events, std::vector<std::string>{"adNotReceived"});
        EXPECT_TRUE(two.houseAds()->interstitialView());
    } // the service goes: its ad goes with it
    EXPECT_EQ(engine->adLayer().numChildren(), 0);

    // A server too slow: the request gives up in time, and the ad never turns up later.
    {
        svc::HouseInterstitialService one(*engine, options("/slow.json", 300));
        Recorder got;
        one.start({}, {[&](const std::string& e) { got.events.push_back(e); }, {}, {}});
        one.showInterstitial();
        ASSERT_TRUE(pumpUntil([&] { return !got.events.empty(); }));
        EXPECT_EQ(got.events, std::vector<std::string>{"didFailToLoadInterstitial"});
        EXPECT_LT(engine->clock().now(), 5000); // gave up by the frame clock, not the transfer's timeout
        frames(200);
        EXPECT_EQ(engine->adLayer().numChildren(), 0);
    }
    // A banner hidden while still loading never appears.
    {
        svc::HouseBannerService banner(*engine, options("/ads.json"));
        Recorder got;
        banner.init("admob", "", [&](const svc::BannerEvent& e) { got.events.push_back(e.type); });
        banner.showBanner("unit", 0, 275);
        banner.hideBanner();
        for (int i = 0; i < 200; ++i) {
            engine->step(1);
            std::this_thread::sleep_for(500us);
        }
        EXPECT_TRUE(got.events.empty());
        EXPECT_EQ(engine->adLayer().numChildren(), 0);
    }
    // The delegate may refuse: the request ends as nothing to show, before the network.
    {
        svc::HouseInterstitialService one(*engine, options("/ads.json"));
        Recorder got;
        one.start({}, {[&](const std::string& e) { got.events.push_back(e); }, [] { return false; }, {}});
        const int hits = server.hits();
        one.showInterstitial();
        frames(50);
        EXPECT_EQ(got.events, std::vector<std::string>{"didFailToLoadInterstitial"});
        EXPECT_EQ(server.hits(), hits);
    }
    // An ad on screen when the engine goes: the service outlives it quietly.
    auto two = std::make_unique<svc::HouseFullscreenAdService>(*engine, options("/ads.json"));
    Recorder got;
    two->showFullscreen([&](const svc::FullscreenAdEvent& e) { got.events.push_back(e.type); });
    ASSERT_TRUE(pumpUntil([&] { return got.has("adDisplayed"); }));
    backend.reset();
    engine.reset();
    two->showFullscreen([&](const svc::FullscreenAdEvent& e) { got.events.push_back(e.type); });
    two.reset();
}

TEST(ScriptedAds, EachRequestGetsItsScriptedOutcomeOnTheNextFrame) {
    testsupport::TempDir dir;
    eng::LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.path.string();
    eng::Engine engine(o);
    svc::ScriptedInterstitialService one(&engine);
    svc::ScriptedFullscreenAdService two(&engine);
    svc::ScriptedBannerService banner(&engine);
    std::vector<std::string> got;
    one.start({}, {[&](const std::string& e) { got.push_back("1:" + e); }, {}, {}});
    banner.init("admob", "pub", [&](const svc::BannerEvent& e) { got.push_back("b:" + e.type); });
    one.script = {svc::ScriptedInterstitialService::closes()};
    one.showInterstitial();
    one.showInterstitial(); // unscripted: fails
    two.showFullscreen([&](const svc::FullscreenAdEvent& e) { got.push_back("2:" + e.type); });
    banner.showBanner("unit", 0, 275);
    EXPECT_TRUE(got.empty());
    engine.step(16);
    EXPECT_EQ(got,
              (std::vector<std::string>{"1:didDisplayInterstitial", "1:didCloseInterstitial",
                                        "1:didFailToLoadInterstitial", "2:adNotReceived", "b:adReceived"}));
    EXPECT_TRUE(banner.visible);
    banner.hideBanner();
    banner.script = {"adNotReceived"};
    banner.showBanner("unit", 0, 275);
    banner.hideBanner(); // hidden while loading: no answer
    engine.step(16);
    EXPECT_EQ(got.size(), 5u);
    EXPECT_FALSE(banner.visible);
    EXPECT_EQ(one.shows, 2);
    EXPECT_EQ(two.requests, 1);
    EXPECT_EQ(banner.requests.size(), 2u);
}
