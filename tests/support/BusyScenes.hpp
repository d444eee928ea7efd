#pragma once
// The busy frames the benchmarks (bench/) measure, shared with the test that checks the bare-SDL
// baseline draws them pixel for pixel as the renderer does.
//
// BusyFrame: a synthetic frame at 1136x640 (568x320 content): 300 images, 50 texts of which a third
// embossed and a fifth wrapped, 20 running transitions.
// BusyDay: the busiest day frame, built by the game itself: day 9, four seated customers eating,
// four floating payment texts, a full desk of twelve containers and a burger of thirteen pieces
// with two sauces on the board. startBusyDay and makeBusy make it on any backend (the browser
// test draws it in a page).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/render/DrawList.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/scenes/game.hpp"

namespace grubbly::bench {

// A data folder of its own for each run, gone afterwards.
inline std::filesystem::path scratchDir(const std::string& what) {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("grubbly-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct BusyFrame {
    std::filesystem::path dir = scratchDir("busy-frame");
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessBackend> backend;
    eng::DrawList list;

    BusyFrame() {
        using namespace eng;
        LaunchOptions o;
        o.dataDir = dir.string();
        engine = std::make_unique<Engine>(o);
        backend = std::make_unique<HeadlessBackend>(*engine, 1136, 640);
        engine->configureScreen(568, 320, 1136, 640);
        Group& root = engine->sceneLayer();
        const char* art[] = {"media/sample/burger.png", "media/sample/star.png", "media/sample/checker.png"};
        auto bg = newRect(&root, 284, 160, 568, 320);
        bg->fill = Color::rgb(250, 236, 204);
        std::vector<std::shared_ptr<DisplayObject>> movers;
        for (int i = 0; i < 300; ++i) {
            const float size = 24.0f + static_cast<float>(i % 5) * 8.0f;
            auto img = newImage(&root, art[i % 3], size, size * 0.85f);
            img->x = static_cast<float>((i * 37) % 568);
            img->y = static_cast<float>((i * 53) % 320);
            img->rotation = (i % 4 == 0) ? static_cast<float>(i % 90) : 0;
            img->alpha = (i % 7 == 0) ? 0.6f : 1;
            if (movers.size() < 20 && i % 15 == 0) movers.push_back(img);
        }
        for (int i = 0; i < 50; ++i) {
            auto t = newText(&root,
                             i % 5 == 0 ? "Stack the burger and drag it over to the customer"
                                        : "G$" + std::to_string(i * 125),
                             static_cast<float>((i * 71) % 568), static_cast<float>((i * 29) % 320),
                             i % 2 ? "Impact" : "Abadi MT Condensed Extra Bold",
                             12.0f + static_cast<float>(i % 3) * 4);
            if (i % 5 == 0) t->setWrapWidth(120);
            t->embossed = i % 3 == 0;
        }
        for (size_t k = 0; k < movers.size(); ++k) {
            TransitionSpec forever;
            forever.time = 1e9; // keeps running for the whole benchmark
            engine->transitions().to(
                movers[k], {{Prop::X, 10000}, {Prop::Rotation, 1e6f}, {Prop::Alpha, 0.2f}}, forever);
        }
        engine->step(0);
    }
    ~BusyFrame() {
        backend.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The busiest day, for any backend: the day scene of a booted game and what makes it busy.
inline GameScene& busyDayScene(eng::Engine& engine) {
    return *dynamic_cast<GameScene*>(engine.scenes().cached("game"));
}

// Into day 9 (five may sit, four seats) with every prompt seen and a full desk: all five patties
// and seven ingredients in the twelve slots. The restaurant never closes while measured.
inline void startBusyDay(eng::Engine& engine, SessionState& state) {
    auto& db = state.db();
    for (int i = 1; i <= 12; ++i)
        db.setTutorialRan(i);
    for (int d = 1; d < 9; ++d)
        db.insertDailySales(100);
    for (int i = 2; i <= 5; ++i) {
        db.addItem("patty_" + std::to_string(i), "patty");
        db.setUseItem("patty_" + std::to_string(i), true);
    }
    for (int i : {1, 3, 6, 8, 11}) {
        db.addItem("ingredient_" + std::to_string(i), "ingredient");
        db.setUseItem("ingredient_" + std::to_string(i), true);
    }
    db.addItem("sundae_1", "sundae");
    db.setUseItem("sundae_1", true);
    engine.step(0);
    engine.scenes().gotoScene("game");
    // A window waits for the day's pictures before the scene comes in (real time, not steps).
    auto in = [&engine] {
        auto* g = dynamic_cast<GameScene*>(engine.scenes().cached("game"));
        return engine.scenes().currentName() == "game" && g && g->iTimer;
    };
    for (int i = 0; i < 30 || (!in() && i < 100000); ++i)
        engine.step(eng::kFrameMs);
    busyDayScene(engine).iTimer->totalTime = 1 << 30;
}

// Runs the day on until four customers sit, then: all four eating, texts floating, a burger of
// thirteen pieces with two sauces on the board. Eating lasts three seconds.
inline void makeBusy(eng::Engine& engine) {
    auto& g = busyDayScene(engine);
    for (int i = 0; i < 60 * 20; ++i) {
        engine.step(eng::kFrameMs);
        int seated = 0;
        for (const auto& f : g.friends)
            seated += (f->sitDown && !f->isEating) ? 1 : 0;
        if (seated == 4) break;
    }
    for (const auto& f : g.friends)
        if (f->sitDown && !f->isEating) f->eat(g.view(), nullptr);
    for (const auto& s : g.seats)
        g.showPayment(s.x, 123, 12, 3);
    auto& desk = *g.iBurgerDesk;
    desk.removeBurger();
    desk.placePiece("bun_bottom", 10);
    desk.placePiece("patty", 5);
    for (int i = 0; i < 10; ++i)
        desk.placePiece(i % 2 ? "cheese" : "salad", 3);
    desk.placePiece("bun_top", 10);
    desk.addCondiment("sauce1", 1);
    desk.addCondiment("sauce2", 2);
}

struct BusyDay {
    std::filesystem::path dir = scratchDir("busy-day");
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::unique_ptr<SessionState> state;
    eng::DrawList list;
    int frames = 0;

    // 1136x640 is a wide phone at 2 pixels a point; 2048x1536 a tablet at 3.6.
    explicit BusyDay(int pw = 1136, int ph = 640) {
        using namespace eng;
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 11;
        o.headless = true;
        o.screenWidth = pw;
        o.screenHeight = ph;
        if (pw * 3 == ph * 4) o.model = "iPad3,1";
        engine = std::make_unique<Engine>(o);
        backend = std::make_unique<HeadlessBackend>(*engine, pw, ph);
        engine->setPlatform(makeDesktopPlatform(o, pw, ph));
        state = boot(*engine);
        startBusyDay(*engine, *state);
        reset();
    }

    GameScene& game() { return busyDayScene(*engine); }

    // Four customers seated and eating, texts floating, a burger of thirteen pieces with two sauces.
    void reset() {
        makeBusy(*engine);
        frames = 0;
    }

    // Eating lasts three seconds: true when the scene was refreshed (callers keep that off the clock).
    bool needsReset() { return ++frames > 120; }

    ~BusyDay() {
        // The backend, then the engine (its scenes use the session to the end), then the session.
        backend.reset();
        engine.reset();
        state.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace grubbly::bench
