#pragma once
// The desktop window: resizable, high-DPI, letterboxed. Mouse and fingers become touches, the wheel
// scrolls what is under the pointer, Escape and the Android back key become "back", F11 and
// Alt+Enter switch full screen, focus loss or hiding suspends and regaining it resumes, closing
// exits. In a browser the window is the page's canvas and the page's loop calls frame().
//
// The device screen the game laid itself out for stays as it was at start; the window only
// changes how big it is shown. Every frame reads the drawable size anew, so a resize, a move to
// another display or a change of pixel density needs nothing from the scenes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/backends/Backend.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Redraw.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlSession;
class SdlRenderer;
class SdlText;

struct WindowBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the first window goes on a display whose usable area (without panels and docks) is
// `usable`: 80% of it at the device's shape, centred; the device size itself when `exact` asks
// for it and it fits that 80%. Never larger than the usable area, never off it.
WindowBox firstWindowBox(WindowBox usable, int deviceWidth, int deviceHeight, bool exact);

class SdlWindowBackend : public Backend {
  public:
    SdlWindowBackend(Engine& engine, int deviceWidth, int deviceHeight, bool exactSize = false);
    ~SdlWindowBackend() override;
    bool ok() const { return renderer_ != nullptr; }
    // Why the window could not open, in words for the player; empty when it did.
    const std::string& problem() const { return problem_; }

    void advance(double ms) override;
    Capture capture() override;
    int run() override;
    bool isHeadless() const override { return false; }
    bool fullScreen() const override;
    void setFullScreen(bool on) override;
    // One frame: events, a step of the clock by the real time passed, and drawing and presenting
    // when the frame shows something new. The loops of run() and advance() then sleep until an
    // event or the next timer when nothing is moving; a caller with its own loop (a page) does not.
    void frame();
    // Sends the exit event once (run() does when the loop ends).
    void finish();

    // The class (X11) and application id (Wayland) of the window: the menu entry's name, which it
    // also gives as its StartupWMClass, so a desktop puts the game's own icon on the window.
    static const char* windowClass();

    // For tests and tools: the window in screen units, and its SDL id (for synthetic events).
    void resizeWindow(int width, int height);
    WindowBox windowBox() const;
    std::uint32_t windowId() const;
    // What the window itself shows, at its own pixel size, bars included (capture() is the
    // device's screen at the device's size, as a shot wants it).
    Capture windowPixels();
    // Frames run and frames presented since the window opened.
    std::uint64_t frames() const { return frames_; }
    std::uint64_t presents() const { return presents_; }

  private:
    void handle(const SDL_Event& e);
    bool handleShortcut(const SDL_Event& e);
    void syncScreen();
    void setIcon();
    void draw();
    bool drawIfChanged();
    // After a frame that found nothing to do: waits for an event or the next timer, at most maxMs.
    void rest(double maxMs);

    Engine& engine_;
    int deviceW_ = 1, deviceH_ = 1;
    std::string problem_;
    std::unique_ptr<SdlSession> session_;
    std::shared_ptr<SdlText> text_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    DrawList list_;
    std::uint64_t lastTick_ = 0;
    bool mouseDown_ = false, suspended_ = false, closed_ = false, exitSent_ = false, vsync_ = false;
    bool textInput_ = false;
    std::map<std::int64_t, int> fingers_; // SDL finger id -> touch id
    std::set<std::int32_t> swallowed_;    // keys whose release belongs to a shortcut
    Vec2 lastMouse_;
    RedrawGate gate_;
    std::uint64_t frames_ = 0, presents_ = 0;
    double idleMs_ = 0;
    bool cacheBound_ = false;
    int nextTouchId_ = 1;
};

} // namespace eng
