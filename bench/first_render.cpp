// The first frame of a screen, as a player meets it: the rewards, the menu, the store and a day, on a
// phone (1136x640, 2 pixels a point) and a tablet (2048x1536, 3.6). "Cold" has nothing made yet, in
// memory or on disk, and "Warm" the disk cache of an earlier run but an empty memory (a new start):
// both make every picture within the frame. "Warmed" is the frame as a scene change in a window
// meets it: the scene manager held the entrance while the renderer warmed the pictures from the
// disk cache on its workers and uploaded them (that hold, off the clock, is the counter hold_ms).
// "Again" is the next frame of the same screen, everything at hand.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "support/BusyScenes.hpp"

using namespace eng;
using grubbly::SessionState;
using grubbly::bench::scratchDir;

namespace {

struct Screen {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<SessionState> state;
    DrawList list;
    std::string rasters;

    Screen(const std::string& scene, int pw, int ph) {
        dir = scratchDir("first-render");
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 3;
        o.headless = true;
        o.screenWidth = pw;
        o.screenHeight = ph;
        o.model = pw * 3 == ph * 4 ? "iPad3,1" : "iPhone5,2";
        engine = std::make_unique<Engine>(o);
        backend = std::make_unique<HeadlessBackend>(*engine, pw, ph);
        engine->setPlatform(makeDesktopPlatform(o, pw, ph));
        state = grubbly::boot(*engine);
        for (int i = 1; i <= 12; ++i)
            state->db().setTutorialRan(i); // the screens as they look once their hints are done
        engine->step(0);
        if (scene != "dailyRewards") engine->scenes().gotoScene(scene);
        for (int i = 0; i < 120; ++i) // entrances and fades over
            engine->step(kFrameMs);
        buildDrawList(engine->stage(), list);
        rasters = (dir / "rasters").string();
        backend->renderer().setDiskCache(rasters);
    }
    ~Screen() {
        // The backend, then the engine (its scenes use the session to the end), then the session.
        backend.reset();
        engine.reset();
        state.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void render() { backend->renderer().render(list, ScreenMapping::of(*engine)); }
    // A new start: nothing in memory; the disk cache as the last run left it (or emptied).
    void forget(bool disk) {
        SdlRenderer& r = backend->renderer();
        r.finishWork(); // the disk writes of the last frame
        r.dropCaches();
        if (disk) std::filesystem::remove_all(rasters);
        r.setDiskCache(rasters);
    }
};

Screen& screen(const std::string& scene, const benchmark::State& state) {
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<Screen>> screens;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto& s = screens[{scene, w, h}];
    if (!s) s = std::make_unique<Screen>(scene, w, h);
    return *s;
}

enum class Kind { Cold, Warm, Warmed, Again };

void firstRender(benchmark::State& state, const std::string& scene, Kind kind) {
    Screen& s = screen(scene, state);
    s.forget(true);
    s.render(); // the disk cache filled once
    double held = 0;
    for (auto _ : state) {
        if (kind != Kind::Again) {
            state.PauseTiming();
            s.forget(kind == Kind::Cold);
            if (kind == Kind::Warmed) {
                const auto t0 = std::chrono::steady_clock::now();
                SdlRenderer& r = s.backend->renderer();
                r.warm(s.engine->scenes().current()->view(), ScreenMapping::of(*s.engine));
                while (r.warming()) {
                    r.finishWork();
                    r.uploadFinished();
                }
                held +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            }
            state.ResumeTiming();
        }
        s.render();
    }
    state.counters["pictures"] = static_cast<double>(s.backend->renderer().stats().rasterised);
    if (kind == Kind::Warmed) state.counters["hold_ms"] = held / static_cast<double>(state.iterations());
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1136, 640})->Args({2048, 1536})->Unit(benchmark::kMillisecond);
}

#define FIRST_RENDER(name, scene)                                                                            \
    void name##Cold(benchmark::State& s) {                                                                   \
        firstRender(s, scene, Kind::Cold);                                                                   \
    }                                                                                                        \
    void name##Warm(benchmark::State& s) {                                                                   \
        firstRender(s, scene, Kind::Warm);                                                                   \
    }                                                                                                        \
    void name##Warmed(benchmark::State& s) {                                                                 \
        firstRender(s, scene, Kind::Warmed);                                                                 \
    }                                                                                                        \
    void name##Again(benchmark::State& s) {                                                                  \
        firstRender(s, scene, Kind::Again);                                                                  \
    }                                                                                                        \
    BENCHMARK(name##Cold)->Apply(sizes);                                                                     \
    BENCHMARK(name##Warm)->Apply(sizes);                                                                     \
    BENCHMARK(name##Warmed)->Apply(sizes);                                                                   \
    BENCHMARK(name##Again)->Apply(sizes)

FIRST_RENDER(Rewards, "dailyRewards");
FIRST_RENDER(Menu, "mainMenu");
FIRST_RENDER(Store, "enhance");
FIRST_RENDER(Day, "game");

} // namespace

BENCHMARK_MAIN();
