// The busiest day frame (see BusyScenes.hpp) at 1136x640 and at 2048x1536: the engine's update plus
// the stage traversal, a whole software-rendered frame, and the same frames drawn with bare SDL.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include "engine/backends/sdl/SdlBaseline.hpp"
#include "support/BusyScenes.hpp"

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

} // namespace

BENCHMARK_MAIN();
