// The busiest day frame (see BusyScenes.hpp) at 1136x640 and at 2048x1536: the engine's update plus
// the stage traversal, a whole software-rendered frame, the same frames drawn with bare SDL (the
// baseline), and the renderer's frame against both yardsticks, the baseline and the area floor,
// measured frame by frame side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "RunOnce.hpp"
#include "support/BusyScenes.hpp"
#include "yardsticks/AreaFloor.hpp"
#include "yardsticks/SdlBaseline.hpp"

using namespace eng;
using grubbly::bench::BusyDay;

namespace {

BusyDay& day(const benchmark::State& state) {
    static std::map<std::pair<int, int>, std::unique_ptr<BusyDay>> days;
    auto& d = days[{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}];
    if (!d) d = std::make_unique<BusyDay>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    return *d;
}

void tick(BusyDay& d, benchmark::State& state) {
    if (d.needsReset()) {
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({1136, 640})->Args({2048, 1536});
}

void DayUpdateAndTraverse(benchmark::State& state) {
    BusyDay& d = day(state);
    for (auto _ : state) {
        tick(d, state);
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
BENCHMARK(DayUpdateAndTraverse)->Unit(benchmark::kMicrosecond)->Args({1136, 640})->ArgNames({"w", "h"});

void DaySoftwareFrame(benchmark::State& state) {
    BusyDay& d = day(state);
    const ScreenMapping screen = ScreenMapping::of(*d.engine);
    buildDrawList(d.engine->stage(), d.list);
    d.backend->renderer().render(d.list, screen); // warm the picture caches
    d.reset();
    const RenderStats before = d.backend->renderer().stats();
    for (auto _ : state) {
        tick(d, state);
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        d.backend->renderer().render(d.list, screen);
    }
    // Pictures made while measured: none, once the caches are warm.
    const RenderStats& after = d.backend->renderer().stats();
    state.counters["made"] = static_cast<double>(after.rasterised - before.rasterised);
    state.counters["turned"] = static_cast<double>(after.turned - before.turned);
}
BENCHMARK(DaySoftwareFrame)->Unit(benchmark::kMillisecond)->Apply(sizes);

// The same frames drawn with bare SDL calls: the yardstick for the renderer's overhead. It replays
// the same busy stretch as the software frame (a single frozen list could be calmer or busier) and
// makes its textures off the clock.
void DaySdlDirectFrame(benchmark::State& state) {
    BusyDay& d = day(state);
    const ScreenMapping screen = ScreenMapping::of(*d.engine);
    SdlBaseline direct(d.backend->renderer().sdl(), d.backend->text());
    d.reset();
    for (auto _ : state) {
        tick(d, state);
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        state.PauseTiming();
        direct.prepare(d.list, screen);
        state.ResumeTiming();
        direct.draw(d.list, screen);
    }
}
BENCHMARK(DaySdlDirectFrame)->Unit(benchmark::kMillisecond)->Apply(sizes);

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Each frame of the busy stretch three ways, one right after the other so the machine's load is
// the same for all three: the renderer's frame (the time reported), the baseline drawing it, and
// its area floor (every call the frame made, cut to what it could touch, as a plain 1:1 blended
// copy or fill). Counters: the medians in ms, and ours over each yardstick.
void DayFrameRatios(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BusyDay& d = day(state);
    const ScreenMapping screen = ScreenMapping::of(*d.engine);
    SdlRenderer& r = d.backend->renderer();
    SdlBaseline direct(r.sdl(), d.backend->text());
    std::vector<CopyRecord> log;
    buildDrawList(d.engine->stage(), d.list);
    r.render(d.list, screen); // warm the picture caches
    d.reset();
    std::vector<double> ours, baseline, floor;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        if (d.needsReset()) d.reset();
        d.engine->step(kFrameMs);
        buildDrawList(d.engine->stage(), d.list);
        const auto t0 = Clock::now();
        r.render(d.list, screen);
        const auto t1 = Clock::now();
        // The same frame again with its calls recorded, and the baseline's textures: off the clock.
        log.clear();
        r.setCopyLog(&log);
        r.render(d.list, screen);
        r.setCopyLog(nullptr);
        direct.prepare(d.list, screen);
        const auto t2 = Clock::now();
        direct.draw(d.list, screen);
        const auto t3 = Clock::now();
        drawAreaFloor(r.sdl(), log);
        const auto t4 = Clock::now();
        ours.push_back(ms(t0, t1));
        baseline.push_back(ms(t2, t3));
        floor.push_back(ms(t3, t4));
        state.SetIterationTime(ms(t0, t1) / 1000.0);
    }
    const double o = median(ours), b = median(baseline), f = median(floor);
    state.counters["ours_ms"] = o;
    state.counters["baseline_ms"] = b;
    state.counters["floor_ms"] = f;
    state.counters["vs_baseline"] = b > 0 ? o / b : 0;
    state.counters["vs_floor"] = f > 0 ? o / f : 0;
}
BENCHMARK(DayFrameRatios)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(grubbly::bench::timesOr1(240))
    ->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
