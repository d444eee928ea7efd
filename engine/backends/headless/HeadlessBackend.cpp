#include "engine/backends/headless/HeadlessBackend.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/backends/sdl/SdlSession.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/core/Log.hpp"

namespace eng {

HeadlessBackend::HeadlessBackend(Engine& engine, int pw, int ph) : engine_(engine) {
    session_ = std::make_unique<SdlSession>(true);
    if (!session_->ok()) return;
    pw = std::clamp(pw, 1, 8192);
    ph = std::clamp(ph, 1, 8192);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError(std::string("no software renderer: ") + SDL_GetError());
        return;
    }
    text_ = std::make_shared<SdlText>(AssetResolver::shared());
    setTextMetrics(text_.get());
    renderer_ = std::make_unique<SdlRenderer>(sdl_, AssetResolver::shared(), text_);
    engine_.configureScreen(engine_.contentWidth(), engine_.contentHeight(), pw, ph);
}

HeadlessBackend::~HeadlessBackend() {
    if (text_ && textMetrics() == text_.get()) setTextMetrics(nullptr);
    renderer_.reset();
    text_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::advance(double ms) {
    // Whole frames, then the remainder, so the clock lands exactly on ms. A game that has asked
    // to quit (or a stop signal) ends the wait.
    while (ms > 1e-9 && !engine_.quitRequested()) {
        const double step = std::min(ms, kFrameMs);
        engine_.step(step);
        ms -= step;
    }
}

Capture HeadlessBackend::capture() {
    Capture f;
    if (!renderer_) return f;
    if (!cacheBound_) {
        // The platform is set after the backend is made, so the folder is asked for at the first shot.
        cacheBound_ = true;
        if (!renderer_->hasDiskCache()) renderer_->setDiskCache(rasterCacheDir(engine_.platform()));
    }
    const ScreenMapping screen = ScreenMapping::of(engine_);
    buildDrawList(engine_.stage(), list_, screen);
    renderer_->render(list_, screen);
    SDL_RenderFlush(sdl_);
    f.width = surface_->w;
    f.height = surface_->h;
    f.rgba.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 4);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, f.rgba.data(), f.width * 4);
    return f;
}

int HeadlessBackend::run() {
    // Without a script there is nothing to wait for: show that a few frames run, then stop.
    for (int i = 0; i < 3; ++i)
        advance(kFrameMs);
    capture();
    return 0;
}

std::unique_ptr<Backend> makeHeadlessBackend(Engine& engine, int pw, int ph) {
    auto b = std::make_unique<HeadlessBackend>(engine, pw, ph);
    if (!b->ok()) return nullptr;
    return b;
}

} // namespace eng
