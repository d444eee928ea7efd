// Peak resident memory of a session that visits every screen: the daily rewards, the menu and its
// overlays, the options, the tutorial book and a page, the coin shop, every tab of the store and a
// purchase confirmation, a day (played for a few seconds) and its pause menu, and the report. On a
// phone (1136x640) and a tablet (2048x1536), in a window (SDL's dummy video driver: the software
// renderer on a window surface, every frame drawn) and headless (a frame drawn once a screen has
// settled, as a screenshot does). "Cold" starts on an empty data folder, so every picture is made
// from its master; "Warm" on the folder a cold visit left, so they come from the disk cache.
// SDL_VIDEODRIVER set by the caller picks another window (x11 under Xvfb: a GL renderer).
//
// Each visit runs in a process of its own (this program started again with --visit), so its peak
// is its own: the counter peak_MiB is that process's maximum resident set.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RunOnce.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "game/SceneNames.hpp"
#include "game/SceneParams.hpp"
#include "game/scenes/endOfDayRules.hpp"
#include "game/scenes/enhance.hpp"
#include "support/BusyScenes.hpp"

extern char** environ;

using namespace eng;

namespace {

bool failed = false; // a visit that failed fails the program (CI runs it once to catch crashes)

// One visit, in this process. Returns the exit code.
int visit(int pw, int ph, bool window, const std::string& dataDir) {
    if (window) ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LaunchOptions o;
    o.dataDir = dataDir;
    o.seed = 5;
    o.headless = !window;
    o.screenWidth = pw;
    o.screenHeight = ph;
    o.model = pw * 3 == ph * 4 ? "iPad3,1" : "iPhone5,2";
    Engine engine(o);
    std::unique_ptr<Backend> backend;
    SdlWindowBackend* win = nullptr;
    if (window) {
        auto w = std::make_unique<SdlWindowBackend>(engine, pw, ph);
        if (!w->ok()) return 1;
        w->resizeWindow(pw, ph);
        win = w.get();
        backend = std::move(w);
    } else {
        backend = makeHeadlessBackend(engine, pw, ph);
        if (!backend) return 1;
    }
    engine.setPlatform(makeDesktopPlatform(o, pw, ph));
    auto state = grubbly::boot(engine);
    for (int i = 1; i <= 12; ++i)
        state->db().setTutorialRan(i); // the screens as they look once their hints are done
    engine.step(0);
    // A window runs (and draws) its frames for ms of wall time; headless steps the clock, then
    // draws the settled screen once.
    auto run = [&](double ms) {
        ms = grubbly::bench::waitMs(ms);
        if (win) {
            backend->advance(ms);
        } else {
            for (double t = 0; t < ms; t += kFrameMs)
                engine.step(kFrameMs);
            backend->capture();
        }
    };
    auto& scenes = engine.scenes();
    auto go = [&](const char* name, SceneParams params = {}, const char* effect = "fade") {
        scenes.gotoScene(name, SceneOptions{effect, 300, std::move(params)});
        run(900);
    };
    auto overlay = [&](const char* name, SceneParams params = {}) {
        scenes.showOverlay(name, SceneOptions{"zoomOutIn", 200, std::move(params), true});
        run(600);
        scenes.hideOverlay();
        run(300);
    };
    run(1500); // the daily rewards
    go(grubbly::scene::mainMenu);
    for (const char* name : {grubbly::scene::fbLikeOverlay, grubbly::scene::twitterFollowOverlay,
                             grubbly::scene::confirmResetOverlay})
        overlay(name);
    go(grubbly::scene::gameOptions);
    go(grubbly::scene::tutorials, {}, "fromRight");
    go(grubbly::scene::singleTutorial, grubbly::SingleTutorialParams{"makingBurger"}.toParams(), "fromRight");
    go(grubbly::scene::inAppPurchase, grubbly::StorePageParams{"coin"}.toParams(), "fromBottom");
    go(grubbly::scene::mainMenu);
    go(grubbly::scene::enhance, {}, "fromRight");
    if (auto* store = dynamic_cast<grubbly::EnhanceScene*>(scenes.current())) {
        for (const auto& tab : state->items().itemtypes()) {
            store->openPage(tab.id);
            run(400);
        }
        store->openPage("free");
        run(400);
        store->openPage("ingredient");
        overlay(grubbly::scene::confirmBuyOverlay,
                grubbly::ConfirmBuyParams{"ingredient_2", false}.toParams());
    }
    go(grubbly::scene::game);
    run(5000);
    if (auto* day = dynamic_cast<grubbly::GameScene*>(scenes.current())) {
        day->pauseGame(true);
        run(600);
    }
    grubbly::endOfDay::DayResults r;
    r.dailyEarning = 1234;
    r.stars = 2;
    r.totalTime = 40;
    r.totalCustomer = 6;
    go(grubbly::scene::endOfDay, r.toParams());
    go(grubbly::scene::mainMenu);
    backend.reset(); // as the app ends: the window, then the engine, then the session
    return 0;
}

// Runs one visit in a new process; its peak resident memory in MiB, or a negative number.
double peakOfVisit(int pw, int ph, bool window, const std::string& dataDir) {
    const std::string self = "/proc/self/exe";
    std::vector<std::string> args = {"bench_memory",     "--visit",          std::to_string(pw),
                                     std::to_string(ph), window ? "1" : "0", dataDir};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

void PeakMemory(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool window = state.range(2) != 0, warm = state.range(3) != 0;
    double peak = 0;
    for (auto _ : state) {
        const auto dir = grubbly::bench::scratchDir("memory");
        if (warm && peakOfVisit(w, h, window, dir.string()) < 0) {
            failed = true;
            state.SkipWithError("the cold visit before the warm one failed");
            break;
        }
        const double p = peakOfVisit(w, h, window, dir.string());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        if (p < 0) {
            failed = true;
            state.SkipWithError("the visit failed");
            break;
        }
        peak = std::max(peak, p);
    }
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(PeakMemory)
    ->ArgNames({"w", "h", "window", "warm"})
    ->ArgsProduct({{1136}, {640}, {1, 0}, {0, 1}})
    ->ArgsProduct({{2048}, {1536}, {1, 0}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--visit") == 0)
        return visit(std::atoi(argv[2]), std::atoi(argv[3]), std::strcmp(argv[4], "1") == 0, argv[5]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
