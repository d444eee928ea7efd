#pragma once
// The whole game on the headless engine: booted as at a real start, driven by virtual time and
// touches at content positions, as a player would.
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "data/TestSupport.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/platform/Platform.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"

namespace menustest {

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

struct Game {
    // Declared first so it goes last: the scenes use it while the engine shuts down.
    std::unique_ptr<grubbly::SessionState> state;
    std::unique_ptr<eng::Engine> engine;

    // One start of the app on a save folder at the given local time.
    Game(const std::filesystem::path& dataDir, std::int64_t now) {
        eng::LaunchOptions o;
        o.dataDir = dataDir.string();
        o.headless = true;
        o.seed = 7;
        o.nowEpochSeconds = now;
        o.screenWidth = 960;
        o.screenHeight = 640;
        o.platform = "Android"; // no game-centre button, no game-network sign-in
        engine = std::make_unique<eng::Engine>(o);
        engine->setPlatform(eng::makeDesktopPlatform(o, 960, 640));
        engine->setAudio(eng::makeNullAudio());
        state = grubbly::boot(*engine);
        engine->injectSystem(eng::SystemEventType::Start);
        engine->step(0);
    }
    ~Game() { engine.reset(); }

    grubbly::dbManager& db() { return state->db(); }
    std::string scene() const { return engine->scenes().currentName(); }
    std::string overlay() const { return engine->scenes().overlayName(); }

    void wait(double ms) {
        while (ms > 0) {
            const double step = ms < 1000.0 / 60 ? ms : 1000.0 / 60;
            engine->step(step);
            ms -= step;
        }
    }
    void touch(float x, float y) {
        engine->injectTouch(eng::TouchPhase::Began, x, y);
        wait(30);
        engine->injectTouch(eng::TouchPhase::Ended, x, y);
        wait(30);
    }
    void backKey() {
        engine->injectKey("back", eng::KeyPhase::Down);
        engine->injectKey("back", eng::KeyPhase::Up);
        wait(20);
    }

    // The first object by name anywhere on the stage (on-screen scenes, overlays, alerts).
    eng::DisplayObject* find(const std::string& name) { return findIn(engine->stage(), name); }
    // The centre of a named object in content points.
    eng::Vec2 centreOf(const std::string& name) {
        auto* o = find(name);
        if (!o) return {-1000, -1000};
        auto b = o->contentBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    bool tapNamed(const std::string& name) {
        auto* o = find(name);
        if (!o) return false;
        auto c = centreOf(name);
        touch(c.x, c.y);
        return true;
    }

    static eng::DisplayObject* findIn(eng::DisplayObject& o, const std::string& name) {
        if (o.removed() || !o.isVisible) return nullptr;
        if (o.name == name) return &o;
        if (auto* g = dynamic_cast<eng::Group*>(&o))
            for (const auto& c : g->children())
                if (auto* hit = findIn(*c, name)) return hit;
        return nullptr;
    }
};

} // namespace menustest
