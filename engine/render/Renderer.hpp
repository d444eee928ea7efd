#pragma once
// What a renderer needs to put a draw list on the device: the mapping from content points to device
// pixels (uniform scale, visible area centred; see Engine::configureScreen).
#include <optional>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/render/DrawList.hpp"

namespace eng {

class Engine;
class Platform;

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

// Makes the pictures a subtree will need before it is drawn (a scene about to come on), away from
// the frame. The scene manager calls it; a renderer that can work ahead implements it.
class PictureWarmer {
  public:
    virtual ~PictureWarmer() = default;
    // Starts on what root needs, drawn as it stands now on this screen; returns at once.
    virtual void warm(const DisplayObject& root, const ScreenMapping& screen) = 0;
    // True while pictures asked for by warm() are still being made.
    virtual bool warming() const = 0;
    // A slice of the part only the main thread may do (textures, texts), while an entrance waits:
    // the scene manager calls it once a step, so warming ends even if no frame is drawn meanwhile.
    virtual void work() {}
};

// Where picture rasters are kept between runs: a folder in the platform's caches folder.
std::string rasterCacheDir(Platform& platform);

// Largest raster side made for a picture. Past the renderer's biggest texture a raster is drawn in
// tiles, so this only guards against absurd sizes (a picture zoomed far past the screen).
constexpr int kMaxRasterSide = 8192;

// The pixel size to rasterise a vector image of `points` drawn under a world scale on a screen of
// `pixelScale`. A world scale other than 1 is rounded up to quarter octaves so a zoom animation
// reuses a few rasters instead of making one per frame; the result is capped.
int rasterSize(float points, float pixelScale, float worldScale, int cap = kMaxRasterSide);
// Length of the transformed unit vectors: the horizontal and vertical scale of a transform.
float scaleX(const Affine& m);
float scaleY(const Affine& m);

} // namespace eng
