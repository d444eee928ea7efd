#pragma once
// The yardstick for the renderer's overhead: draws a draw list with bare SDL calls from textures
// made beforehand, off the clock. It draws the same pixels as the software renderer and makes the
// same choices a careful hand-written SDL program would: each upright raster made at the pixel box
// it is drawn into and copied 1:1, opaque pictures copied without blending, a steady tint or fade
// baked into a raster of its own, text in its colours with the emboss copies, clips, circles, masks
// through an offscreen layer, turned pictures as upright rasters made for their angle (not lines).
// It looks nothing up while drawing and has no caches to keep. The frame benchmarks and the test
// that holds it to the renderer's pixels use it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RasterCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TurnedRaster.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlText;

class SdlBaseline {
  public:
    SdlBaseline(SDL_Renderer* renderer, std::shared_ptr<SdlText> text);
    ~SdlBaseline();
    SdlBaseline(const SdlBaseline&) = delete;
    SdlBaseline& operator=(const SdlBaseline&) = delete;
    // Makes every texture and mask the list needs (not timed; rasters are kept across calls). Call
    // it once a frame, as the renderer draws once a frame: a tint or fade held for two frames is
    // baked in.
    void prepare(const DrawList& list, const ScreenMapping& screen);
    // Draws the list as prepared.
    void draw(const DrawList& list, const ScreenMapping& screen);

  private:
    // One texture and where it goes: 1:1 at (x, y) when upright, else into the box.
    struct Copy {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        bool upright = false, opaque = false, baked = false;
        int tx = 0, ty = 0; // turned: the raster's offset from the snapped corner
        bool turned = false;
    };
    struct Prepared {
        Copy copy[3]; // text: colour, shadow, highlight
        Rect2 box;    // text: the raster's box in points
    };
    struct Made {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<const CachedRaster> pixels; // kept for turning and baking
        ModulationHistory mods;
    };
    struct Turned {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0;
        bool baked = false;
        std::shared_ptr<CachedRaster> pixels;
        ModulationHistory mods;
    };
    struct MaskPrep {
        int x = 0, y = 0, w = 0, h = 0; // area on the screen, pixels
        std::vector<float> coverage;    // per area pixel
    };

    // The texture of key, made from raster unless it is already there.
    Made* keep(const std::string& key, std::shared_ptr<const CachedRaster> raster);
    Made* picture(const std::string& path, int pw, int ph);
    // The raster of key (made from plain) with mod baked in: one made before, or made now when the
    // modulation has held since the last frame; null otherwise.
    Made* baked(const std::string& key, Made& plain, std::uint32_t mod, const std::string& path, int pw,
                int ph);
    // The upright raster of plain drawn under m into box with the modulation mod (0xRRGGBBAA), on the
    // software renderer, with the renderer's rule for baking a steady modulation in; empty otherwise.
    Turned turnedFor(const std::string& key, const Made& plain, const Affine& m, const Rect2& box,
                     std::uint32_t mod);
    bool visible(const Affine& m, const Rect2& box, float pad) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<SdlText> text_;
    std::unordered_map<std::string, Made> made_;
    std::unordered_map<std::string, Turned> turned_;
    bool software_ = false;
    std::uint64_t frame_ = 0;
    std::unordered_map<const DisplayObject*, Prepared> prepared_;
    std::unordered_map<const DisplayObject*, MaskPrep> masks_;
    std::vector<SDL_Texture*> layers_, uploads_;
    std::vector<unsigned char> pixels_;
    int layerW_ = 0, layerH_ = 0;
};

} // namespace eng
