#pragma once
// The desktop window: resizable, high-DPI, letterboxed. Mouse and fingers become touches, Escape and
// the Android back key become "back", focus loss or hiding suspends and regaining it resumes,
// closing exits. In a browser the window is the page's canvas and the page's loop calls frame().
#include <cstdint>
#include <map>
#include <memory>

#include "engine/backends/Backend.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/render/DrawList.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlSession;
class SdlRenderer;
class SdlText;

class SdlWindowBackend : public Backend {
  public:
    SdlWindowBackend(Engine& engine, int windowWidth, int windowHeight);
    ~SdlWindowBackend() override;
    bool ok() const { return renderer_ != nullptr; }

    void advance(double ms) override;
    Capture capture() override;
    int run() override;
    bool isHeadless() const override { return false; }
    // One frame: events, a step of the clock by the real time passed, drawing.
    void frame();
    // Sends the exit event once (run() does when the loop ends).
    void finish();

  private:
    void handle(const SDL_Event& e);
    void syncScreen();

    Engine& engine_;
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
    Vec2 lastMouse_;
    int nextTouchId_ = 1;
};

} // namespace eng
