#pragma once
// Fonts through SDL_ttf: opens faces by logical name and size, lays text out into lines (the same
// layout for measuring and drawing, so a text's box always fits what is drawn) and renders lines to
// white surfaces the renderer tints.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/display/DisplayObject.hpp"

struct _TTF_Font;
struct SDL_Surface;

namespace eng {

class AssetResolver;

struct TextLayout {
    std::vector<std::string> lines;
    std::string fontFile;        // the face actually used (the CJK face when the font lacks glyphs)
    float width = 0, height = 0; // box in points: the wrap width when wrapping, else the widest line
    float lineHeight = 0;
};

class SdlText : public TextMetrics {
  public:
    explicit SdlText(const AssetResolver& resolver);
    ~SdlText() override;

    Vec2 measure(const std::string& text, const std::string& font, float size, float wrapWidth) override;
    const TextLayout& layout(const std::string& text, const std::string& font, float size, float wrapWidth);
    // White text on transparent, lines aligned within a box of boxWidthPx. Caller frees it. The
    // pixel size goes to a quarter of a pixel, so a text is rasterised at the size it is shown.
    SDL_Surface* render(const TextLayout& layout, float pixelSize, int boxWidthPx, TextAlign align);

  private:
    // A face at a size in quarters of a pixel.
    _TTF_Font* open(const std::string& file, int quarterPixels);
    std::string faceFor(const std::string& text, const std::string& font);
    const std::string& cjkFace(bool bold);
    // Whether the face has a glyph for every non-ASCII character of the text.
    bool covers(const std::string& file, const std::string& text);

    const AssetResolver& resolver_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::unordered_map<std::string, std::string> faceForFont_;
    std::optional<std::string> cjkRegular_, cjkBold_;
    std::unordered_map<std::string, TextLayout> layouts_;
    bool warnedNoFont_ = false;
};

} // namespace eng
