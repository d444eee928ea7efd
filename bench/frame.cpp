// A busy frame at 1136x640: 300 images, 50 texts (some wrapped, some embossed), 20 running
// transitions. Measures the engine's update plus the stage traversal with rendering off, a full
// software-rendered frame, and the same draw list drawn with bare SDL calls for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/backends/sdl/SdlBaseline.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/render/DrawList.hpp"

using namespace eng;

namespace {

struct BusyFrame {
    Engine engine{LaunchOptions{}};
    std::unique_ptr<HeadlessBackend> backend;
    DrawList list;

    BusyFrame() {
        backend = std::make_unique<HeadlessBackend>(engine, 1136, 640);
        engine.configureScreen(568, 320, 1136, 640);
        Group& root = engine.sceneLayer();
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
            engine.transitions().to(movers[k],
                                    {{Prop::X, 10000}, {Prop::Rotation, 1e6f}, {Prop::Alpha, 0.2f}}, forever);
        }
        engine.step(0);
    }
};

BusyFrame& frame() {
    static BusyFrame f;
    return f;
}

void UpdateAndTraverse(benchmark::State& state) {
    BusyFrame& f = frame();
    for (auto _ : state) {
        f.engine.step(kFrameMs);
        buildDrawList(f.engine.stage(), f.list);
        benchmark::DoNotOptimize(f.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(f.list.commands.size());
}
BENCHMARK(UpdateAndTraverse)->Unit(benchmark::kMicrosecond);

void SoftwareFrame(benchmark::State& state) {
    BusyFrame& f = frame();
    const ScreenMapping screen = ScreenMapping::of(f.engine);
    buildDrawList(f.engine.stage(), f.list);
    f.backend->renderer().render(f.list, screen); // warm the caches
    for (auto _ : state) {
        f.engine.step(kFrameMs);
        buildDrawList(f.engine.stage(), f.list);
        f.backend->renderer().render(f.list, screen);
    }
}
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMillisecond);

void SdlDirectFrame(benchmark::State& state) {
    BusyFrame& f = frame();
    const ScreenMapping screen = ScreenMapping::of(f.engine);
    buildDrawList(f.engine.stage(), f.list);
    SdlBaseline direct(f.backend->renderer().sdl(), f.backend->text());
    direct.prepare(f.list, screen);
    for (auto _ : state)
        direct.draw(f.list, screen);
}
BENCHMARK(SdlDirectFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
