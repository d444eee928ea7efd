// The window itself, on SDL's dummy video driver (the software renderer on a window surface, paced
// at about 60 frames a second without vsync): how long the longest frame of each scene change is,
// with nothing made yet (an empty disk cache: a first start), and how often an idle menu is
// presented. The window is as large as the device screen, so a frame has its pixels to draw. Every
// figure is wall time measured around the window's own frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "RunOnce.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "support/BusyScenes.hpp"

using namespace eng;
using grubbly::bench::scratchDir;
using grubbly::bench::timesOr1;
using grubbly::bench::waitMs;
using Wall = std::chrono::steady_clock;

namespace {

struct Window {
    std::filesystem::path dir = scratchDir("window");
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindowBackend> window;
    std::unique_ptr<grubbly::SessionState> state;

    Window(int pw, int ph) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 3;
        o.screenWidth = pw;
        o.screenHeight = ph;
        o.model = pw * 3 == ph * 4 ? "iPad3,1" : "iPhone5,2";
        engine = std::make_unique<Engine>(o);
        window = std::make_unique<SdlWindowBackend>(*engine, pw, ph);
        window->resizeWindow(pw, ph); // the device's own pixels, whatever the dummy display's size
        engine->setPlatform(makeDesktopPlatform(o, pw, ph));
        state = grubbly::boot(*engine);
        for (int i = 1; i <= 12; ++i)
            state->db().setTutorialRan(i);
        engine->step(0);
    }
    ~Window() {
        // As the app does: the window, then the engine (its scenes use the session), then the session.
        window.reset();
        engine.reset();
        state.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Runs frames for ms of wall time; the longest one, in ms.
    double longestFrame(double ms) {
        double longest = 0;
        const auto end = Wall::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
        while (Wall::now() < end) {
            const auto t0 = Wall::now();
            window->advance(1); // one frame
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Wall::now() - t0).count());
        }
        return longest;
    }
    // The longest frame from asking for the scene (from inside a frame, as a button does) until
    // its entrance is over and settled.
    double change(const std::string& scene, SceneOptions how) {
        engine->post([this, scene, how] { engine->scenes().gotoScene(scene, how); });
        return longestFrame(waitMs(900));
    }
};

// Each iteration is a first start: a new data folder, so nothing is on disk yet.
void SceneChangeCold(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    double menu = 0, store = 0, back = 0, day = 0, worst = 0;
    for (auto _ : state) {
        Window win(w, h);
        win.longestFrame(waitMs(800)); // the rewards screen has come on
        menu = std::max(menu, win.change("mainMenu", {"fade", 300}));
        store = std::max(store, win.change("enhance", {"fromRight", 300}));
        back = std::max(back, win.change("mainMenu", {"slideRight", 300}));
        day = std::max(day, win.change("game", {"fade", 200}));
        worst = std::max({worst, menu, store, back, day});
    }
    state.counters["menu_ms"] = menu;
    state.counters["store_ms"] = store;
    state.counters["back_ms"] = back;
    state.counters["day_ms"] = day;
    state.counters["longest_ms"] = worst;
}
BENCHMARK(SceneChangeCold)
    ->ArgNames({"w", "h"})
    ->Args({1136, 640})
    ->Args({2048, 1536})
    ->Iterations(timesOr1(3))
    ->Unit(benchmark::kMillisecond);

// An idle menu once its entrance is over: frames presented, and frames run, a second.
void IdleMenu(benchmark::State& state) {
    Window win(1136, 640);
    win.engine->scenes().gotoScene("mainMenu", {"fade", 300});
    win.longestFrame(waitMs(1500));
    double presents = 0, frames = 0, seconds = 0;
    for (auto _ : state) {
        const auto p0 = win.window->presents(), f0 = win.window->frames();
        const auto t0 = Wall::now();
        win.window->advance(waitMs(2000));
        seconds += std::chrono::duration<double>(Wall::now() - t0).count();
        presents += static_cast<double>(win.window->presents() - p0);
        frames += static_cast<double>(win.window->frames() - f0);
    }
    state.counters["presents_per_s"] = presents / seconds;
    state.counters["frames_per_s"] = frames / seconds;
}
BENCHMARK(IdleMenu)->Iterations(timesOr1(3))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
