#include "engine/backends/sdl/SdlWindowBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/backends/sdl/SdlSession.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/core/Log.hpp"

namespace eng {
namespace {

constexpr double kMaxFrameMs = 100; // a stall (dragging the window, a breakpoint) is not game time

std::string keyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "back";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_DELETE:
        return "delete";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "enter";
    default:
        break;
    }
    std::string n = SDL_GetKeyName(k);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

} // namespace

SdlWindowBackend::SdlWindowBackend(Engine& engine, int ww, int wh) : engine_(engine) {
    // Each frame is stepped by the real time it took, so it never needs to wait for the network.
    engine_.setNetworkWait(false);
    session_ = std::make_unique<SdlSession>(false);
    if (!session_->ok()) return;
    window_ = SDL_CreateWindow("Grubbly", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(ww, 64),
                               std::max(wh, 64), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        logError(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, 160, 100);
    sdl_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (sdl_) {
        vsync_ = true;
    } else {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
        logError(std::string("cannot draw in the window: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
        logInfo(std::string("drawing with the ") + info.name + " renderer");
    text_ = std::make_shared<SdlText>(AssetResolver::shared());
    setTextMetrics(text_);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, AssetResolver::shared(), text_);
    syncScreen();
    SDL_StopTextInput(); // SDL starts with it on; a text field turns it on when it has focus
    lastTick_ = SDL_GetPerformanceCounter();
}

SdlWindowBackend::~SdlWindowBackend() {
    if (textInput_) SDL_StopTextInput();
    if (text_ && textMetrics() == text_.get()) setTextMetrics(nullptr);
    renderer_.reset();
    text_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindowBackend::syncScreen() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(sdl_, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    if (pw != engine_.pixelWidth() || ph != engine_.pixelHeight())
        engine_.configureScreen(engine_.contentWidth(), engine_.contentHeight(), pw, ph);
}

void SdlWindowBackend::handle(const SDL_Event& e) {
    // Window coordinates -> drawable pixels -> content points (high-DPI windows differ).
    auto toContent = [&](float wx, float wy) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float kx = static_cast<float>(engine_.pixelWidth()) / static_cast<float>(std::max(ww, 1));
        const float ky = static_cast<float>(engine_.pixelHeight()) / static_cast<float>(std::max(wh, 1));
        return engine_.pixelToContent(wx * kx, wy * ky);
    };
    switch (e.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            syncScreen();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!suspended_) {
                suspended_ = true;
                if (mouseDown_) {
                    mouseDown_ = false;
                    engine_.injectTouch(TouchPhase::Cancelled, lastMouse_.x, lastMouse_.y, 0);
                }
                engine_.injectSystem(SystemEventType::Suspend);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (suspended_) {
                suspended_ = false;
                engine_.injectSystem(SystemEventType::Resume);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (!mouseDown_) {
            mouseDown_ = true;
            const Vec2 p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            lastMouse_ = p;
            engine_.injectTouch(TouchPhase::Began, p.x, p.y, 0);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        {
            const Vec2 p = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            lastMouse_ = p;
            engine_.injectTouch(TouchPhase::Moved, p.x, p.y, 0);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        {
            const Vec2 p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            engine_.injectTouch(TouchPhase::Ended, p.x, p.y, 0);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Normalised 0..1 over the window.
        const Vec2 p = engine_.pixelToContent(e.tfinger.x * static_cast<float>(engine_.pixelWidth()),
                                              e.tfinger.y * static_cast<float>(engine_.pixelHeight()));
        const auto fid = static_cast<std::int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            const int id = nextTouchId_++;
            fingers_[fid] = id;
            engine_.injectTouch(TouchPhase::Began, p.x, p.y, id);
        } else {
            auto it = fingers_.find(fid);
            if (it == fingers_.end()) break;
            const int id = it->second;
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            engine_.injectTouch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p.x, p.y, id);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) break;
        engine_.injectKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
        break;
    case SDL_TEXTINPUT:
        engine_.injectTextInput(e.text.text);
        break;
    default:
        break;
    }
}

void SdlWindowBackend::frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    // The game sets the screen up from the device's size turned landscape; a window (or page)
    // that is upright, or changed without an event, is matched again here.
    syncScreen();
    if (engine_.textInputActive() != textInput_) {
        textInput_ = engine_.textInputActive();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    double ms =
        static_cast<double>(now - lastTick_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    engine_.step(std::clamp(ms, 0.0, kMaxFrameMs));
    const bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    if (!minimised) {
        buildDrawList(engine_.stage(), list_);
        renderer_->render(list_, ScreenMapping::of(engine_));
        SDL_RenderPresent(sdl_);
    }
    if (!vsync_ || minimised) {
        // No vsync to pace us: aim at about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < kFrameMs) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
    }
}

void SdlWindowBackend::finish() {
    if (exitSent_) return;
    exitSent_ = true;
    engine_.injectSystem(SystemEventType::Exit);
}

void SdlWindowBackend::advance(double ms) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    do {
        frame();
        if (closed_ || engine_.quitRequested()) {
            finish();
            engine_.requestQuit();
            return;
        }
    } while (static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq < ms);
}

Capture SdlWindowBackend::capture() {
    Capture f;
    buildDrawList(engine_.stage(), list_);
    renderer_->render(list_, ScreenMapping::of(engine_));
    SDL_GetRendererOutputSize(sdl_, &f.width, &f.height);
    f.rgba.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 4);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, f.rgba.data(), f.width * 4) != 0) {
        logError(std::string("cannot read the window: ") + SDL_GetError());
        f = Capture{};
    }
    SDL_RenderPresent(sdl_);
    return f;
}

int SdlWindowBackend::run() {
    while (!closed_ && !engine_.quitRequested())
        frame();
    finish();
    return 0;
}

std::unique_ptr<Backend> makeWindowBackend(Engine& engine, int ww, int wh) {
    auto b = std::make_unique<SdlWindowBackend>(engine, ww, wh);
    if (!b->ok()) return nullptr;
    return b;
}

} // namespace eng
