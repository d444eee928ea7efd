#pragma once
// Draws a draw list with an SDL_Renderer: textured triangles for images and text (any affine
// transform), triangle meshes for shapes, clip rects, and masks through an offscreen layer.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class AssetResolver;
class SdlText;
struct TextLayout;

struct RenderStats {
    size_t textures = 0, textureBytes = 0, rasterised = 0, drawCalls = 0;
};

class SdlRenderer : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, const AssetResolver& resolver, std::shared_ptr<SdlText> text);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, const ScreenMapping& screen) override;
    const RenderStats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }
    void dropCaches();

  private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false; // every pixel fully opaque: drawn without blending when not faded
    };
    struct MaskRaster {
        std::vector<std::uint8_t> coverage; // luminance x opacity, 0..255
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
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

    void drawImage(const DrawCommand& c);
    void drawText(const DrawCommand& c);
    void drawRect(const DrawCommand& c);
    void drawCircle(const DrawCommand& c);
    void drawLine(const DrawCommand& c);
    void beginMask(const DrawCommand& c);
    void endMask(const DrawCommand& c);
    void drawPlaceholder(const Affine& m, const Rect2& box, float alpha);

    void applyClip(int clip);
    bool onScreen(const Affine& world, const Rect2& box, float pad) const;
    void texturedQuad(SDL_Texture* t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                      std::uint8_t b, std::uint8_t a, bool opaque = false);
    // The text's raster in one colour (baked in, so drawing it needs no colour modulation).
    Tex* textTexture(const std::string& key, SDL_Surface*& white, const TextLayout& l, int px, int boxPx,
                     TextAlign align, Color colour);
    void fillPolygon(const Affine& m, const std::vector<float>& xy, std::uint32_t rgba);
    void fillRing(const Affine& m, const std::vector<float>& outer, const std::vector<float>& inner,
                  std::uint32_t rgba);

    Tex* imageTexture(const std::string& path, int pw, int ph);
    // A smooth (anti-aliased) raster of a shape described as SVG markup, cached by key.
    Tex* shapeTexture(const std::string& key, const std::string& svg, int pw, int ph);
    bool drawSmoothShape(const DrawCommand& c, const Rect2& viewBox, const std::string& body,
                         const std::string& key);
    const MaskRaster* maskRaster(const std::string& path, int pw, int ph);
    MaskArea maskArea(const DrawCommand& c);
    SDL_Surface* loadSurface(const std::string& path, int pw, int ph, bool& missing);
    void evict();

    SDL_Renderer* renderer_;
    const AssetResolver& resolver_;
    std::shared_ptr<SdlText> text_;
    std::unordered_map<std::string, Tex> textures_;
    std::unordered_map<std::string, MaskRaster> masks_;
    std::unordered_set<std::string> missing_;
    std::vector<Layer> layers_;
    std::vector<DrawCommand> maskCommands_;
    std::vector<SDL_Texture*> layerPool_, uploadPool_;
    int layerW_ = 0, layerH_ = 0;
    const DrawList* list_ = nullptr;
    ScreenMapping screen_;
    Affine toPixel_;
    int currentClip_ = -2;
    std::uint64_t frame_ = 0;
    RenderStats stats_;
};

} // namespace eng
