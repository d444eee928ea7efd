#pragma once
// The yardstick for the renderer's overhead: draws a draw list's images, texts and rects with bare
// SDL calls from textures made beforehand, with no caches, clips or masks to consult. Used by the
// frame benchmark only.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlText;

class SdlBaseline {
  public:
    SdlBaseline(SDL_Renderer* renderer, std::shared_ptr<SdlText> text);
    ~SdlBaseline();
    // Makes every texture the list needs (not timed).
    void prepare(const DrawList& list, const ScreenMapping& screen);
    // Draws the list as prepared.
    void draw(const DrawList& list, const ScreenMapping& screen);

  private:
    SDL_Renderer* renderer_;
    std::shared_ptr<SdlText> text_;
    std::unordered_map<const DisplayObject*, SDL_Texture*> textures_;
    std::vector<SDL_Texture*> owned_;
};

} // namespace eng
