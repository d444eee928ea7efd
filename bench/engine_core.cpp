// Engine-side work of one busy frame, without drawing: a day-sized display list (four seated
// customers with orders, a full desk, floating texts), its timers and movements, and the hit test
// of a drag across it.
#include <benchmark/benchmark.h>

#include "engine/Engine.hpp"
#include "engine/time/Registry.hpp"

using namespace eng;

namespace {

struct BusyDay {
    Engine engine{[] {
        LaunchOptions o;
        o.seed = 1;
        o.headless = true;
        return o;
    }()};
    Registry registry{engine.timers(), engine.transitions()};
    std::vector<std::shared_ptr<Image>> movers;

    BusyDay() {
        engine.configureScreen(568, 320, 1136, 640);
        Group& view = engine.sceneLayer();
        newImage(&view, "media/game/bg.png", 568, 320);
        for (int c = 0; c < 10; ++c) { // customers walking and seated, with order bubbles
            auto cust = newGroup(&view);
            cust->x = 60.0f + c * 50;
            cust->y = 150;
            for (int part = 0; part < 12; ++part) {
                auto img = newImage(cust.get(), "media/game/customer/part.png", 30, 30);
                img->y = part * 3.0f;
                img->addTouchListener([](TouchEvent&) { return false; });
            }
            newText(cust.get(), "G$120", 0, -40, "Abadi MT Condensed Extra Bold", 14);
            movers.push_back(newImage(cust.get(), "media/game/heart.png", 12, 12));
        }
        auto desk = newGroup(&view);
        desk->y = 260;
        for (int i = 0; i < 40; ++i) { // containers, bottles and the stack on the plate
            auto img = newImage(desk.get(), "media/game/ingredient.png", 36, 24);
            img->x = 20.0f + (i % 20) * 26;
            img->y = (i / 20) * 30.0f;
            img->addTouchListener([](TouchEvent&) { return false; });
            img->addTapListener([](TapEvent&) { return false; });
        }
        for (int i = 0; i < 20; ++i)
            registry.timer(
                50.0 + i * 7, [](const TimerEvent&) {}, 0);
    }

    void frame() {
        // Floating texts and walkers: keep about sixty movements going.
        while (engine.transitions().activeCount() < 60) {
            auto& m = movers[engine.transitions().activeCount() % movers.size()];
            TransitionSpec s;
            s.time = 800;
            s.easing = Easing::OutQuad;
            registry.transition(m, {{Prop::Y, m->y < 0 ? 0.0f : -30.0f}, {Prop::Alpha, 0.5f}}, s);
        }
        engine.step(16);
    }
};

void BM_BusyFrameUpdate(benchmark::State& state) {
    BusyDay day;
    for (auto _ : state)
        day.frame();
}
BENCHMARK(BM_BusyFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_DragAcrossTheRoom(benchmark::State& state) {
    BusyDay day;
    float x = 0;
    for (auto _ : state) {
        day.engine.injectTouch(TouchPhase::Moved, x, 200, 0);
        x = x > 560 ? 0 : x + 7;
    }
}
BENCHMARK(BM_DragAcrossTheRoom)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
