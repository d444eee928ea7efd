// The busiest day frame at 1136x640: four seated customers eating, floating payment texts and a
// full desk with a tall burger on the board. Measures the engine's update plus the stage traversal,
// and a whole software-rendered frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/backends/sdl/SdlBaseline.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/render/DrawList.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/scenes/game.hpp"

using namespace eng;
using namespace grubbly;

namespace {

struct BusyDay {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<SessionState> state;
    DrawList list;
    int frames = 0;

    BusyDay() {
        dir = std::filesystem::temp_directory_path() / ("grubbly-bench-day-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 11;
        o.headless = true;
        engine = std::make_unique<Engine>(o);
        backend = std::make_unique<HeadlessBackend>(*engine, 1136, 640);
        engine->setPlatform(makeDesktopPlatform(o, 1136, 640));
        state = boot(*engine);
        auto& db = state->db();
        for (int i = 1; i <= 12; ++i)
            db.setTutorialRan(i);
        for (int d = 1; d < 9; ++d)
            db.insertDailySales(100); // day 9: five may sit, four seats
        // A full desk: all five patties and seven ingredients in the twelve slots.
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
        engine->step(0);
        engine->scenes().gotoScene("game");
        for (int i = 0; i < 30; ++i)
            engine->step(kFrameMs);
        game().iTimer->totalTime = 1 << 30; // the restaurant never closes while measured
        reset();
    }

    GameScene& game() { return *dynamic_cast<GameScene*>(engine->scenes().cached("game")); }

    // Four customers seated and eating, texts floating, a burger of thirteen pieces with two sauces.
    void reset() {
        auto& g = game();
        for (int i = 0; i < 60 * 20; ++i) {
            engine->step(kFrameMs);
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
        frames = 0;
    }

    void tick(benchmark::State& st) {
        // Eating lasts three seconds: refresh the scene before it calms down, off the clock.
        if (++frames > 120) {
            st.PauseTiming();
            reset();
            st.ResumeTiming();
        }
    }

    ~BusyDay() {
        state.reset();
        backend.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

BusyDay& day() {
    static BusyDay d;
    return d;
}

void DayUpdateAndTraverse(benchmark::State& state) {
    BusyDay& d = day();
    for (auto _ : state) {
        d.tick(state);
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        benchmark::DoNotOptimize(d.list.commands.data());
    }
    int eating = 0;
    for (const auto& f : d.game().friends)
        eating += f->isEating ? 1 : 0;
    state.counters["commands"] = static_cast<double>(d.list.commands.size());
    state.counters["eating"] = eating;
}
BENCHMARK(DayUpdateAndTraverse)->Unit(benchmark::kMicrosecond);

void DaySoftwareFrame(benchmark::State& state) {
    BusyDay& d = day();
    const ScreenMapping screen = ScreenMapping::of(*d.engine);
    buildDrawList(d.engine->stage(), d.list);
    d.backend->renderer().render(d.list, screen); // warm the picture caches
    d.reset();
    for (auto _ : state) {
        d.tick(state);
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        d.backend->renderer().render(d.list, screen);
    }
}
BENCHMARK(DaySoftwareFrame)->Unit(benchmark::kMillisecond);

// The same frames drawn with bare SDL calls: the yardstick for the renderer's overhead. It replays
// the same busy stretch as the software frame (a single frozen list could be calmer or busier) and
// makes its textures off the clock.
void DaySdlDirectFrame(benchmark::State& state) {
    BusyDay& d = day();
    const ScreenMapping screen = ScreenMapping::of(*d.engine);
    SdlBaseline direct(d.backend->renderer().sdl(), d.backend->text());
    d.reset();
    for (auto _ : state) {
        d.tick(state);
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        state.PauseTiming();
        direct.prepare(d.list, screen);
        state.ResumeTiming();
        direct.draw(d.list, screen);
    }
}
BENCHMARK(DaySdlDirectFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
