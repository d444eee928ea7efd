#include "engine/backends/sdl/SdlWindowBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/SdlRenderer.hpp"
#include "engine/backends/sdl/SdlSession.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/core/Log.hpp"

namespace eng {
namespace {

constexpr double kMaxFrameMs = 100; // a stall (dragging the window, a breakpoint) is not game time
constexpr int kIconPixels = 128;

// The display the player is looking at: the one under the mouse, else the first.
int displayUnderMouse() {
    int mx = 0, my = 0;
    SDL_GetGlobalMouseState(&mx, &my);
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && mx >= r.x && my >= r.y && mx < r.x + r.w && my < r.y + r.h)
            return i;
    }
    return 0;
}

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

WindowBox firstWindowBox(WindowBox usable, int dw, int dh, bool exact) {
    if (usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1136, 640};
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    const double tw = usable.w * 0.8, th = usable.h * 0.8;
    WindowBox b;
    if (exact && dw <= tw && dh <= th) {
        b.w = dw;
        b.h = dh;
    } else {
        const double s = std::min(tw / dw, th / dh);
        b.w = std::max(1, static_cast<int>(std::lround(dw * s)));
        b.h = std::max(1, static_cast<int>(std::lround(dh * s)));
    }
    b.x = usable.x + (usable.w - b.w) / 2;
    b.y = usable.y + (usable.h - b.h) / 2;
    return b;
}

const char* SdlWindowBackend::windowClass() {
#ifdef GRUBBLY_APP_ID
    return GRUBBLY_APP_ID;
#else
    return "grubbly";
#endif
}

SdlWindowBackend::SdlWindowBackend(Engine& engine, int dw, int dh, bool exact)
    : engine_(engine), deviceW_(std::max(dw, 1)), deviceH_(std::max(dh, 1)) {
    // Each frame is stepped by the real time it took, so it never needs to wait for the network.
    engine_.setNetworkWait(false);
    // The desktop matches the window to the menu entry by this name (a variable the player set wins).
    ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass(), 0);
    session_ = std::make_unique<SdlSession>(false);
    if (!session_->ok()) {
        problem_ = std::string("the window system could not start (") + SDL_GetError() + ")";
        return;
    }
    // With no display to talk to, SDL falls back to a driver that draws nowhere: a game nobody
    // sees, running until it is killed. Only a driver asked for by name (tests) may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool nowhere =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (nowhere && !(asked && *asked)) {
        problem_ = "there is no display to show a window on (DISPLAY and WAYLAND_DISPLAY name none "
                   "that answers)";
        return;
    }
    const int display = displayUnderMouse();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0)
        usable = {0, 0, 0, 0};
    const WindowBox box = firstWindowBox({usable.x, usable.y, usable.w, usable.h}, dw, dh, exact);
    window_ = SDL_CreateWindow("Grubbly", box.x, box.y, box.w, box.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        problem_ = std::string("the window could not be made (") + SDL_GetError() + ")";
        return;
    }
    SDL_SetWindowMinimumSize(window_, 160, 100);
    setIcon();
    sdl_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (sdl_) {
        vsync_ = true;
    } else {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
        problem_ = std::string("nothing can draw in the window (") + SDL_GetError() + ")";
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0)
        logInfo(std::string("drawing with the ") + info.name + " renderer");
    text_ = std::make_shared<SdlText>(AssetResolver::shared());
    setTextMetrics(text_.get());
    renderer_ = std::make_unique<SdlRenderer>(sdl_, AssetResolver::shared(), text_);
    // A window never stalls a frame for a picture: scenes are warmed before their entrance, and a
    // picture still being made is drawn from another size meanwhile, or a frame later.
    renderer_->setStandIns(true);
    engine_.setPictureWarmer(renderer_.get());
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1))
        engine_.setWakeHook([wakeEvent] {
            SDL_Event w{};
            w.type = wakeEvent;
            SDL_PushEvent(&w);
        });
    // The device screen the game lays out for; the window shows it at whatever size it has.
    engine_.configureScreen(engine_.contentWidth(), engine_.contentHeight(), std::max(dw, 1),
                            std::max(dh, 1));
    SDL_ShowWindow(window_);
    syncScreen();
    SDL_StopTextInput(); // SDL starts with it on; a text field turns it on when it has focus
    lastTick_ = SDL_GetPerformanceCounter();
}

SdlWindowBackend::~SdlWindowBackend() {
    engine_.setWakeHook(nullptr);
    if (renderer_ && engine_.pictureWarmer() == renderer_.get()) engine_.setPictureWarmer(nullptr);
    if (textInput_) SDL_StopTextInput();
    if (text_ && textMetrics() == text_.get()) setTextMetrics(nullptr);
    renderer_.reset();
    text_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindowBackend::setIcon() {
    // The game's own icon, from its vector master.
    const auto icon = AssetResolver::shared().resolveImage("media/icons/icon.png");
    SDL_Surface* s = nullptr;
    if (icon && icon->vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(icon->file.c_str(), "rb")) {
            s = IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels);
            SDL_RWclose(rw);
        }
    }
    if (!s) {
        logWarn("window: no icon (media/icons/icon.svg is missing)");
        return;
    }
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlWindowBackend::syncScreen() {
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(sdl_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    engine_.setViewport(pw, ph);
}

bool SdlWindowBackend::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindowBackend::setFullScreen(bool on) {
    if (!window_ || on == fullScreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarn(std::string("window: cannot switch full screen: ") + SDL_GetError());
    syncScreen();
}

void SdlWindowBackend::resizeWindow(int w, int h) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(w, 1), std::max(h, 1));
    syncScreen();
}

WindowBox SdlWindowBackend::windowBox() const {
    WindowBox b;
    if (!window_) return b;
    SDL_GetWindowPosition(window_, &b.x, &b.y);
    SDL_GetWindowSize(window_, &b.w, &b.h);
    return b;
}

std::uint32_t SdlWindowBackend::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

// F11 and Alt+Enter belong to the window, not the game: they switch full screen and neither their
// press nor their release reaches the game.
bool SdlWindowBackend::handleShortcut(const SDL_Event& e) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (e.type == SDL_KEYUP) {
        if (!swallowed_.erase(k)) return false;
        return true;
    }
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    const bool toggle = k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER));
    if (!toggle) return false;
    swallowed_.insert(k);
    if (e.key.repeat) return true;
    setFullScreen(!fullScreen());
    engine_.platform().fullScreenChanged(fullScreen());
    return true;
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
    case SDL_RENDER_DEVICE_RESET:
        // Every texture went with the device; they are made again as they are drawn.
        renderer_->dropCaches();
        gate_.invalidate();
        break;
    case SDL_RENDER_TARGETS_RESET:
        gate_.invalidate();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            syncScreen();
            gate_.invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            gate_.invalidate();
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
            gate_.invalidate();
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
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        const Vec2 p = toContent(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
        engine_.injectWheel(p.x, p.y, dx, dy);
        break;
    }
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
        if (handleShortcut(e)) break;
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

void SdlWindowBackend::draw() {
    // The size can change between events and this frame (a display change, a full-screen switch).
    syncScreen();
    const ScreenMapping screen = ScreenMapping::of(engine_);
    buildDrawList(engine_.stage(), list_, screen);
    renderer_->render(list_, screen);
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
    ++frames_;
    const bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    const bool presented = !minimised && drawIfChanged();
    // Nothing new on the screen and nothing moving: the loop (run, advance) sleeps until an event
    // or the next timer instead of pacing the next frame.
    idleMs_ = presented ? 0 : engine_.idleMs();
    if (idleMs_ > kFrameMs) return;
    if (!vsync_ || !presented) {
        // No vsync to pace us: aim at about 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < kFrameMs) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
    }
}

bool SdlWindowBackend::drawIfChanged() {
    if (!cacheBound_) {
        // The platform is set after the window is made, so its caches folder is asked for here.
        cacheBound_ = true;
        renderer_->setDiskCache(rasterCacheDir(engine_.platform()));
    }
    // The size can change between events and this frame (a display change, a full-screen switch).
    syncScreen();
    const ScreenMapping screen = ScreenMapping::of(engine_);
    buildDrawList(engine_.stage(), list_, screen);
    if (!gate_.needsDraw(list_, screen) && !renderer_->drewStandIns()) {
        // The scene manager holds an entrance until its warmed pictures are textures.
        if (renderer_->warming()) renderer_->uploadFinished();
        return false;
    }
    renderer_->render(list_, screen);
    SDL_RenderPresent(sdl_);
    gate_.presented();
    ++presents_;
    return true;
}

void SdlWindowBackend::rest(double maxMs) {
    const double idle = idleMs_;
    idleMs_ = 0;
    if (idle <= kFrameMs || maxMs <= 0) return;
    // Bounded anyway: a wake-up a second is nothing, and it covers a waker that was never called.
    const auto wait = static_cast<int>(std::clamp(std::min(idle, maxMs), 1.0, 1000.0));
    SDL_Event e;
    const bool woken = SDL_WaitEventTimeout(&e, wait) != 0;
    // Game time catches up first (a sleep the loop chose is game time, a stall past it is not), so
    // what the event starts is timed from the moment it came, not from before the sleep.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double slept =
        static_cast<double>(now - lastTick_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTick_ = now;
    engine_.step(std::clamp(slept, 0.0, wait + kMaxFrameMs));
    if (woken) handle(e);
}

void SdlWindowBackend::finish() {
    if (exitSent_) return;
    exitSent_ = true;
    engine_.injectSystem(SystemEventType::Exit);
}

void SdlWindowBackend::advance(double ms) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    double left = ms;
    do {
        frame();
        if (closed_ || engine_.quitRequested()) {
            finish();
            engine_.requestQuit();
            return;
        }
        left = ms - static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq;
        rest(left); // an idle frame sleeps, but no further than the time asked for
        left = ms - static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq;
    } while (left > 0);
}

Capture SdlWindowBackend::capture() {
    // A shot is the device's screen at its own pixel size, whatever size the window has: the
    // frame is drawn again into a texture of that size, laid out as the device shows it.
    Capture f;
    const int vw = engine_.pixelWidth(), vh = engine_.pixelHeight();
    engine_.setViewport(deviceW_, deviceH_);
    const ScreenMapping device = ScreenMapping::of(engine_);
    engine_.setViewport(vw, vh);
    SDL_Texture* target =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, deviceW_, deviceH_);
    if (!target) {
        logError(std::string("cannot make a picture of the screen: ") + SDL_GetError());
        return f;
    }
    DrawList list;
    buildDrawList(engine_.stage(), list, device);
    renderer_->setStandIns(false); // a shot is exact: it waits for every picture
    renderer_->setTarget(target);
    renderer_->render(list, device);
    f.width = deviceW_;
    f.height = deviceH_;
    f.rgba.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height) * 4);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, f.rgba.data(), f.width * 4) != 0) {
        logError(std::string("cannot read the picture of the screen: ") + SDL_GetError());
        f = Capture{};
    }
    renderer_->setTarget(nullptr);
    renderer_->setStandIns(true);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_DestroyTexture(target);
    gate_.invalidate(); // the window itself shows the frame again at its own size
    return f;
}

Capture SdlWindowBackend::windowPixels() {
    Capture f;
    renderer_->setStandIns(false);
    draw();
    renderer_->setStandIns(true);
    gate_.needsDraw(list_, ScreenMapping::of(engine_));
    gate_.presented();
    ++presents_;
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
    while (!closed_ && !engine_.quitRequested()) {
        frame();
        rest(1e9);
    }
    finish();
    return 0;
}

std::unique_ptr<Backend> makeWindowBackend(Engine& engine, int dw, int dh, bool exact, std::string* problem) {
    auto b = std::make_unique<SdlWindowBackend>(engine, dw, dh, exact);
    if (!b->ok()) {
        if (problem) *problem = b->problem();
        return nullptr;
    }
    return b;
}

} // namespace eng
