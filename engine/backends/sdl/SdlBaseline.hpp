#pragma once
// The yardstick for the renderer's overhead: draws a draw list with bare SDL calls from textures
// made beforehand. It draws the same pixels as the renderer (the same raster sizes, text in its
// colours with the emboss copies, clips, circles, masks through an offscreen layer, turned pictures
// as upright rasters made for their angle on the software renderer; not lines), but
// looks nothing up while drawing and has no caches to keep. Used by the frame benchmarks only.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RasterCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TurnedRaster.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class SdlText;

class SdlBaseline {
  public:
    SdlBaseline(SDL_Renderer* renderer, std::shared_ptr<SdlText> text);
    ~SdlBaseline();
    SdlBaseline(const SdlBaseline&) = delete;
    SdlBaseline& operator=(const SdlBaseline&) = delete;
    // Makes every texture and mask the list needs (not timed; rasters are kept across calls).
    void prepare(const DrawList& list, const ScreenMapping& screen);
    // Draws the list as prepared.
    void draw(const DrawList& list, const ScreenMapping& screen);

  private:
    struct Prepared {
        SDL_Texture* texture[3] = {nullptr, nullptr, nullptr}; // text: colour, shadow, highlight
        Rect2 box;                                             // text: the raster's box in points
        // Turned on the software renderer: an upright raster made for the angle, as the renderer
        // draws it, and its offset from the snapped corner.
        SDL_Texture* turned[3] = {nullptr, nullptr, nullptr};
        int tx[3] = {0, 0, 0}, ty[3] = {0, 0, 0};
        bool baked[3] = {false, false, false}; // tint and fade already in the raster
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

    SDL_Texture* cached(const std::string& key);
    void keep(const std::string& key, SDL_Texture* t);
    // Makes the texture (and keeps its pixels for turning) unless it is already there.
    void make(const std::string& key, SDL_Surface* surface);
    // The upright raster of key drawn under m into box with the modulation mod (0xRRGGBBAA), on the
    // software renderer, with the renderer's rule for baking a steady modulation in; null otherwise.
    Turned turnedFor(const std::string& key, const Affine& m, const Rect2& box, std::uint32_t mod);
    bool visible(const Affine& m, const Rect2& box, float pad) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<SdlText> text_;
    std::unordered_map<std::string, SDL_Texture*> cache_;
    std::unordered_map<std::string, std::shared_ptr<CachedRaster>> sources_;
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
