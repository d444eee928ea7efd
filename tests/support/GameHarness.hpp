#pragma once
// The whole game on the headless engine, as every game, menu and store test drives it: booted
// as at a real start on its own (or a given) data folder, moved on by virtual time in frame steps
// and touched at content positions, as a player would.
//
// Teardown, in this order: the renderer (when drawing), the engine (its scenes use the session
// while they shut down),
// then the session (the save closes), then the data folder it made. The members are declared in
// the reverse order so that plain destruction does exactly this.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/backends/Backend.hpp"
#include "engine/platform/Platform.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/helpers/motion.hpp"
#include "game/scenes/game.hpp"
#include "services/FakeAds.hpp"
#include "services/FakePurchases.hpp"
#include "support/TestSupport.hpp"

namespace testsupport {

inline constexpr double kFrame = 1000.0 / 60;

// Local noon of a calendar date, as epoch seconds.
inline std::int64_t localNoon(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

struct GameOptions {
    int pixelWidth = 960, pixelHeight = 640;
    std::string model;                  // empty: the desktop's
    std::string platform = "iPhone OS"; // "Android": no game-centre sign-in
    std::string locale;                 // the device's, e.g. "ja_JP" (Android follows it)
    std::uint64_t seed = 7;
    std::optional<std::int64_t> now;              // the local clock at start
    std::optional<std::filesystem::path> dataDir; // one that outlives the game (restarts)
    double settleMs = 0;       // time run after start-up (the first screen fades in over 400 ms)
    grubbly::BootOptions boot; // fakes for the desktop's parts (reminders, rating alert, analytics)
    // Fills in start-up's parts once the engine exists (the scripted ads and store below are
    // already in the options it gets).
    std::function<void(eng::Engine&, grubbly::BootOptions&)> services;
    // Draw with the headless renderer: texts are measured by the real fonts, and shot() works.
    bool draw = false;
};

// A device at its pixel size, run past the first screen's fade (where the day tests start).
inline GameOptions onDevice(int pixelWidth = 480, int pixelHeight = 320, std::string model = "iPhone4,1") {
    GameOptions o;
    o.pixelWidth = pixelWidth;
    o.pixelHeight = pixelHeight;
    o.model = std::move(model);
    o.settleMs = 500;
    return o;
}

class Game {
  public:
    explicit Game(GameOptions o = {}) {
        if (!o.dataDir) ownDir_.emplace();
        dir = o.dataDir ? *o.dataDir : ownDir_->path;
        eng::LaunchOptions l;
        l.dataDir = dir.string();
        l.headless = true;
        l.seed = o.seed;
        l.nowEpochSeconds = o.now;
        l.screenWidth = o.pixelWidth;
        l.screenHeight = o.pixelHeight;
        if (!o.model.empty()) l.model = o.model;
        l.platform = o.platform;
        l.locale = o.locale;
        engine = std::make_unique<eng::Engine>(l);
        // Before the boot, so every text is measured by the fonts it is drawn with.
        if (o.draw) backend = eng::makeHeadlessBackend(*engine, o.pixelWidth, o.pixelHeight);
        engine->setPlatform(eng::makeDesktopPlatform(l, o.pixelWidth, o.pixelHeight));
        engine->setAudio(eng::makeNullAudio());
        // Scripted ads and store: nothing shown or bought unless a test says so, all of it recorded.
        chartboost = std::make_shared<svc::ScriptedInterstitialService>(engine.get());
        revmob = std::make_shared<svc::ScriptedFullscreenAdService>(engine.get());
        banner = std::make_shared<svc::ScriptedBannerService>(engine.get());
        store = std::make_shared<svc::ScriptedPurchaseService>(engine.get());
        grubbly::BootOptions boot = o.boot;
        if (!boot.ads.interstitial) boot.ads.interstitial = chartboost;
        if (!boot.ads.fullscreen) boot.ads.fullscreen = revmob;
        if (!boot.ads.banner) boot.ads.banner = banner;
        if (!boot.store) boot.store = store;
        if (o.services) o.services(*engine, boot);
        state = grubbly::boot(*engine, boot);
        engine->injectSystem(eng::SystemEventType::Start); // as the app does once the game is up
        engine->step(0);
        run(o.settleMs);
    }
    ~Game() {
        backend.reset();
        engine.reset();
        state.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- time ---
    void run(double ms) {
        for (double t = 0; t < ms; t += kFrame)
            engine->step(std::min(kFrame, ms - t));
    }
    // Runs until cond holds or the time is up; true when it held.
    template <class F> bool runUntil(F cond, double maxMs) {
        for (double t = 0; t < maxMs; t += kFrame) {
            if (cond()) return true;
            engine->step(kFrame);
        }
        return cond();
    }

    // --- touches and keys, in content points ---
    void tap(float x, float y, double holdMs = kFrame, double afterMs = kFrame) {
        engine->injectTouch(eng::TouchPhase::Began, x, y);
        run(holdMs);
        engine->injectTouch(eng::TouchPhase::Ended, x, y);
        run(afterMs);
    }
    void tap(eng::Vec2 p, double holdMs = kFrame, double afterMs = kFrame) { tap(p.x, p.y, holdMs, afterMs); }
    void drag(float x1, float y1, float x2, float y2, double ms = 300) {
        engine->injectTouch(eng::TouchPhase::Began, x1, y1);
        const int frames = std::max(1, static_cast<int>(ms / kFrame));
        for (int i = 1; i <= frames; ++i) {
            engine->step(kFrame);
            const float k = static_cast<float>(i) / static_cast<float>(frames);
            engine->injectTouch(eng::TouchPhase::Moved, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
        }
        engine->injectTouch(eng::TouchPhase::Ended, x2, y2);
        engine->step(kFrame);
    }
    void backKey(double afterMs = 20) {
        engine->injectKey("back", eng::KeyPhase::Down);
        engine->injectKey("back", eng::KeyPhase::Up);
        run(afterMs);
    }

    // --- what is on screen ---
    // The current frame at the device pixel size (needs draw); false when it cannot be written.
    bool shot(const std::string& pngPath) { return backend && backend->screenshot(pngPath); }
    eng::Capture frame() { return backend ? backend->capture() : eng::Capture{}; }
    std::string scene() const { return engine->scenes().currentName(); }
    std::string overlay() const { return engine->scenes().overlayName(); }
    template <class T> T* current() const { return dynamic_cast<T*>(engine->scenes().current()); }
    template <class T> T* overlayScene() const { return dynamic_cast<T*>(engine->scenes().overlay()); }
    void go(const std::string& name, eng::SceneParams params = nullptr, double settleMs = 200) {
        engine->scenes().gotoScene(name, {"", 0, std::move(params)});
        run(settleMs);
    }
    // The first visible object by name anywhere on the stage (scenes, overlays, alerts).
    eng::DisplayObject* find(const std::string& name) const { return findIn(engine->stage(), name); }
    static eng::Vec2 centreOf(const eng::DisplayObject& o) {
        const eng::Rect2 b = o.contentBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    eng::Vec2 centreOf(const std::string& name) const {
        auto* o = find(name);
        return o ? centreOf(*o) : eng::Vec2{-1000, -1000};
    }
    bool tapNamed(const std::string& name, double holdMs = kFrame, double afterMs = kFrame) {
        if (!find(name)) return false;
        tap(centreOf(name), holdMs, afterMs);
        return true;
    }

    // --- the day ---
    // Straight into a day, as the main menu's buttons would.
    grubbly::GameScene& startDay() {
        engine->scenes().gotoScene("game", grubbly::effect("fade", 200));
        run(300);
        return day();
    }
    grubbly::GameScene& day() const {
        return *dynamic_cast<grubbly::GameScene*>(engine->scenes().cached("game"));
    }
    bool inDay() const { return scene() == "game"; }
    // Where a desk container is drawn.
    eng::Vec2 container(const std::string& name) const {
        for (const auto& c : day().iBurgerDesk->containers())
            if (c->name == name) return centreOf(*c);
        return {-1000, -1000};
    }

    // --- the save, as a file would tell ---
    grubbly::dbManager& db() const { return state->db(); }
    grubbly::Catalog& catalog() const { return state->items(); }
    bool owns(const std::string& itemId) const {
        for (const auto& r : db().getAllItems())
            if (r.itemId == itemId) return true;
        return false;
    }
    bool inUse(const std::string& itemId) const {
        for (const auto& r : db().getAllItems())
            if (r.itemId == itemId) return r.inUse;
        return false;
    }

  private:
    static eng::DisplayObject* findIn(eng::DisplayObject& o, const std::string& name) {
        if (o.removed() || !o.isVisible) return nullptr;
        if (o.name == name) return &o;
        if (auto* g = dynamic_cast<eng::Group*>(&o))
            for (const auto& c : g->children())
                if (auto* hit = findIn(*c, name)) return hit;
        return nullptr;
    }

    std::optional<TempDir> ownDir_; // declared first: goes last

  public:
    std::filesystem::path dir;
    // The services the game was booted with, unless GameOptions::services replaced them.
    std::shared_ptr<svc::ScriptedInterstitialService> chartboost;
    std::shared_ptr<svc::ScriptedFullscreenAdService> revmob;
    std::shared_ptr<svc::ScriptedBannerService> banner;
    std::shared_ptr<svc::ScriptedPurchaseService> store;
    std::unique_ptr<grubbly::SessionState> state;
    std::unique_ptr<eng::Engine> engine;   // goes before the session
    std::unique_ptr<eng::Backend> backend; // declared last: goes first
};

} // namespace testsupport
