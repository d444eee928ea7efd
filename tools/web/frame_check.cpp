// The busiest day frame (tests/support/BusyScenes.hpp: four customers eating, floating texts, a
// full desk) drawn in a page through the game's window backend, timed frame by frame, for the
// browser test (tools/web/test.mjs), which opens frame_check.html?frames=N at a phone's shape
// with the CPU slowed down as on a cheap phone.
// Logs "frame: ..." lines with the figures, then "frame: done".
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "engine/backends/web/WebPlatform.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "support/BusyScenes.hpp"

namespace {

EM_JS(int, check_frames, (), { return Number(new URLSearchParams(location.search).get("frames")) || 300; });

struct Check {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::SdlWindowBackend> backend;
    std::unique_ptr<grubbly::SessionState> state;
    std::vector<double> work, gaps; // ms each frame's step and draw took; ms between frames
    double lastStart = 0, busySince = 0;
    int wanted = 300, warm = 0;
};

Check* check = nullptr;

double at(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void report() {
    auto& c = *check;
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(c.backend->windowId()));
    std::printf("frame: drawn with SDL's %s renderer\n",
                r && SDL_GetRendererInfo(r, &info) == 0 ? info.name : "unknown");
    std::printf("frame: busiest day at %dx%d pixels, %zu frames: step and draw median %.1f ms, p95 %.1f ms, "
                "max %.1f ms; a frame every %.1f ms (median), %.1f ms (p95): %.0f frames a second\n",
                c.engine->pixelWidth(), c.engine->pixelHeight(), c.work.size(), at(c.work, 0.5),
                at(c.work, 0.95), at(c.work, 1.0), at(c.gaps, 0.5), at(c.gaps, 0.95),
                1000.0 / std::max(at(c.gaps, 0.5), 1e-3));
    std::printf("frame: done\n");
    std::fflush(stdout);
}

void tick() {
    auto& c = *check;
    const double start = emscripten_get_now();
    // Eating lasts three seconds: the scene is made busy again every two, off the clock.
    if (start - c.busySince > 2000) {
        grubbly::bench::makeBusy(*c.engine);
        c.busySince = emscripten_get_now();
        c.lastStart = 0;
        ++c.warm;
        return;
    }
    c.backend->frame();
    const double end = emscripten_get_now();
    // The first busy spell rasterises every picture once; the figures are the frames after it.
    if (c.warm >= 2) {
        c.work.push_back(end - start);
        if (c.lastStart > 0) c.gaps.push_back(start - c.lastStart);
    }
    c.lastStart = start;
    if (static_cast<int>(c.work.size()) >= c.wanted) {
        emscripten_cancel_main_loop();
        report();
    }
}

} // namespace

int main() {
    check = new Check; // lives as long as the page
    check->wanted = check_frames();
    eng::LaunchOptions o;
    o.seed = 11;
    o.nowEpochSeconds = static_cast<std::int64_t>(std::time(nullptr));
    check->engine = std::make_unique<eng::Engine>(o);
    check->backend = std::make_unique<eng::SdlWindowBackend>(*check->engine, 1136, 640);
    if (!check->backend->ok()) {
        std::printf("frame: FAIL no window\nframe: done\n");
        return 1;
    }
    auto& engine = *check->engine;
    engine.setPlatform(eng::web::makeWebPlatform(o, engine.pixelWidth(), engine.pixelHeight()));
    check->state = grubbly::boot(engine);
    engine.injectSystem(eng::SystemEventType::Start);
    grubbly::bench::startBusyDay(engine, *check->state);
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
