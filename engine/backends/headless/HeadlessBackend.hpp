#pragma once
// No window: the clock moves only when told, frames are drawn by the software renderer into an
// offscreen RGBA surface, for screenshots and tests.
#include <memory>

#include "engine/backends/Backend.hpp"
#include "engine/render/DrawList.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class SdlSession;
class SdlRenderer;
class SdlText;

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(Engine& engine, int pixelWidth, int pixelHeight);
    ~HeadlessBackend() override;
    bool ok() const { return renderer_ != nullptr; }

    void advance(double ms) override;
    Capture capture() override;
    int run() override;
    bool isHeadless() const override { return true; }
    SdlRenderer& renderer() { return *renderer_; }
    const std::shared_ptr<SdlText>& text() const { return text_; }

  private:
    Engine& engine_;
    std::unique_ptr<SdlSession> session_;
    std::shared_ptr<SdlText> text_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    DrawList list_;
    bool cacheBound_ = false;
};

} // namespace eng
