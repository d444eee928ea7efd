#pragma once
// Draws a draw list with an SDL_Renderer: textured quads for images and text (any affine
// transform), triangle meshes for shapes, clip rects, and masks through an offscreen layer.
// Pictures are rasterised at the size they are drawn, on worker threads and through the disk
// cache, and uploaded here on the main thread; a raster larger than the renderer's biggest
// texture is split into tiles.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RasterCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TurnedRaster.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class AssetResolver;
class SdlText;
struct TextLayout;

class RasterPool;
struct RasterJob;

struct RenderStats {
    // rasterised: pictures made (from the master or the disk cache); fromDisk: of those, read from
    // the disk cache; turned: upright rasters made for turned pictures; standIns: pictures drawn
    // from a raster of another size while theirs was still being made; baked: rasters made with a
    // steady tint or fade in them.
    size_t textures = 0, textureBytes = 0, rasterised = 0, fromDisk = 0, turned = 0, drawCalls = 0;
    size_t standIns = 0, baked = 0;
    // Of the last frame's copies: drawn at another size than their raster's (scaled), and tinted or
    // faded as they were drawn on the software renderer (modulated).
    size_t scaled = 0, modulated = 0;
};

// A rectangle in whole target pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One pixel-touching call of a frame, cut to what it could change (its clip and the target): a copy
// from `texture` (src -> dst), or, without a texture, a fill of dst in `fill` (0xRRGGBBAA). The
// frame benchmarks replay these as plain copies to find the least a frame of that area can cost.
struct CopyRecord {
    SDL_Texture* texture = nullptr;
    PixelRect src, dst;
    std::uint32_t fill = 0;
};

// Bytes of textures a renderer keeps for a target of this size before the ones drawn longest ago
// go: a few screens' worth (a scene, the one it replaces, an overlay), within fixed bounds.
size_t textureBudgetFor(int pixelWidth, int pixelHeight);

class SdlRenderer : public Renderer, public PictureWarmer {
  public:
    SdlRenderer(SDL_Renderer* renderer, const AssetResolver& resolver, std::shared_ptr<SdlText> text);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, const ScreenMapping& screen) override;
    const RenderStats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }
    void dropCaches();

    // Rasters of vector masters are kept in (and read from) this folder; empty: no disk cache.
    void setDiskCache(const std::string& dir, size_t maxBytes = RasterCache::kDefaultMaxBytes);
    bool hasDiskCache() const;
    // Waits until the workers have made and written everything asked of them.
    void finishWork();
    // Largest texture side the renderer takes (0: no limit); tests lower it to see tiles.
    int maxTextureSize() const { return maxTexture_; }
    void setMaxTextureSize(int pixels) { maxTexture_ = pixels; }
    // A window never waits for a picture a worker is still making: it draws one of another size
    // meanwhile, or leaves the picture out until it is in. Headless frames wait, so shots are exact.
    void setStandIns(bool allowed) { standIns_ = allowed; }
    // True when the last frame lacked a picture it will have later, so a later frame will differ.
    bool drewStandIns() const { return drewStandIns_; }
    // Records what each following frame touches (null: nothing recorded).
    void setCopyLog(std::vector<CopyRecord>* log) { copyLog_ = log; }
    // The bytes of textures kept between frames for the current target (textureBudgetFor), unless set.
    size_t textureBudget() const;
    void setTextureBudget(size_t bytes) { budgetOverride_ = bytes; }
    // Where frames go: a texture made as a render target, or null for the window itself.
    void setTarget(SDL_Texture* target) { target_ = target; }

    // PictureWarmer: the pictures and masks of root (as it stands, on this screen) made on the
    // workers; its texts and shapes are made on the main thread, a few milliseconds a frame.
    void warm(const DisplayObject& root, const ScreenMapping& screen) override;
    // True until all of that is ready as textures, which each frame works on first.
    bool warming() const override;
    // Turns what the workers finished into textures now (render() does it first thing), and goes
    // on with the warmed view's texts and shapes.
    void uploadFinished();
    void work() override { uploadFinished(); }

  private:
    struct Tile {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0; // part of the raster, in its pixels
    };
    struct Tex {
        std::vector<Tile> tiles; // one, unless the raster is larger than the biggest texture
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t id = 0;
        bool opaque = false; // every pixel fully opaque: drawn without blending when not faded
        // The pixels, kept once the picture has been drawn turned (software renderer only).
        std::shared_ptr<const CachedRaster> source;
        ModulationHistory mods; // tints and fades it was drawn with, for baking a steady one in
    };
    using SourceFn = std::function<std::shared_ptr<const CachedRaster>()>;
    struct TurnKey {
        std::uint64_t id;
        int q[4];
        std::uint32_t mod = 0xFFFFFFFFu; // baked-in colour and alpha; all 255: none
        bool operator==(const TurnKey& o) const {
            return id == o.id && q[0] == o.q[0] && q[1] == o.q[1] && q[2] == o.q[2] && q[3] == o.q[3] &&
                   mod == o.mod;
        }
    };
    struct TurnHash {
        size_t operator()(const TurnKey& k) const;
    };
    struct Turned {
        Tex tex;
        int x = 0, y = 0;
        std::shared_ptr<const CachedRaster> pixels; // unmodulated ones: kept for baking
        ModulationHistory mods;
    };
    // What an image command needs, worked out before the frame draws.
    struct ImageSlot {
        std::string key;
        int pw = 0, ph = 0;
        Tex* tex = nullptr;
        bool upright = false; // box: the whole pixels it covers (both edges rounded)
        PixelRect box;
        std::uint32_t mod = 0xFFFFFFFFu; // tint and fade (0xRRGGBBAA)
        bool baked = false;              // tex has mod in it already
    };
    struct MaskRaster {
        std::vector<std::uint8_t> coverage; // luminance x opacity, 0..255
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        // The coverage of each screen pixel where the mask was last drawn: a mask that stays put
        // (a store page's window) is not sampled again every frame.
        struct Placed {
            Affine m;
            int x = 0, y = 0, w = 0, h = 0;
            float mw = 0, mh = 0;
            std::vector<float> coverage;
        };
        mutable Placed placed;
    };
    struct Layer {
        SDL_Texture* target = nullptr;
        int clip = -1;
    };
    // Where a mask lands on the layer, in pixels, and the raster it is read from.
    struct MaskArea {
        const MaskRaster* raster = nullptr;
        float mw = 0, mh = 0; // the mask's size in its own units
        int x = 0, y = 0, w = 0, h = 0;
    };

    void drawImage(const DrawCommand& c, ImageSlot* slot);
    // Keys and pixel sizes of the pictures in the list; those not yet made are handed to the workers.
    void prepareImages(const DrawList& list, bool urgent, std::vector<ImageSlot>* slots,
                       std::vector<std::shared_ptr<RasterJob>>* started);
    // The pixels the list's first command covers with opaque colour, drawn without blending; empty if none.
    PixelRect opaqueCover(const DrawList& list) const;
    // The raster an image command is drawn from (key, size, pixel box); false when nothing of it
    // shows. settled: the view stands as it will be drawn (warming), so sizes are exact at once.
    bool imageSlot(const DrawCommand& c, bool settled, ImageSlot& out);
    bool maskSize(const DrawCommand& c, int& pw, int& ph) const;
    // The warmed view's texts and shapes, for at most a few milliseconds.
    void warmOnMainThread();
    // Uploads what the workers have finished.
    void collectFinished();
    Tex* upload(const std::string& key, const CachedRaster& raster, bool counted);
    bool makeTiles(Tex& t, const CachedRaster& raster);
    void destroy(Tex& t);
    Tex* standInFor(const std::string& path, const std::string& key);
    void drawText(const DrawCommand& c);
    void drawRect(const DrawCommand& c);
    void drawCircle(const DrawCommand& c);
    void drawLine(const DrawCommand& c);
    void beginMask(const DrawCommand& c);
    void endMask(const DrawCommand& c);
    void drawPlaceholder(const Affine& m, const Rect2& box, float alpha);

    void applyClip(int clip);
    // Where drawing can land now: the clip in force, within the target.
    PixelRect drawBounds() const;
    void record(SDL_Texture* texture, const PixelRect& src, const PixelRect& dst, std::uint32_t fill = 0);
    bool onScreen(const Affine& world, const Rect2& box, float pad) const;
    // An upright raster into whole pixels: 1:1 when the box is the raster's size (a plain copy, cut
    // to the clip first), scaled otherwise.
    void copyUpright(Tex& t, const PixelRect& box, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                     std::uint8_t a, bool opaque);
    // The raster of slot with its steady tint and fade baked in, once there is one (made now
    // headless, on a worker in a window); null meanwhile.
    Tex* bakedImage(Tex& plain, const ImageSlot& slot, const std::string& path);
    void texturedQuad(Tex& t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::uint8_t a, bool opaque = false, const SourceFn* source = nullptr);
    void tileQuad(SDL_Texture* t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b, std::uint8_t a, bool blend);
    // Software renderer: a turned picture as a plain copy of an upright raster made for its angle.
    bool turnedCopy(Tex& t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a, const SourceFn& source);
    // The text's raster in one colour (baked in, so drawing it needs no colour modulation).
    Tex* textTexture(const std::string& key, SDL_Surface*& white, const TextLayout& l, float px, int boxPx,
                     TextAlign align, Color colour);
    // That raster (plain) with a fade baked in: one made before, or made now if the fade is steady.
    Tex* bakedText(Tex& plain, const std::string& key, const TextLayout& l, float px, int boxPx,
                   TextAlign align, Color colour, std::uint8_t alpha);
    void fillPolygon(const Affine& m, const std::vector<float>& xy, std::uint32_t rgba);
    void fillRing(const Affine& m, const std::vector<float>& outer, const std::vector<float>& inner,
                  std::uint32_t rgba);

    Tex* imageTexture(const std::string& key, const std::string& path, int pw, int ph);
    // A smooth (anti-aliased) raster of a shape described as SVG markup, cached by key.
    Tex* shapeTexture(const std::string& key, const std::string& svg, int pw, int ph);
    static std::shared_ptr<CachedRaster> shapeRaster(const std::string& svg, int pw, int ph);
    static std::shared_ptr<CachedRaster> tintedText(SDL_Surface* white, Color colour);
    bool drawSmoothShape(const DrawCommand& c, const Rect2& viewBox, const std::string& body,
                         const std::string& key);
    const MaskRaster* maskRaster(const std::string& path, int pw, int ph);
    MaskArea maskArea(const DrawCommand& c);
    // The mask's coverage of each pixel of the area, kept while the mask stays where it is.
    const MaskRaster::Placed& placedCoverage(const MaskRaster& mask, const Affine& m, int x, int y, int w,
                                             int h, float mw, float mh);
    // The picture's raster, made now (or taken from the workers); null when it cannot be made.
    std::shared_ptr<const CachedRaster> rasterNow(const std::string& key, const std::string& path, int pw,
                                                  int ph, std::uint32_t mod = 0xFFFFFFFFu);
    void noteMissing(const std::string& path, const std::string& why);
    void evict();
    // Destroys textures not drawn in this frame, oldest first, until at most target bytes are kept.
    void dropStale(size_t target);
    static constexpr std::uint64_t kWarmKeepFrames = 30; // longer than an entrance waits

    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    std::shared_ptr<SdlText> text_;
    std::unique_ptr<RasterPool> pool_;
    std::unordered_map<std::string, Tex> textures_;
    std::unordered_map<std::string, std::shared_ptr<RasterJob>> jobs_; // pictures being made
    std::vector<std::shared_ptr<RasterJob>> warmJobs_;
    std::unordered_map<std::string, std::string> lastKeyOf_; // path -> key of its latest raster
    std::unordered_map<TurnKey, Turned, TurnHash> turned_;
    std::vector<ImageSlot> slots_;
    struct WarmView {
        std::weak_ptr<const DisplayObject> root;
        ScreenMapping screen;
        size_t next = 0;
    };
    std::vector<WarmView> warmViews_;
    bool warmOnly_ = false; // making textures without drawing them
    std::unordered_map<std::string, MaskRaster> masks_;
    std::unordered_set<std::string> missing_;
    std::vector<Layer> layers_;
    std::vector<DrawCommand> maskCommands_;
    std::vector<SDL_Texture*> layerPool_, uploadPool_;
    std::vector<std::uint8_t> maskPixels_;
    int layerW_ = 0, layerH_ = 0;
    const DrawList* list_ = nullptr;
    ScreenMapping screen_;
    Affine toPixel_;
    int currentClip_ = -2;
    PixelRect clipPx_; // the clip rect in force, valid when clipped_
    bool clipped_ = false;
    std::vector<CopyRecord>* copyLog_ = nullptr;
    size_t budgetOverride_ = 0;
    // Keys of scaled pictures asked for in this frame and the last, by frame parity: one at a steady
    // scale gets a raster of its exact size, one whose scale moves keeps to a few sizes.
    std::unordered_set<std::string> asked_[2];
    std::uint64_t frame_ = 0, nextId_ = 0;
    int maxTexture_ = 0;
    bool software_ = false, standIns_ = false, drewStandIns_ = false;
    RenderStats stats_;
};

} // namespace eng
