// Thirty days of the real game played headless by the built-in player, from the daily reward on a
// new save, the way `grubbly --headless --autoplay 30` runs them: frame steps, nothing drawn.
// Reports the wall time of the whole run and the game seconds it plays per wall second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "game/SessionState.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/boot.hpp"

namespace {

void ThirtyDays(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    double gameSeconds = 0;
    long long days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir =
            std::filesystem::temp_directory_path() / ("grubbly-bench-autoplay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        eng::LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 30;
        o.nowEpochSeconds = 1709290800; // 2024-03-01, mid-morning in Europe
        o.headless = true;
        o.model = "iPhone";
        state.ResumeTiming();
        {
            std::unique_ptr<grubbly::SessionState> game;
            eng::Engine engine(o);
            auto backend = eng::makeHeadlessBackend(engine, w, h);
            engine.setPlatform(eng::makeDesktopPlatform(o, w, h));
            engine.setAudio(eng::makeNullAudio());
            game = grubbly::boot(engine);
            engine.injectSystem(eng::SystemEventType::Start);
            engine.step(0);
            grubbly::autoplay::Autoplayer player(*game, 30);
            player.onFinished = [&engine] { engine.requestQuit(); };
            player.start();
            while (!engine.quitRequested())
                backend->advance(1000);
            engine.injectSystem(eng::SystemEventType::Exit);
            gameSeconds += engine.clock().now() / 1000;
            days += static_cast<long long>(player.records().size());
            if (!player.problem().empty()) state.SkipWithError(player.problem().c_str());
        }
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["days"] =
        benchmark::Counter(static_cast<double>(days), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(ThirtyDays)
    ->Args({480, 320})
    ->Args({1136, 640})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
