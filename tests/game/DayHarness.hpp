#pragma once
// A whole game on a temporary data folder with a fixed seed, driven like a player: virtual time in
// frame steps and touches at content positions.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/dataMapper.hpp"
#include "game/helpers/motion.hpp"
#include "game/scenes/game.hpp"

namespace grubbly::test {

class DayHarness {
  public:
    explicit DayHarness(int pixelW = 480, int pixelH = 320, std::string model = "iPhone4,1",
                        std::uint64_t seed = 7) {
        dir = std::filesystem::temp_directory_path() /
              ("grubbly-day-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        eng::LaunchOptions o;
        o.dataDir = dir.string();
        o.screenWidth = pixelW;
        o.screenHeight = pixelH;
        o.model = std::move(model);
        o.platform = "iPhone OS";
        o.seed = seed;
        o.headless = true;
        // The catalogue's ownership flags live for the process; every harness starts a fresh save.
        dataMapper::clearOwnershipFlags();
        engine = std::make_unique<eng::Engine>(o);
        engine->setPlatform(eng::makeDesktopPlatform(o, pixelW, pixelH));
        state = boot(*engine);
        run(500);
    }
    ~DayHarness() {
        state.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Straight into a day, as the main menu's buttons would.
    GameScene& startDay() {
        engine->scenes().gotoScene("game", effect("fade", 200));
        run(300);
        return game();
    }
    GameScene& game() { return *dynamic_cast<GameScene*>(engine->scenes().cached("game")); }
    bool inDay() const { return engine->scenes().currentName() == "game"; }

    void run(double ms) {
        const double frame = 1000.0 / 60;
        for (double t = 0; t < ms; t += frame)
            engine->step(frame);
    }
    void tap(float x, float y) {
        engine->injectTouch(eng::TouchPhase::Began, x, y);
        engine->step(1000.0 / 60);
        engine->injectTouch(eng::TouchPhase::Ended, x, y);
        engine->step(1000.0 / 60);
    }
    void drag(float x1, float y1, float x2, float y2, double ms = 300) {
        engine->injectTouch(eng::TouchPhase::Began, x1, y1);
        const int frames = std::max(1, static_cast<int>(ms / (1000.0 / 60)));
        for (int i = 1; i <= frames; ++i) {
            engine->step(1000.0 / 60);
            const float k = static_cast<float>(i) / static_cast<float>(frames);
            engine->injectTouch(eng::TouchPhase::Moved, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
        }
        engine->injectTouch(eng::TouchPhase::Ended, x2, y2);
        engine->step(1000.0 / 60);
    }
    // Advance until cond holds or the time runs out; true when it held.
    template <class F> bool runUntil(F cond, double maxMs) {
        const double frame = 1000.0 / 60;
        for (double t = 0; t < maxMs; t += frame) {
            if (cond()) return true;
            engine->step(frame);
        }
        return cond();
    }
    dbManager& db() { return state->db(); }

    // Where the desk's pieces sit on the screen (content points).
    eng::Vec2 centreOf(const eng::DisplayObject& o) const {
        const eng::Rect2 b = o.contentBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    eng::Vec2 container(const std::string& name) {
        for (const auto& c : game().iBurgerDesk->containers())
            if (c->name == name) return centreOf(*c);
        return {-1000, -1000};
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<SessionState> state;

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

} // namespace grubbly::test
