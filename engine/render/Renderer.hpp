#pragma once
// What a renderer needs to put a draw list on the device: the mapping from content points to device
// pixels (uniform scale, visible area centred; see Engine::configureScreen).
#include <optional>

#include "engine/core/Geometry.hpp"
#include "engine/render/DrawList.hpp"

namespace eng {

class Engine;

struct ScreenMapping {
    float originX = 0, originY = 0; // content point at the target's top-left pixel
    float pixelScale = 1;           // target pixels per content point
    int pixelWidth = 480, pixelHeight = 320;
    std::optional<Letterbox> letterbox; // set when the device screen has bars around it

    Affine contentToPixel() const {
        return Affine::scale(pixelScale, pixelScale) * Affine::translate(-originX, -originY);
    }
    static ScreenMapping of(const Engine& engine);
};

// The stage's draw list for this screen: clipped to the visible area when there are bars.
void buildDrawList(const DisplayObject& root, DrawList& out, const ScreenMapping& screen);

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Clears the whole target (bars included) and draws the list.
    virtual void render(const DrawList& list, const ScreenMapping& screen) = 0;
};

// The pixel size to rasterise a vector image of `points` drawn under a world scale on a screen of
// `pixelScale`. A world scale other than 1 is rounded up to quarter octaves so a zoom animation
// reuses a few rasters instead of making one per frame; the result is capped.
int rasterSize(float points, float pixelScale, float worldScale, int cap = 2048);
// Length of the transformed unit vectors: the horizontal and vertical scale of a transform.
float scaleX(const Affine& m);
float scaleY(const Affine& m);

} // namespace eng
