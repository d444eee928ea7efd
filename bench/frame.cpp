// A busy synthetic frame at 1136x640 (see BusyScenes.hpp): the engine's update plus the stage
// traversal with rendering off, a full software-rendered frame, and the same frames drawn with
// bare SDL calls for comparison.
#include <benchmark/benchmark.h>

#include "support/BusyScenes.hpp"
#include "yardsticks/SdlBaseline.hpp"

using namespace eng;
using grubbly::bench::BusyFrame;

namespace {

BusyFrame& frame() {
    static BusyFrame f;
    return f;
}

void UpdateAndTraverse(benchmark::State& state) {
    BusyFrame& f = frame();
    for (auto _ : state) {
        f.engine->step(kFrameMs);
        buildDrawList(f.engine->stage(), f.list);
        benchmark::DoNotOptimize(f.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(f.list.commands.size());
}
BENCHMARK(UpdateAndTraverse)->Unit(benchmark::kMicrosecond);

void SoftwareFrame(benchmark::State& state) {
    BusyFrame& f = frame();
    const ScreenMapping screen = ScreenMapping::of(*f.engine);
    buildDrawList(f.engine->stage(), f.list);
    f.backend->renderer().render(f.list, screen); // warm the caches
    for (auto _ : state) {
        f.engine->step(kFrameMs);
        buildDrawList(f.engine->stage(), f.list);
        f.backend->renderer().render(f.list, screen);
    }
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond);

void SdlDirectFrame(benchmark::State& state) {
    // The same running frames as SoftwareFrame (a frozen one would hold every fade still), their
    // textures made off the clock.
    BusyFrame& f = frame();
    const ScreenMapping screen = ScreenMapping::of(*f.engine);
    SdlBaseline direct(f.backend->renderer().sdl(), f.backend->text());
    for (auto _ : state) {
        f.engine->step(kFrameMs);
        buildDrawList(f.engine->stage(), f.list);
        state.PauseTiming();
        direct.prepare(f.list, screen);
        state.ResumeTiming();
        direct.draw(f.list, screen);
    }
}
BENCHMARK(SdlDirectFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
