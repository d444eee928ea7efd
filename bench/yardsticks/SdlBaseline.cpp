/*
 * Draws a draw list with plain SDL calls in two passes. prepare walks the commands, makes or finds
 * the textures they need, and works out where each goes and how much each mask lets through; draw
 * walks the list again and issues the copies, fills, triangles and mask layers. prepare must run
 * first with the same list and screen mapping, since draw looks its results up by object and picks
 * layers by mask depth. Textures made from rasters stay cached in made_ and turned_ from frame to
 * frame, while placements and mask coverage are rebuilt each time.
 */
#include "yardsticks/SdlBaseline.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/RasterPool.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/render/TurnedRaster.hpp"

namespace eng {
namespace {

// The picture's raster exactly as the renderer's workers make it.
std::shared_ptr<const CachedRaster> rasterOf(const std::string& path, int pw, int ph,
                                             std::uint32_t mod = kNoModulation) {
    RasterJob job;
    job.path = path;
    job.w = pw;
    job.h = ph;
    job.mod = mod;
    job.resolved = AssetResolver::shared().resolveImage(path);
    // Called directly rather than queued, so the raster can be read on the next line. It may be
    // null, which keep and the mask code both test for.
    RasterPool::make(job, AssetResolver::shared(), nullptr);
    return job.raster;
}

// White text coverage -> the colour, as the text is drawn.
std::shared_ptr<CachedRaster> tinted(SDL_Surface* white, Color col) {
    auto out = std::make_shared<CachedRaster>();
    out->width = white->w;
    out->height = white->h;
    out->rgba.resize(static_cast<size_t>(white->w) * static_cast<size_t>(white->h) * 4);
    for (int y = 0; y < white->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them, while the output rows are packed at
        // four bytes a pixel.
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) + y * white->pitch);
        std::uint8_t* o = out->rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(white->w) * 4;
        for (int x = 0; x < white->w; ++x) {
            Uint8 r, g, b, a;
            // Just the alpha of the white text is used, as coverage. It is scaled by the colour's
            // own alpha: coverage 128 in a colour of alpha 128 gives 128 * 128 / 255 = 64.
            SDL_GetRGBA(in[x], white->format, &r, &g, &b, &a);
            o[4 * x] = col.r;
            o[4 * x + 1] = col.g;
            o[4 * x + 2] = col.b;
            o[4 * x + 3] = static_cast<std::uint8_t>(static_cast<unsigned>(a) * col.a / 255u);
        }
    }
    return out;
}

// Fixed at three decimals. The result also ends up in the circle cache key, so sizes that print
// alike share one raster.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// Builds SVG attributes with a leading space, so results can be joined directly. Alpha goes into a
// separate opacity attribute because the six hex digits hold none: alpha 128 becomes 0.502.
std::string paint(const char* what, Color c) {
    if (c.a == 0) return std::string(" ") + what + "=\"none\"";
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
    return std::string(" ") + what + "=\"" + hex + "\" " + what + "-opacity=\"" + num(c.a / 255.0f) + "\"";
}

// A circle as the renderer rasterises it: about its own centre, one point of margin.
float circleExtent(const Circle& ci) {
    // A stroke straddles the outline, so half its width lies outside the radius: radius 10 with a
    // stroke of 4 gives 10 + 2 + 1 = 13. prepare and draw both take the extent from here, so
    // raster and quad agree.
    const bool stroked = ci.strokeWidth > 0 && ci.stroke.a > 0;
    return ci.radius + (stroked ? ci.strokeWidth / 2 : 0) + 1;
}

std::uint8_t alphaOf(float alpha, std::uint8_t a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * a));
}

// Colour and alpha as 0xRRGGBBAA, alpha a.
std::uint32_t pack(Color c, std::uint8_t a) {
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | a;
}

// Compared exactly, so the slightest turn or shear fails, and so does a mirrored or half turned
// matrix because of the sign tests. What passes can be drawn as an axis-aligned rectangle.
bool upright(const Affine& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

// Allows for rounding in the matrix: a scale of 1.0005 passes, 1.002 does not. Upright text and
// circles that pass are copied at their raster's own size instead of being stretched.
bool unitScale(const Affine& world) {
    return std::fabs(scaleX(world) - 1.0f) <= 1e-3f && std::fabs(scaleY(world) - 1.0f) <= 1e-3f;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where lround would give -3.
// Positions therefore step evenly across the screen's edge.
int snap(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

// RGBA32 names the byte order in memory, so the raster's bytes can be uploaded as they are on
// either endianness. The caller owns the texture and gets null if SDL cannot create it.
SDL_Texture* textureOf(SDL_Renderer* renderer, const CachedRaster& px) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (t) {
        SDL_UpdateTexture(t, nullptr, px.rgba.data(), px.width * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

// Zero padded to eight digits, so a modulation has one spelling in a cache key: 0xff becomes
// 000000ff.
std::string hex8(std::uint32_t v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

} // namespace

SdlBaseline::SdlBaseline(SDL_Renderer* r, std::shared_ptr<SdlText> text)
    : renderer_(r), text_(std::move(text)) {
    // The answer decides whether modulation is baked into pixels and turned pictures are made as
    // rasters. If the query fails, software_ keeps its initial value.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
}

// The textures belong to this object, and SDL frees a renderer's textures along with it, so this
// must run while the renderer still exists.
SdlBaseline::~SdlBaseline() {
    for (auto& [k, t] : made_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : turned_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto* t : layers_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : uploads_)
        if (t) SDL_DestroyTexture(t);
}

// Returns the entry already under key, if there is one, and ignores the raster given. A missing
// raster or failed texture is not stored, so a later call can try again. prepare holds the
// returned pointers while adding more entries, so made_ must be a container that does not move its
// elements.
SdlBaseline::Made* SdlBaseline::keep(const std::string& key, std::shared_ptr<const CachedRaster> raster) {
    auto it = made_.find(key);
    if (it != made_.end()) return &it->second;
    if (!raster) return nullptr;
    Made m;
    m.texture = textureOf(renderer_, *raster);
    if (!m.texture) return nullptr;
    m.pixels = std::move(raster);
    return &made_.emplace(key, std::move(m)).first->second;
}

// Keys look like a.png|64x32. The lookup comes before rasterOf, so a picture already held at that
// size is not rasterised again.
SdlBaseline::Made* SdlBaseline::picture(const std::string& path, int pw, int ph) {
    const std::string key = path + '|' + std::to_string(pw) + 'x' + std::to_string(ph);
    auto it = made_.find(key);
    if (it != made_.end()) return &it->second;
    return keep(key, rasterOf(path, pw, ph));
}

// Finds or makes a texture with mod already multiplied into its pixels, sparing a modulated copy
// in draw. A null result tells the caller to draw plain with modulation instead. With a path the
// picture is rasterised afresh with mod; with an empty one, as for text, plain's pixels are
// multiplied.
SdlBaseline::Made* SdlBaseline::baked(const std::string& key, Made& plain, std::uint32_t mod,
                                      const std::string& path, int pw, int ph) {
    const std::string k = key + "|m" + hex8(mod);
    auto it = made_.find(k);
    if (it != made_.end()) return &it->second;
    // Asked just when no baked texture exists yet, so a modulation that has not settled does not
    // fill the cache with one texture per value.
    if (!plain.mods.steady(mod, frame_)) return nullptr;
    if (!path.empty()) return keep(k, rasterOf(path, pw, ph, mod));
    return keep(k,
                std::make_shared<CachedRaster>(modulated(
                    *plain.pixels, static_cast<std::uint8_t>(mod >> 24), static_cast<std::uint8_t>(mod >> 16),
                    static_cast<std::uint8_t>(mod >> 8), static_cast<std::uint8_t>(mod))));
}

bool SdlBaseline::visible(const Affine& m, const Rect2& box, float pad) const {
    // As the renderer culls: what misses the screen is not drawn.
    const Rect2 r = transformedBounds(m, {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad});
    // Touching an edge counts as visible, so a box ending exactly at x = 0 is kept. pad was added
    // in the object's own units, before the transform, to allow for ink outside the box.
    return r.x + r.w >= 0 && r.y + r.h >= 0 && r.x <= static_cast<float>(layerW_) &&
           r.y <= static_cast<float>(layerH_);
}

// Returns a raster already turned to m, so that draw can copy it at whole pixels. An empty result
// sends the caller to textured triangles instead. The texture in the returned copy still belongs
// to turned_.
SdlBaseline::Turned SdlBaseline::turnedFor(const std::string& key, const Made& plain, const Affine& m,
                                           const Rect2& box, std::uint32_t mod) {
    // A quarter turn has a and d near zero. The positive determinant leaves out its mirrored form,
    // which goes on to be turned as a raster.
    const bool quarter = std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f && m.determinant() > 0;
    if (upright(m) || quarter || !software_ || !plain.pixels) return {};
    const CachedRaster& r = *plain.pixels;
    // Folds the raster's resolution into the matrix, so it maps raster pixels to screen pixels: a
    // box 50 wide with a 100 pixel raster has kx = 0.5, and an m.a of 0.8 becomes 0.4.
    const float kx = box.w / static_cast<float>(r.width), ky = box.h / static_cast<float>(r.height);
    const float la = m.a * kx, lb = m.b * kx, lc = m.c * ky, ld = m.d * ky;
    std::string k = key;
    // Position is left out, so an object that moves without turning reuses its raster. The four
    // factors are rounded to steps of 1/4096, 0.5 becoming 2048, so tiny float differences do not
    // each make a new one.
    for (float v : {la, lb, lc, ld})
        k += '|' + std::to_string(std::lround(v * 4096));
    auto it = turned_.find(k);
    if (it == turned_.end()) {
        TurnedRaster tr = turnRaster(r, la, lb, lc, ld);
        Turned t;
        t.x = tr.x;
        t.y = tr.y;
        // An empty result is stored too, without a texture, so the same turn is not worked out
        // again.
        if (tr.raster.width > 0) {
            // The upload reads the raster, so it has to come before the move on the next line.
            t.texture = textureOf(renderer_, tr.raster);
            t.pixels = std::make_shared<CachedRaster>(std::move(tr.raster));
        }
        it = turned_.emplace(k, std::move(t)).first;
    }
    Turned& plainTurned = it->second;
    // Until the modulation is steady the unmodulated turn is returned, and draw applies the colour
    // as it copies.
    if (mod == kNoModulation || !plainTurned.pixels || !plainTurned.mods.steady(mod, frame_))
        return plainTurned;
    const std::string bk = k + "|mod" + std::to_string(mod);
    auto bt = turned_.find(bk);
    if (bt == turned_.end()) {
        // Modulation changes colour and not shape, so the offsets are taken over from the plain
        // turn.
        Turned t;
        t.x = plainTurned.x;
        t.y = plainTurned.y;
        t.baked = true;
        t.texture = textureOf(renderer_,
                              modulated(*plainTurned.pixels, static_cast<std::uint8_t>(mod >> 24),
                                        static_cast<std::uint8_t>(mod >> 16),
                                        static_cast<std::uint8_t>(mod >> 8), static_cast<std::uint8_t>(mod)));
        bt = turned_.emplace(bk, std::move(t)).first;
    }
    return bt->second;
}

void SdlBaseline::prepare(const DrawList& list, const ScreenMapping& screen) {
    // Advanced before any command is looked at, because the steady checks made during this pass
    // are given the frame number.
    ++frame_;
    prepared_.clear();
    masks_.clear();
    // Layers and uploads span the whole screen, so a new size drops them and the end of this
    // function makes them again. Cached pictures are keyed by their own size and stay. The size is
    // stored before the loop because visible tests against it.
    if (layerW_ != screen.pixelWidth || layerH_ != screen.pixelHeight) {
        for (auto* t : layers_)
            if (t) SDL_DestroyTexture(t);
        for (auto* t : uploads_)
            if (t) SDL_DestroyTexture(t);
        layers_.clear();
        uploads_.clear();
        layerW_ = screen.pixelWidth;
        layerH_ = screen.pixelHeight;
    }
    const Affine toPixel = screen.contentToPixel();
    // A copy of plain (or of the raster it was baked into) as the renderer places it.
    auto place = [&](Copy& out, const Made& made, bool isBaked, const Affine& m, const Rect2& box,
                     bool exactBox) {
        int w = 0, h = 0;
        SDL_QueryTexture(made.texture, nullptr, nullptr, &w, &h);
        out.texture = made.texture;
        out.opaque = made.pixels && made.pixels->opaque;
        out.baked = isBaked;
        out.upright = true;
        const Vec2 a = m.apply({box.x, box.y});
        out.x = snap(a.x);
        out.y = snap(a.y);
        // Images fill their box, while text and circles keep the raster's own size so nothing is
        // resampled. The box size is rounded by itself, not from rounded edges, so it does not
        // change as the picture moves: at x 10.4 and width 20.3 it is 20, where edges rounded to
        // 10 and 31 would give 21.
        if (exactBox) {
            const Vec2 b = m.apply({box.x + box.w, box.y + box.h});
            out.w = static_cast<int>(std::lround(std::fabs(b.x - a.x)));
            out.h = static_cast<int>(std::lround(std::fabs(b.y - a.y)));
        } else {
            out.w = w;
            out.h = h;
        }
    };
    auto turned = [&](Copy& out, const std::string& key, const Made& made, const Affine& m, const Rect2& box,
                      std::uint32_t mod) {
        // Set first as the fallback: if no turned raster comes back, the copy is marked neither
        // upright nor turned, and draw puts this texture on triangles.
        out.texture = made.texture;
        const Turned t = turnedFor(key, made, m, box, mod);
        if (!t.texture) return;
        const Vec2 corner = m.apply({box.x, box.y});
        int w = 0, h = 0;
        SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h);
        out.texture = t.texture;
        out.turned = true;
        out.baked = t.baked;
        // The box's own corner need not be the leftmost or topmost point once turned, so the
        // raster's offset from that corner is added.
        out.x = snapCorner(corner.x) + t.x;
        out.y = snapCorner(corner.y) + t.y;
        out.w = w;
        out.h = h;
    };
    size_t depth = 0, deepest = 0;
    for (const auto& c : list.commands) {
        const Affine m = toPixel * c.world;
        if (c.op == DrawOp::Image) {
            const auto& img = static_cast<const Image&>(*c.object);
            const Rect2 box = ownBox(img);
            // Tested before any raster is made, so pictures that are off the screen cost no
            // rasterising. Negative sizes get through, which is why fabs is used below.
            if (box.w == 0 || box.h == 0 || !visible(m, box, 0)) continue;
            int pw = rasterSize(std::fabs(box.w), screen.pixelScale, scaleX(c.world));
            int ph = rasterSize(std::fabs(box.h), screen.pixelScale, scaleY(c.world));
            if (upright(m)) {
                // Made at the pixel box it is drawn into: corner on a whole pixel, size rounded.
                const Vec2 a = m.apply({box.x, box.y}), b = m.apply({box.x + box.w, box.y + box.h});
                // The cap limits the raster alone. A larger picture is still stretched over its
                // full box, because place works out the size again from the matrix.
                pw = std::min(static_cast<int>(std::lround(std::fabs(b.x - a.x))), kMaxRasterSide);
                ph = std::min(static_cast<int>(std::lround(std::fabs(b.y - a.y))), kMaxRasterSide);
                // A side under half a pixel rounds to zero and leaves nothing to draw.
                if (pw <= 0 || ph <= 0) continue;
            }
            Made* plain = picture(img.path, pw, ph);
            const std::uint8_t a = alphaOf(c.alpha, img.tint.a);
            // The raster was made before this test, so a fully faded picture is already cached
            // when it appears. Without an entry in prepared_, draw passes the object over.
            if (!plain || !a) continue;
            const std::string key = img.path + '|' + std::to_string(pw) + 'x' + std::to_string(ph);
            const std::uint32_t mod = pack(img.tint, a);
            Prepared& p = prepared_[c.object];
            // Baking is tried on the software renderer and when there is a modulation to bake;
            // otherwise the plain texture is placed and draw modulates it.
            if (upright(m)) {
                Made* b =
                    software_ && mod != kNoModulation ? baked(key, *plain, mod, img.path, pw, ph) : nullptr;
                place(p.copy[0], b ? *b : *plain, b != nullptr, m, box, true);
            } else {
                turned(p.copy[0], key, *plain, m, box, mod);
            }
        } else if (c.op == DrawOp::Text) {
            const auto& txt = static_cast<const Text&>(*c.object);
            if (txt.fontSize() <= 0) continue;
            const TextLayout& l = text_->layout(txt.text(), txt.font(), txt.fontSize(), txt.wrapWidth());
            // Text drawn at its own size gets a font size in quarter pixels: 13.3 at a pixel scale
            // of 1.5 is 19.95, which becomes 20. Other text takes its size from rasterSize, using
            // the larger of its two scales.
            const bool ownSize = upright(m) && unitScale(c.world);
            const float px =
                ownSize ? std::clamp(std::round(txt.fontSize() * screen.pixelScale * 4) / 4, 1.0f, 512.0f)
                        : static_cast<float>(rasterSize(txt.fontSize(), screen.pixelScale,
                                                        std::max(scaleX(c.world), scaleY(c.world)), 512));
            // Content units per raster pixel, 13.3 / 20 = 0.665 in that case. It turns the
            // layout's width into pixels here and the raster's size back into units below.
            const float ppp = txt.fontSize() / px;
            const int boxPx = static_cast<int>(std::lround(l.width / ppp));
            // The key holds what shapes the glyph raster: font, size in quarter pixels, box width,
            // alignment and the broken lines. Colour is added per layer further down.
            std::string base = l.fontFile + '|' + std::to_string(std::lround(px * 4)) + '|' +
                               std::to_string(boxPx) + '|' + std::to_string(static_cast<int>(txt.align));
            for (const auto& line : l.lines)
                base += '\n' + line;
            const Color cols[3] = {txt.color, txt.shadow, txt.highlight};
            // Rendered at most once per command, when the first missing colour needs it, then
            // tinted for each further one and freed after the loop.
            SDL_Surface* white = nullptr;
            Made* made[3] = {nullptr, nullptr, nullptr};
            std::string keys[3];
            for (int k = 0; k < (txt.embossed ? 3 : 1); ++k) {
                const Color col = cols[k];
                keys[k] = base + '|' + std::to_string(col.r) + ',' + std::to_string(col.g) + ',' +
                          std::to_string(col.b) + ',' + std::to_string(col.a);
                if (!made_.count(keys[k])) {
                    if (!white) white = text_->render(l, px, boxPx, txt.align);
                    if (white) keep(keys[k], tinted(white, col));
                }
                auto it = made_.find(keys[k]);
                made[k] = it == made_.end() ? nullptr : &it->second;
            }
            if (white) SDL_FreeSurface(white);
            // The text layer gives the box its size, so without it the shadow and highlight are
            // dropped as well.
            if (!made[0] || !made[0]->pixels) continue;
            const Rect2 own = ownBox(txt);
            Prepared& p = prepared_[c.object];
            // Sized from the raster, which may be wider than the layout box. The difference is
            // then shared out by alignment: with a raster of 104 over a box of 100, centred text
            // moves left by 2 and right-aligned text by 4.
            p.box = Rect2{own.x, own.y, static_cast<float>(made[0]->pixels->width) * ppp,
                          static_cast<float>(made[0]->pixels->height) * ppp};
            if (txt.align == TextAlign::Center)
                p.box.x -= (p.box.w - own.w) / 2;
            else if (txt.align == TextAlign::Right)
                p.box.x -= p.box.w - own.w;
            const std::uint8_t a = alphaOf(c.alpha, 255);
            // The entry exists by now but its copies hold no texture, and draw skips those.
            if (!a || !visible(m, own, txt.fontSize())) continue;
            // One content unit up and left for the shadow, down and right for the highlight. draw
            // repeats these offsets for the triangle case, so the two must change together.
            const float offset[3] = {0, -1, 1};
            // In the order the renderer draws them: shadow, highlight, the text itself.
            for (int k : {1, 2, 0}) {
                if (!made[k] || !cols[k].a) continue;
                const Rect2 at{p.box.x + offset[k], p.box.y + offset[k], p.box.w, p.box.h};
                // The colour is already in the pixels, so the modulation here is white with the
                // fade as its alpha.
                if (upright(m) && unitScale(c.world)) {
                    Made* b =
                        software_ && a != 255
                            ? baked(keys[k], *made[k], pack(Color{255, 255, 255, a}, a), std::string(), 0, 0)
                            : nullptr;
                    place(p.copy[k], b ? *b : *made[k], b != nullptr, m, at, false);
                    // Letters leave gaps, so blending must stay on; copy would turn it off for an
                    // opaque, unfaded picture.
                    p.copy[k].opaque = false;
                } else {
                    // Upright text that is scaled comes here too. turnedFor declines upright
                    // matrices, so it ends up as triangles.
                    turned(p.copy[k], keys[k], *made[k], m, at, pack(Color{255, 255, 255, a}, a));
                }
            }
        } else if (c.op == DrawOp::Circle) {
            const auto& ci = static_cast<const Circle&>(*c.object);
            if (ci.radius <= 0) continue;
            const bool stroked = ci.strokeWidth > 0 && ci.stroke.a > 0;
            const float ext = circleExtent(ci);
            const int pw = rasterSize(2 * ext, screen.pixelScale, scaleX(c.world), 1024);
            const int ph = rasterSize(2 * ext, screen.pixelScale, scaleY(c.world), 1024);
            // Beyond 1048576 pixels the circle gets no entry, so draw leaves it out.
            if (static_cast<long>(pw) * ph > 1024L * 1024L) continue;
            const std::string body =
                "<circle cx=\"0\" cy=\"0\" r=\"" + num(ci.radius) + "\"" + paint("fill", ci.fill) +
                (stroked ? paint("stroke", ci.stroke) + " stroke-width=\"" + num(ci.strokeWidth) + "\""
                         : std::string()) +
                "/>";
            // The view box is centred on the origin like the circle: an extent of 13 gives -13 -13
            // 26 26. The whole document serves as the cache key, so any change in radius, paint,
            // stroke or pixel size makes a new raster.
            const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                    std::to_string(pw) + "\" height=\"" + std::to_string(ph) +
                                    "\" viewBox=\"" + num(-ext) + " " + num(-ext) + " " + num(2 * ext) + " " +
                                    num(2 * ext) + "\" preserveAspectRatio=\"none\">" + body + "</svg>";
            if (!made_.count(svg)) {
                // SDL reads the string in place without copying it, so svg must outlive the load.
                // The loader does not close the stream, hence the explicit close.
                SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
                SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
                if (rw) SDL_RWclose(rw);
                keep(svg, rasterFromSurface(s));
                if (s) SDL_FreeSurface(s);
            }
            auto it = made_.find(svg);
            const Rect2 b = ownBox(ci);
            const std::uint8_t a = alphaOf(c.alpha, 255);
            if (it == made_.end() || !a || !visible(m, b, ci.strokeWidth)) continue;
            // The raster is centred on zero, so the matrix is moved to the middle of the circle's
            // box. draw builds the same matrix and the same square for the triangle case.
            const Affine centred = m * Affine::translate(b.x + b.w / 2, b.y + b.h / 2);
            const Rect2 around{-ext, -ext, 2 * ext, 2 * ext};
            Prepared& p = prepared_[c.object];
            if (upright(centred) && unitScale(c.world)) {
                place(p.copy[0], it->second, false, centred, around, false);
                p.copy[0].opaque = false;
            } else {
                turned(p.copy[0], svg, it->second, centred, around, pack(Color{255, 255, 255, a}, a));
            }
        } else if (c.op == DrawOp::BeginMask) {
            // Tracks how deeply masks nest; the deepest level decides how many layers are made
            // after the loop.
            deepest = std::max(deepest, ++depth);
            const Mask& mk = *c.mask;
            float mw = mk.width, mh = mk.height;
            // A mask without a given size takes that of its picture, rasterised with a requested
            // size of 0 by 0.
            if (mw <= 0 || mh <= 0) {
                if (auto natural = rasterOf(mk.path, 0, 0)) {
                    mw = static_cast<float>(natural->width);
                    mh = static_cast<float>(natural->height);
                }
            }
            // Made before the checks below, so a mask that cannot be used still has an entry. draw
            // drops the content of a mask whose area is empty.
            MaskPrep& mp = masks_[c.object];
            const Affine mm = toPixel * c.maskWorld;
            if (mw <= 0 || mh <= 0 || mm.determinant() == 0) continue;
            const auto raster = rasterOf(mk.path, rasterSize(mw, screen.pixelScale, scaleX(c.maskWorld)),
                                         rasterSize(mh, screen.pixelScale, scaleY(c.maskWorld)));
            if (!raster) continue;
            const int rw = raster->width, rh = raster->height;
            std::vector<unsigned> lum(static_cast<size_t>(rw) * static_cast<size_t>(rh));
            for (size_t i = 0; i < lum.size(); ++i) {
                const std::uint8_t* q = raster->rgba.data() + i * 4;
                // Brightness times alpha, so black and transparent parts both hide. A pixel of
                // 200, 100, 50 with alpha 128 has brightness 124 and ends at 124 * 128 / 255 = 62.
                lum[i] = (q[0] * 299u + q[1] * 587u + q[2] * 114u) / 1000u * q[3] / 255u;
            }
            // The mask is centred on its own origin. All four corners are needed because a turned
            // mask may reach furthest with any of them.
            const Vec2 q[4] = {mm.apply({-mw / 2, -mh / 2}), mm.apply({mw / 2, -mh / 2}),
                               mm.apply({-mw / 2, mh / 2}), mm.apply({mw / 2, mh / 2})};
            float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
            for (const auto& v : q) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
            // Bounds are rounded outwards and cut to the screen: x from -3.2 to 10.5 gives x = 0
            // and w = 11. A mask wholly outside ends with a width or height of 0.
            mp.x = std::max(0, static_cast<int>(std::floor(x0)));
            mp.y = std::max(0, static_cast<int>(std::floor(y0)));
            mp.w = std::max(0, std::min(layerW_, static_cast<int>(std::ceil(x1))) - mp.x);
            mp.h = std::max(0, std::min(layerH_, static_cast<int>(std::ceil(y1))) - mp.y);
            const Affine inv = mm.inverse();
            const float sx = static_cast<float>(rw) / mw, sy = static_cast<float>(rh) / mh;
            mp.coverage.assign(static_cast<size_t>(mp.w) * static_cast<size_t>(mp.h), 0.0f);
            for (int y = 0; y < mp.h; ++y)
                for (int x = 0; x < mp.w; ++x) {
                    // Works backwards from each screen pixel's centre to a point on the mask, so
                    // every pixel in the area is visited once and turns leave no holes.
                    const Vec2 lp =
                        inv.apply({static_cast<float>(mp.x + x) + 0.5f, static_cast<float>(mp.y + y) + 0.5f});
                    // The half pixel shift puts whole numbers at texel centres. With a mask 100
                    // wide and a raster of 200, lp.x = -49.75 gives 0.25 * 2 - 0.5 = 0, the middle
                    // of the first texel.
                    const float u = (lp.x + mw / 2) * sx - 0.5f, v = (lp.y + mh / 2) * sy - 0.5f;
                    // Pixels in the bounds but off the mask keep the 0 set by assign. The outer
                    // half texel still belongs to the mask and takes its value from the edge texel
                    // through the clamps below.
                    if (u < -0.5f || v < -0.5f || u > static_cast<float>(rw) - 0.5f ||
                        v > static_cast<float>(rh) - 0.5f)
                        continue;
                    const int u0 = std::clamp(static_cast<int>(std::floor(u)), 0, rw - 1);
                    const int v0 = std::clamp(static_cast<int>(std::floor(v)), 0, rh - 1);
                    const int u1 = std::min(u0 + 1, rw - 1), v1 = std::min(v0 + 1, rh - 1);
                    const float fu = std::clamp(u - static_cast<float>(u0), 0.0f, 1.0f);
                    const float fv = std::clamp(v - static_cast<float>(v0), 0.0f, 1.0f);
                    auto at = [&](int a, int b) {
                        return static_cast<float>(lum[static_cast<size_t>(b * rw + a)]);
                    };
                    const float top = at(u0, v0) * (1 - fu) + at(u1, v0) * fu;
                    const float bottom = at(u0, v1) * (1 - fu) + at(u1, v1) * fu;
                    // Blends the four neighbouring texels by distance and scales the result to
                    // 0..1, as draw multiplies alpha by it.
                    mp.coverage[static_cast<size_t>(y * mp.w + x)] = (top * (1 - fv) + bottom * fv) / 255.0f;
                }
        } else if (c.op == DrawOp::EndMask) {
            // An end without a begin is ignored, as it is in draw, so the depth cannot wrap below
            // zero.
            if (depth > 0) --depth;
        }
    }
    // Each nesting level has a layer to draw into and an upload texture to bring the masked pixels
    // back. They are kept between frames and added to when a list nests deeper.
    while (layers_.size() < deepest) {
        layers_.push_back(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                            layerW_, layerH_));
        uploads_.push_back(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                             layerW_, layerH_));
        SDL_SetTextureBlendMode(uploads_.back(), SDL_BLENDMODE_BLEND);
    }
}

void SdlBaseline::draw(const DrawList& list, const ScreenMapping& screen) {
    const Affine toPixel = screen.contentToPixel();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Index of the clip now set in SDL, or -1 for none, so commands sharing a clip do not set it
    // again. It has to be reset by hand wherever the target changes.
    int clip = -1;
    auto setClip = [&](int want) {
        if (want == clip) return;
        clip = want;
        if (want < 0) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            return;
        }
        const Rect2& r = list.clips[static_cast<size_t>(want)];
        const Vec2 a = toPixel.apply({r.x, r.y}), b = toPixel.apply({r.x + r.w, r.y + r.h});
        SDL_Rect pr;
        // The corners are ordered first, so a mirrored mapping still gives a positive size. Edges
        // are rounded separately: 10.4 and 20.6 become 10 and 21, a width of 11, and a side is
        // never less than 1.
        pr.x = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
        pr.y = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
        pr.w = std::max(1, static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f)) - pr.x);
        pr.h = std::max(1, static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f)) - pr.y);
        SDL_RenderSetClipRect(renderer_, &pr);
    };
    // Upright and turned copies alike: a plain copy at whole pixels, modulated unless baked.
    auto copy = [&](const Copy& c, Color col) {
        if (!c.texture || c.w <= 0 || c.h <= 0) return;
        // The colour and fade are already in these pixels, and applying them twice would darken
        // and thin the picture.
        if (c.baked) col = Color{255, 255, 255, 255};
        const SDL_Rect dst{c.x, c.y, c.w, c.h};
        SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(c.texture, col.a);
        // Blending is skipped just for opaque, unfaded pictures. Turned ones are left out because
        // their raster has empty corners around the picture.
        SDL_SetTextureBlendMode(c.texture, c.opaque && col.a == 255 && !c.turned ? SDL_BLENDMODE_NONE
                                                                                 : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
    };
    // Turned without an upright raster (not on the software renderer): textured triangles.
    auto quad = [&](SDL_Texture* t, const Affine& m, const Rect2& b, Color col) {
        const Vec2 p[4] = {m.apply({b.x, b.y}), m.apply({b.x + b.w, b.y}), m.apply({b.x, b.y + b.h}),
                           m.apply({b.x + b.w, b.y + b.h})};
        // The corners run top left, top right, bottom left, bottom right, so the two triangles
        // share the diagonal from 1 to 2. Tint and fade travel in the vertex colours.
        static const int idx[6] = {0, 1, 2, 2, 1, 3};
        const float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
        SDL_Vertex vs[4];
        for (int i = 0; i < 4; ++i)
            vs[i] = SDL_Vertex{{p[i].x, p[i].y}, SDL_Color{col.r, col.g, col.b, col.a}, {u[i], v[i]}};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, t, vs, 4, idx, 6);
    };
    auto draw = [&](const Copy& c, const Affine& m, const Rect2& b, Color col) {
        if (c.upright || c.turned)
            copy(c, col);
        else if (c.texture)
            quad(c.texture, m, b, col);
    };
    // What EndMask needs from its BeginMask: the coverage, and the clip to apply when the layer is
    // put back. The pointer stays valid because masks_ is not changed during draw.
    struct Open {
        const MaskPrep* mask;
        int clip;
    };
    std::vector<Open> open;
    for (const auto& c : list.commands) {
        const Affine m = toPixel * c.world;
        switch (c.op) {
        case DrawOp::Image: {
            auto it = prepared_.find(c.object);
            if (it == prepared_.end()) break;
            const auto& img = static_cast<const Image&>(*c.object);
            setClip(c.clip);
            Color col = img.tint;
            col.a = alphaOf(c.alpha, img.tint.a);
            draw(it->second.copy[0], m, ownBox(img), col);
            break;
        }
        case DrawOp::Text: {
            auto it = prepared_.find(c.object);
            if (it == prepared_.end()) break;
            const auto& txt = static_cast<const Text&>(*c.object);
            const Prepared& p = it->second;
            setClip(c.clip);
            const Color white{255, 255, 255, alphaOf(c.alpha, 255)};
            const Rect2& b = p.box;
            // An embossed text is three layers, and their order matters because each covers part
            // of the one before.
            if (txt.embossed && txt.shadow.a) draw(p.copy[1], m, Rect2{b.x - 1, b.y - 1, b.w, b.h}, white);
            if (txt.embossed && txt.highlight.a) draw(p.copy[2], m, Rect2{b.x + 1, b.y + 1, b.w, b.h}, white);
            if (txt.color.a) draw(p.copy[0], m, b, white);
            break;
        }
        case DrawOp::Rect: {
            const auto& r = static_cast<const Rect&>(*c.object);
            const Rect2 b = ownBox(r);
            const std::uint8_t a = alphaOf(c.alpha, r.fill.a);
            if (!a) break;
            setClip(c.clip);
            if (!upright(m)) {
                const Vec2 p[4] = {m.apply({b.x, b.y}), m.apply({b.x + b.w, b.y}),
                                   m.apply({b.x + b.w, b.y + b.h}), m.apply({b.x, b.y + b.h})};
                const SDL_Color col{r.fill.r, r.fill.g, r.fill.b, a};
                SDL_Vertex vs[4];
                for (int i = 0; i < 4; ++i)
                    vs[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {0, 0}};
                static const int fan[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer_, nullptr, vs, 4, fan, 6);
                break;
            }
            const Vec2 tl = m.apply({b.x, b.y}), br = m.apply({b.x + b.w, b.y + b.h});
            // Placed like an image: the corner snaps to a whole pixel and the size is rounded from
            // the exact distance, so a moving rectangle keeps its size.
            const SDL_Rect dst{snap(tl.x), snap(tl.y), static_cast<int>(std::lround(br.x - tl.x)),
                               static_cast<int>(std::lround(br.y - tl.y))};
            SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, r.fill.r, r.fill.g, r.fill.b, a);
            SDL_RenderFillRect(renderer_, &dst);
            break;
        }
        case DrawOp::Circle: {
            auto it = prepared_.find(c.object);
            if (it == prepared_.end()) break;
            const auto& ci = static_cast<const Circle&>(*c.object);
            setClip(c.clip);
            const Rect2 b = ownBox(ci);
            const float ext = circleExtent(ci);
            draw(it->second.copy[0], m * Affine::translate(b.x + b.w / 2, b.y + b.h / 2),
                 Rect2{-ext, -ext, 2 * ext, 2 * ext}, Color{255, 255, 255, alphaOf(c.alpha, 255)});
            break;
        }
        case DrawOp::BeginMask: {
            auto it = masks_.find(c.object);
            const MaskPrep* mp = it == masks_.end() ? nullptr : &it->second;
            open.push_back(Open{mp, c.clip});
            // The stack was pushed just before, so the outermost mask uses layer 0 and a nested
            // one the layer after its parent's.
            SDL_SetRenderTarget(renderer_, layers_[open.size() - 1]);
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip = -1;
            // Clearing the mask's area is enough, since EndMask reads back no other part of the
            // layer. Blending is off so that the transparent colour replaces old pixels instead of
            // leaving them as they were.
            if (mp && mp->w > 0 && mp->h > 0) {
                const SDL_Rect area{mp->x, mp->y, mp->w, mp->h};
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                SDL_RenderFillRect(renderer_, &area);
            }
            break;
        }
        case DrawOp::EndMask: {
            if (open.empty()) break;
            const Open o = open.back();
            open.pop_back();
            const MaskPrep* mp = o.mask;
            const bool any = mp && mp->w > 0 && mp->h > 0;
            const SDL_Rect area = any ? SDL_Rect{mp->x, mp->y, mp->w, mp->h} : SDL_Rect{0, 0, 0, 0};
            if (any) {
                pixels_.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 4);
                // Reads whatever target is current, so it must come before the switch to the
                // parent below.
                SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, pixels_.data(), area.w * 4);
            }
            // With this mask popped, the target is the enclosing mask's layer, or the screen when
            // none is open.
            SDL_SetRenderTarget(renderer_, open.empty() ? nullptr : layers_[open.size() - 1]);
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip = -1;
            if (!any) break;
            for (size_t i = 0; i < mp->coverage.size(); ++i) {
                unsigned char* q = &pixels_[i * 4];
                const unsigned a = q[3];
                // Nothing was drawn here, and the division below needs a nonzero alpha.
                if (a == 0) continue;
                // Blending onto a transparent layer left the colours multiplied by alpha, and the
                // copy below multiplies again, so they are divided first. Red 200 at alpha 128 was
                // stored as 100 and returns as 100 * 255 / 128 = 199. The cap catches rounding
                // that would pass 255.
                for (int k = 0; k < 3; ++k)
                    q[k] = static_cast<unsigned char>(std::min(255u, q[k] * 255u / a));
                // The mask acts on alpha alone: 128 under a coverage of 0.5 becomes 64.
                q[3] = static_cast<unsigned char>(std::lround(static_cast<float>(a) * mp->coverage[i]));
            }
            // After the pop, the stack's size is this mask's own level, so this upload pairs with
            // the layer just read.
            SDL_Texture* up = uploads_[open.size()];
            SDL_UpdateTexture(up, &area, pixels_.data(), area.w * 4);
            // Set after the switch of target, which cleared the clip, so that the masked result is
            // cut by the clip its BeginMask carried.
            setClip(o.clip);
            SDL_RenderCopy(renderer_, up, &area, &area);
            break;
        }
        default:
            break; // lines: none in these frames
        }
    }
    // Leaves no clip behind for whatever draws next with this renderer.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace eng
