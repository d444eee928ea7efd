/*
 * Turns a draw list into SDL calls, drawing pictures, texts and smooth shapes from rasters made
 * for the pixel size they are shown at and kept as textures. A frame first uploads what the raster
 * workers finished and asks them for the pictures it still lacks, then runs the commands in order,
 * and last evicts textures it did not draw. Texture entries carry the number of the frame that
 * last used them, and eviction passes over those of the current frame, so pointers taken while
 * drawing stay good. Mask subtrees go to an offscreen layer that is read back, weighted by the
 * mask and copied down. Warming runs the same sizing and drawing code for a screen not yet shown,
 * with the mapping members swapped for its own and the drawing held back.
 */
#include "engine/backends/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/RasterPool.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/TurnedRaster.hpp"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// The zeros are compared exactly, so the slightest turn or skew leaves the upright path. A
// mirrored matrix (a or d below zero) is refused as well, because an upright copy could not flip
// the picture; it ends up in texturedQuad's turned branch.
bool isUpright(const Affine& m) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

// Drawn at its own size (a zoom rounds its scale to a few steps; see rasterSize).
bool unitScale(const Affine& world) {
    return std::fabs(scaleX(world) - 1.0f) <= 1e-3f && std::fabs(scaleY(world) - 1.0f) <= 1e-3f;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where lround would give -3.
// The steps stay evenly spaced when something slides across the left or top edge.
int snap(float v) {
    return static_cast<int>(std::floor(v + 0.5f));
}

// The whole pixels an upright box is drawn into: its corner on the nearest pixel, its size rounded.
// The size does not depend on where the box is, so a picture on the move (a sliding scene, a
// customer walking in) keeps its one raster instead of needing one for every fraction of a pixel.
PixelRect pixelBox(const Affine& m, const Rect2& box) {
    const Vec2 a = m.apply({box.x, box.y}), b = m.apply({box.x + box.w, box.y + box.h});
    // The length is rounded apart from the corner. A box 10.4 pixels wide gives 10 both at x 0.0
    // and at x 0.3, while snapping its two edges would give 10 and then 11. The min and fabs take
    // in boxes of negative width or height, which imageSlot lets through.
    return {snap(std::min(a.x, b.x)), snap(std::min(a.y, b.y)),
            static_cast<int>(std::lround(std::fabs(b.x - a.x))),
            static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
}

// A raster of its own size with its top-left corner on the nearest pixel.
PixelRect cornerBox(const Affine& m, const Rect2& box, int w, int h) {
    const Vec2 a = m.apply({box.x, box.y});
    // The size comes from the raster, not from the box, so copyUpright finds the two equal and
    // copies 1:1 even where the box in points rounds to another pixel count.
    return {snap(a.x), snap(a.y), w, h};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a width or height of 0, not a negative one, so callers need
    // no more than a test for an empty result.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Cuts a copy down to what lies inside bounds. A 1:1 copy loses as many texels as pixels, which is
// exact; a scaled one keeps whole texels and lands as near its old place as whole pixels allow, so
// SDL never scales a part that cannot be seen (it scales a copy that crosses the target's edge in
// whole, into a temporary surface, before cutting it).
bool clipCopy(PixelRect& src, PixelRect& dst, const PixelRect& bounds, bool oneToOne) {
    // Both rectangles are changed in place, so a caller must pass copies it can lose. After a
    // false result they may hold half-cut values and the copy has to be skipped.
    const PixelRect vis = intersect(dst, bounds);
    if (vis.w <= 0 || vis.h <= 0) return false;
    if (vis.x == dst.x && vis.y == dst.y && vis.w == dst.w && vis.h == dst.h) return true;
    if (oneToOne) {
        src = {src.x + vis.x - dst.x, src.y + vis.y - dst.y, vis.w, vis.h};
        dst = vis;
        return true;
    }
    // Texels per pixel. The division is good because a visible part wider and higher than zero
    // means dst is too. Example: 10 texels drawn over 25 pixels with 12 of them visible give kx
    // 0.4; the right edge falls at texel 4.8, which rounds out to 5, and 5 texels would end at
    // pixel 12.5, cut to 12.
    const double kx = static_cast<double>(src.w) / dst.w, ky = static_cast<double>(src.h) / dst.h;
    const int sx0 = std::max(src.x, static_cast<int>(std::floor(src.x + (vis.x - dst.x) * kx)));
    const int sy0 = std::max(src.y, static_cast<int>(std::floor(src.y + (vis.y - dst.y) * ky)));
    const int sx1 =
        std::min(src.x + src.w, static_cast<int>(std::ceil(src.x + (vis.x + vis.w - dst.x) * kx)));
    const int sy1 =
        std::min(src.y + src.h, static_cast<int>(std::ceil(src.y + (vis.y + vis.h - dst.y) * ky)));
    // The whole texels are mapped back to pixels, since rounding them outwards moved the edges.
    // Holding the result inside vis keeps the copy within bounds, at the price of a shift of less
    // than a texel in the part shown.
    const int dx0 = std::max(vis.x, dst.x + static_cast<int>(std::lround((sx0 - src.x) / kx)));
    const int dy0 = std::max(vis.y, dst.y + static_cast<int>(std::lround((sy0 - src.y) / ky)));
    const int dx1 = std::min(vis.x + vis.w, dst.x + static_cast<int>(std::lround((sx1 - src.x) / kx)));
    const int dy1 = std::min(vis.y + vis.h, dst.y + static_cast<int>(std::lround((sy1 - src.y) / ky)));
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    dst = {dx0, dy0, dx1 - dx0, dy1 - dy0};
    // Rounding can leave nothing of a thin sliver, so the sizes are tested again before SDL gets
    // them.
    return src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0;
}

SDL_Rect sdlRect(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// One number, 0xRRGGBBAA, stands for a tint with its fade, so that it can be compared with the
// last frame's and written into a cache key. The alpha has to be scaled already; pack does that
// for a colour and a float alpha.
std::uint32_t packMod(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
           (static_cast<std::uint32_t>(b) << 8) | a;
}

std::string hex8(std::uint32_t v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::uint32_t pack(Color c, float alpha) {
    // The command's alpha multiplies the colour's own: 0.5 on an alpha of 200 gives 100. The clamp
    // keeps a fade that overshoots 0 or 1 from spilling into the blue byte.
    const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * c.a));
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | a;
}

SDL_Color unpack(std::uint32_t v) {
    return SDL_Color{static_cast<Uint8>(v >> 24), static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8),
                     static_cast<Uint8>(v)};
}

// Enough segments for a smooth curve of `pixels` radius, without wasting triangles on dots.
int segmentsFor(float pixels, int lo, int hi) {
    // A radius of 9 pixels gives 5.4, so 6 segments, before lo and hi bound it. The size in pixels
    // is what counts, so callers multiply by the full scale to the screen first.
    return std::clamp(static_cast<int>(std::ceil(pixels * 0.6f)), lo, hi);
}

// Writes the outline as x, y pairs, clockwise on a y-down screen from the top of the top right
// corner. The number of points depends on the radius: 4 for a square box, 4 * (segs + 1) for a
// rounded one, so segs 2 gives 12 points or 24 floats. fillRing pairs two outlines point by point,
// which is why drawRect compares their sizes.
void roundedRect(float x, float y, float w, float h, float r, int segs, std::vector<float>& out) {
    out.clear();
    // Past half the shorter side the corner arcs would run into each other. A box with no width or
    // height comes down to radius 0 and takes the plain branch below.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    if (r <= 0) {
        out = {x, y, x + w, y, x + w, y + h, x, y + h};
        return;
    }
    const float cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const float cy[4] = {y + r, y + h - r, y + h - r, y + r};
    // Start angles in degrees for the corners in the order of cx and cy: top right, bottom right,
    // bottom left, top left. With y down, -90 points up and angles grow clockwise, so the arcs
    // join into one outline without crossing.
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= segs; ++i) {
            const float a =
                (start[k] + 90.0f * static_cast<float>(i) / static_cast<float>(segs)) * kPi / 180.0f;
            out.push_back(cx[k] + r * std::cos(a));
            out.push_back(cy[k] + r * std::sin(a));
        }
}

// The first point is not repeated at the end; fillPolygon closes the shape through its fan and
// fillRing through its modulo. Two calls with the same segs give matching points at the same
// angles, whatever the radii, even a radius of 0.
void ellipse(float cx, float cy, float r, int segs, std::vector<float>& out) {
    out.clear();
    for (int i = 0; i < segs; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segs);
        out.push_back(cx + r * std::cos(a));
        out.push_back(cy + r * std::sin(a));
    }
}

// A file the game writes itself (a downloaded photo) may exist later; media files never appear.
bool mayAppear(const std::string& path) {
    return path.rfind("media/", 0) != 0;
}

// Alpha is left out: SVG takes it as a separate opacity (see paint) and textKey adds it on its
// own. A colour of 255, 0, 128 gives "#ff0080".
std::string hex(Color c) {
    static const char* digits = "0123456789abcdef";
    std::string h = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        h += digits[v >> 4];
        h += digits[v & 15];
    }
    return h;
}

// Fixed to three decimals. The text goes into the SVG and, since a shape's markup is part of its
// cache key, into the key too: two shapes that differ by less than this rounding shows share one
// raster.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

// fill/stroke attributes for SVG markup; opacity from the colour's own alpha.
std::string paint(const char* what, Color c) {
    // An alpha of 0 becomes "none", which spares the rasteriser an invisible fill. Otherwise the
    // opacity is alpha over 255, so 128 is written as 0.502.
    if (c.a == 0) return std::string(" ") + what + "=\"none\"";
    return std::string(" ") + what + "=\"" + hex(c) + "\" " + what + "-opacity=\"" + num(c.a / 255.0f) + "\"";
}

} // namespace

size_t textureBudgetFor(int pixelWidth, int pixelHeight) {
    // Four screens of pictures: the scene (the busiest day needs three at 2048x1536: its backdrop
    // is wider than the screen), and the one it replaces while an effect runs. A hidden scene's textures go
    // first (they come back from the disk cache when it is shown again); what a frame draws is never dropped,
    // whatever the budget.
    const size_t screen =
        static_cast<size_t>(std::max(pixelWidth, 1)) * static_cast<size_t>(std::max(pixelHeight, 1)) * 4;
    // The floor is 16 MiB and the ceiling 160 MiB. A 2048x1536 screen takes 12 MiB at four bytes a
    // pixel and gets 48 MiB; 800x600 would come to about 7.3 MiB and is lifted to 16. A size of 0,
    // before the first frame, counts as one pixel and gets the floor.
    return std::clamp(screen * 4, static_cast<size_t>(16u << 20), static_cast<size_t>(160u << 20));
}

// Folds the texture's id, the rounded matrix steps and the modulation into one hash. A field that
// takes part in the key's equality may be left out here at the cost of collisions, but a field
// that does not must stay out, or equal keys would land in different buckets.
size_t SdlRenderer::TurnHash::operator()(const TurnKey& k) const {
    size_t h = std::hash<std::uint64_t>()(k.id);
    for (int v : k.q)
        h = h * 1000003u ^ std::hash<int>()(v);
    return h * 1000003u ^ k.mod;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, const AssetResolver& resolver, std::shared_ptr<SdlText> text)
    : renderer_(r), text_(std::move(text)), pool_(std::make_unique<RasterPool>(resolver)) {
    SDL_RendererInfo info{};
    // If SDL gives no answer, software_ and maxTexture_ keep the values they had. A driver that
    // reports 0 as its largest texture leaves maxTexture_ at 0, which makeTiles takes as no limit.
    if (SDL_GetRendererInfo(r, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software";
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    }
}

SdlRenderer::~SdlRenderer() {
    pool_.reset(); // the workers stop before the textures go
    dropCaches();
}

void SdlRenderer::setDiskCache(const std::string& dir, size_t maxBytes) {
    // An empty directory switches the disk cache off by handing the pool a null pointer, which is
    // what hasDiskCache tests for.
    pool_->setDiskCache(dir.empty() ? nullptr : std::make_shared<RasterCache>(dir, maxBytes));
}

void SdlRenderer::finishWork() {
    pool_->flush();
}

bool SdlRenderer::hasDiskCache() const {
    return pool_->diskCache() != nullptr;
}

// Frees the tiles and leaves the byte and texture counts alone. evict and dropStale lower the
// counts themselves beforehand; makeTiles calls it for a texture that was not counted yet.
void SdlRenderer::destroy(Tex& t) {
    for (auto& tile : t.tiles)
        if (tile.texture) SDL_DestroyTexture(tile.texture);
    t.tiles.clear();
}

// The textures and the counters describing them go together, so the byte count starts again from
// zero with empty maps. What is known to be missing stays known: missing_ is not cleared, so those
// files are not logged a second time.
void SdlRenderer::dropCaches() {
    for (auto& [k, t] : textures_)
        destroy(t);
    textures_.clear();
    for (auto& [k, t] : turned_)
        destroy(t.tex);
    turned_.clear();
    lastKeyOf_.clear();
    jobs_.clear();
    warmJobs_.clear();
    warmViews_.clear();
    masks_.clear();
    for (auto* t : layerPool_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : uploadPool_)
        if (t) SDL_DestroyTexture(t);
    layerPool_.clear();
    uploadPool_.clear();
    stats_ = {};
}

void SdlRenderer::render(const DrawList& list, const ScreenMapping& screen) {
    // Texture entries are stamped with this number. It has to move on before the pictures are
    // prepared, since upload and dropStale take a stamp below it as free to drop.
    ++frame_;
    list_ = &list;
    screen_ = screen;
    toPixel_ = screen.contentToPixel();
    stats_.drawCalls = stats_.scaled = stats_.modulated = 0;
    drewStandIns_ = false;
    // Two sets take turns by the frame number's lowest bit: the one emptied here collects this
    // frame's box sizes, the other still holds the last frame's for imageSlot to compare with.
    asked_[frame_ & 1].clear();
    // Layers are made as large as the screen, so a new size makes them useless. They are made
    // again when a mask asks for them.
    if (layerW_ != screen.pixelWidth || layerH_ != screen.pixelHeight) {
        for (auto* t : layerPool_)
            if (t) SDL_DestroyTexture(t);
        for (auto* t : uploadPool_)
            if (t) SDL_DestroyTexture(t);
        layerPool_.clear();
        uploadPool_.clear();
        layerW_ = screen.pixelWidth;
        layerH_ = screen.pixelHeight;
    }
    // What the workers finished since the last frame, then every picture this frame still lacks
    // handed to them at once, so a new screen's pictures are made side by side.
    collectFinished();
    // Fills slots_ with one entry per command at the same index; the drawing loop and opaqueCover
    // rely on that. It comes after collectFinished, so rasters uploaded a moment ago are found as
    // textures and not asked for again.
    prepareImages(list, true, &slots_, nullptr);

    layers_.clear();
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = -1;
    clipped_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // What the first command covers with opaque pixels (a backdrop) need not be cleared first.
    const PixelRect target{0, 0, layerW_, layerH_};
    // Reads slots_[0], so it has to follow prepareImages. The result is cut to the target, which
    // keeps the bands below from getting negative sizes when a backdrop hangs over the edge.
    const PixelRect covered = intersect(opaqueCover(list), target);
    if (covered.w <= 0 || covered.h <= 0) {
        SDL_RenderClear(renderer_);
        record(nullptr, {}, target, 0x000000FFu);
    } else {
        // Black goes around the covered part without overlap: full-width strips above and below,
        // then the sides at its height. On a 100x100 target with 80x60 covered at 10,20 they are
        // 100x20 at the top, 100x20 at y 80, and 10x60 at x 0 and x 90.
        const PixelRect bands[4] = {
            {0, 0, layerW_, covered.y},
            {0, covered.y + covered.h, layerW_, layerH_ - covered.y - covered.h},
            {0, covered.y, covered.x, covered.h},
            {covered.x + covered.w, covered.y, layerW_ - covered.x - covered.w, covered.h}};
        for (const PixelRect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            const SDL_Rect r = sdlRect(band);
            SDL_RenderFillRect(renderer_, &r);
            record(nullptr, {}, band, 0x000000FFu);
        }
    }

    for (size_t i = 0; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        switch (c.op) {
        case DrawOp::Image:
            // A slot with an empty key is a picture with no size or nothing on screen, and
            // drawImage leaves a null slot alone.
            drawImage(c, slots_[i].key.empty() ? nullptr : &slots_[i]);
            break;
        case DrawOp::Text:
            drawText(c);
            break;
        case DrawOp::Rect:
            drawRect(c);
            break;
        case DrawOp::Circle:
            drawCircle(c);
            break;
        case DrawOp::Line:
            drawLine(c);
            break;
        case DrawOp::BeginMask:
            beginMask(c);
            break;
        case DrawOp::EndMask:
            endMask(c);
            break;
        }
    }
    // A list that ends inside a mask still gets its layers put down, which also brings the render
    // target back to target_. It ends because endMask removes a layer on each call, one without a
    // texture included.
    while (!layers_.empty())
        endMask(DrawCommand{});
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The list belongs to the caller and may be gone after this call. Eviction comes last, when
    // what this frame drew carries its number.
    list_ = nullptr;
    evict();
}

// Answers with the pixels the first command is sure to overwrite in full, or an empty rectangle
// when in doubt. Saying too little costs a fill; saying too much would leave old pixels showing,
// so a clip, a turn, a fade or a rounded corner rules the command out.
PixelRect SdlRenderer::opaqueCover(const DrawList& list) const {
    if (list.commands.empty() || list.commands[0].clip >= 0) return {};
    const DrawCommand& c = list.commands[0];
    const Affine m = toPixel_ * c.world;
    if (!isUpright(m)) return {};
    if (c.op == DrawOp::Image) {
        const ImageSlot& s = slots_[0];
        const bool plain = s.baked || s.mod == kNoModulation;
        // A picture whose texture is not there yet does not count, because drawImage may leave it
        // out of this frame. The raster must also match its box pixel for pixel: one that was
        // capped is scaled up, and that gives no firm promise about the edges.
        if (s.key.empty() || !s.tex || !s.upright || !plain || !s.tex->opaque || s.tex->w != s.box.w ||
            s.tex->h != s.box.h)
            return {};
        return s.box;
    }
    if (c.op == DrawOp::Rect) {
        const auto& r = static_cast<const Rect&>(*c.object);
        if (r.cornerRadius > 0 || (pack(r.fill, c.alpha) & 0xFFu) != 255) return {};
        return pixelBox(m, ownBox(r));
    }
    return {};
}

// Works out how a picture is drawn: its pixel box, raster size, cache key and packed tint. It
// makes nothing itself. On false, out may be half filled and prepareImages clears its key. With
// settled, as when warming, the exact size is taken at once, as the picture is expected to stand
// still when shown.
bool SdlRenderer::imageSlot(const DrawCommand& c, bool settled, ImageSlot& out) {
    const auto& img = static_cast<const Image&>(*c.object);
    const Rect2 box = ownBox(img);
    if (box.w == 0 || box.h == 0) return false;
    if (!onScreen(c.world, box, 0)) return false; // no raster made for what cannot be seen
    int pw = rasterSize(std::fabs(box.w), screen_.pixelScale, scaleX(c.world));
    int ph = rasterSize(std::fabs(box.h), screen_.pixelScale, scaleY(c.world));
    const Affine m = toPixel_ * c.world;
    out.upright = isUpright(m);
    if (out.upright) {
        // Made at exactly the pixel box it is drawn into, so it is copied 1:1 (a box of another
        // shape than the master's stretches it there). A picture whose scale is on the move (a zoom)
        // keeps to the few sizes rasterSize gives until it holds still for a frame: a window must
        // not make a raster a frame. Headless frames are shots of a screen: always exact.
        out.box = pixelBox(m, box);
        if (out.box.w <= 0 || out.box.h <= 0) return false; // under half a pixel wide or high
        bool exact = settled || !standIns_ || unitScale(c.world);
        if (!exact) {
            // Exact is allowed when that raster exists or the same box was asked for in the frame
            // before. In a zoom over 100x50, 103x52, 103x52, the first two frames use the coarse
            // sizes and the third, which finds 103x52 in the last frame's set, gets its own
            // raster.
            std::string k = img.path + '|' + std::to_string(out.box.w) + 'x' + std::to_string(out.box.h);
            exact = textures_.count(k) > 0 || asked_[(frame_ + 1) & 1].count(k) > 0;
            asked_[frame_ & 1].insert(std::move(k));
        }
        if (exact) {
            // A box larger than the cap gets a smaller raster, which copyUpright then stretches
            // over the whole box.
            pw = std::min(out.box.w, kMaxRasterSide);
            ph = std::min(out.box.h, kMaxRasterSide);
        }
    }
    // Past this a raster would not fit any sensible texture budget; it gets blurrier instead.
    constexpr double kMaxPixels = 48.0 * 1024 * 1024;
    const double area = static_cast<double>(pw) * static_cast<double>(ph);
    if (area > kMaxPixels) {
        // Both sides shrink by the square root of the excess, which keeps the shape: 8192x8192 is
        // 4/3 of the limit, so k is about 0.866 and the raster becomes 7094x7094.
        const double k = std::sqrt(kMaxPixels / area);
        pw = std::max(1, static_cast<int>(pw * k));
        ph = std::max(1, static_cast<int>(ph * k));
    }
    out.pw = pw;
    out.ph = ph;
    // The key is the path with the size in pixels, such as "media/a.png|64x32". collectFinished
    // builds the same text from a job to see whether its picture was uploaded, so the two must
    // stay alike.
    out.key = img.path;
    out.key += '|';
    out.key += std::to_string(pw);
    out.key += 'x';
    out.key += std::to_string(ph);
    // Fade and tint alpha multiply into one value: a fade of 0.5 on a tint alpha of 200 gives 100.
    // The tint stays out of the plain key, so differently tinted copies share one raster.
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(c.alpha, 0.0f, 1.0f) * img.tint.a));
    out.mod = packMod(img.tint.r, img.tint.g, img.tint.b, a);
    // Slots are used again frame after frame, so what the last frame found must be wiped.
    out.tex = nullptr;
    out.baked = false;
    return true;
}

// Sends the workers what a list lacks and notes what is there already. A frame passes slots and
// gets them filled in; warming passes started instead, to gather the jobs it has to wait for, and
// sizes the pictures as if settled. Nothing is waited for here.
void SdlRenderer::prepareImages(const DrawList& list, bool urgent, std::vector<ImageSlot>* slots,
                                std::vector<std::shared_ptr<RasterJob>>* started) {
    if (slots) slots->resize(list.commands.size());
    ImageSlot scratch;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const auto& c = list.commands[i];
        if (slots) (*slots)[i].key.clear();
        if (c.op == DrawOp::BeginMask && started) {
            // Masks are read on the main thread, but their rasters can be made ahead too.
            int pw = 0, ph = 0;
            if (!maskSize(c, pw, ph)) continue;
            const std::string key =
                "\x1eM" + c.mask->path + '|' + std::to_string(pw) + 'x' + std::to_string(ph);
            // Mask jobs share jobs_ with pictures and are told apart by their two-character
            // prefix; substr(2) takes it off, which gives the key masks_ uses. Without the prefix
            // a mask and a picture of the same file and size would claim each other's job.
            if (masks_.count(key.substr(2)) || jobs_.count(key)) continue;
            auto job = pool_->submit(c.mask->path, pw, ph, urgent);
            jobs_[key] = job;
            started->push_back(job);
            continue;
        }
        if (c.op != DrawOp::Image) continue;
        const auto& img = static_cast<const Image&>(*c.object);
        ImageSlot& s = slots ? (*slots)[i] : scratch;
        if (!imageSlot(c, !urgent, s)) {
            // The empty key is the sign for render to skip this command. It matters because
            // imageSlot may have stopped before writing a key.
            s.key.clear();
            continue;
        }
        if (software_ && s.upright && s.mod != kNoModulation) {
            // Held at this tint and fade already: the raster with them in it, if there is one.
            auto baked = textures_.find(s.key + "|m" + hex8(s.mod));
            if (baked != textures_.end()) {
                s.tex = &baked->second;
                s.tex->lastUsed = std::max(s.tex->lastUsed, frame_); // kept for this frame
                s.baked = true;
                continue;
            }
        }
        // A media file that failed once is not asked for again. Other paths are, on each frame
        // that shows them, since the file may have arrived by then.
        const bool knownMissing = missing_.count(img.path) && !mayAppear(img.path);
        if (auto it = textures_.find(s.key); it != textures_.end()) {
            // The later of the two numbers is kept, because a warmed texture carries a frame
            // number in the future and must not lose that protection here.
            s.tex = &it->second;
            s.tex->lastUsed = std::max(s.tex->lastUsed, frame_); // kept for this frame
        } else if (knownMissing) {
            // drawn as the placeholder
        } else if (!jobs_.count(s.key)) {
            auto job = pool_->submit(img.path, s.pw, s.ph, urgent);
            jobs_[s.key] = job;
            if (started) started->push_back(job);
        } else if (started) {
            // Another caller started this raster already. Warming still has to wait for it, or it
            // would be called finished while a picture is on its way.
            started->push_back(jobs_[s.key]);
        }
    }
}

// False when the mask names no size of its own. Its raster size then hangs on the picture's
// natural size, which maskArea finds by loading it, so such a mask is not made ahead by the
// workers.
bool SdlRenderer::maskSize(const DrawCommand& c, int& pw, int& ph) const {
    const Mask& mk = *c.mask;
    if (mk.width <= 0 || mk.height <= 0) return false; // its own size: known once it is read
    pw = rasterSize(mk.width, screen_.pixelScale, scaleX(c.maskWorld));
    ph = rasterSize(mk.height, screen_.pixelScale, scaleY(c.maskWorld));
    return true;
}

void SdlRenderer::warmOnMainThread() {
    // Fonts are opened and glyphs drawn here, so this cannot go to the workers; a slice a frame
    // keeps the frames that wait for an entrance short.
    constexpr double kBudgetMs = 6;
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto spent = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq; };
    // Without workers (a page) the pictures are made here too, in the same slice.
    if (pool_->threads() == 0 && pool_->pending() > 0) pool_->runQueued(kBudgetMs);
    while (!warmViews_.empty() && spent() < kBudgetMs) {
        WarmView& w = warmViews_.front();
        // The view is held weakly, so warming does not keep a screen alive. One that was destroyed
        // or removed in the meantime is dropped from the queue.
        auto root = w.root.lock();
        if (!root || root->removed()) {
            warmViews_.erase(warmViews_.begin());
            continue;
        }
        // The drawing methods read the mapping, layer size and list from members, so the running
        // ones are set aside and put back below. Leaving them changed would make the next code
        // size things for the warmed screen.
        const ScreenMapping saved = screen_;
        const Affine savedPixel = toPixel_;
        const int savedW = layerW_, savedH = layerH_;
        const DrawList* savedList = list_;
        screen_ = w.screen;
        toPixel_ = w.screen.contentToPixel();
        layerW_ = w.screen.pixelWidth;
        layerH_ = w.screen.pixelHeight;
        // The list is built afresh for each slice and w.next carries the place reached from one
        // frame to the next. A stored list would hold pointers to objects that may have gone
        // since.
        DrawList list;
        buildDrawList(*root, list);
        list_ = &list;
        // With this set, the drawing methods make their textures and return before touching the
        // target, and applyClip and record do nothing.
        warmOnly_ = true;
        // The clock is looked at between commands, so a single slow text can run past the slice
        // but the next one then waits for another frame. Images are not in the branches below, as
        // prepareImages has given them to the workers.
        for (; w.next < list.commands.size() && spent() < kBudgetMs; ++w.next) {
            const DrawCommand& c = list.commands[w.next];
            if (c.op == DrawOp::Text)
                drawText(c);
            else if (c.op == DrawOp::Rect)
                drawRect(c);
            else if (c.op == DrawOp::Circle)
                drawCircle(c);
            else if (c.op == DrawOp::BeginMask) {
                const MaskArea ma = maskArea(c);
                // Also works out the mask's coverage for its place on the screen, so the first
                // frame that shows it finds the per-pixel work done if the mask has not moved.
                if (ma.raster && ma.w > 0 && ma.h > 0)
                    placedCoverage(*ma.raster, toPixel_ * c.maskWorld, ma.x, ma.y, ma.w, ma.h, ma.mw, ma.mh);
            }
        }
        warmOnly_ = false;
        list_ = savedList;
        screen_ = saved;
        toPixel_ = savedPixel;
        layerW_ = savedW;
        layerH_ = savedH;
        if (w.next >= list.commands.size()) warmViews_.erase(warmViews_.begin());
    }
}

void SdlRenderer::warm(const DisplayObject& root, const ScreenMapping& screen) {
    // Sizes come out as the frame would work them out for this screen.
    const ScreenMapping saved = screen_;
    const Affine savedPixel = toPixel_;
    const int savedW = layerW_, savedH = layerH_;
    screen_ = screen;
    toPixel_ = screen.contentToPixel();
    layerW_ = screen.pixelWidth;
    layerH_ = screen.pixelHeight;
    DrawList list;
    buildDrawList(root, list);
    // Not urgent, so the pictures get their settled sizes. The jobs land in warmJobs_, which
    // warming() looks at, and the texts, shapes and masks follow slice by slice through the queued
    // view.
    prepareImages(list, false, nullptr, &warmJobs_);
    warmViews_.push_back(WarmView{root.weak_from_this(), screen, 0});
    screen_ = saved;
    toPixel_ = savedPixel;
    layerW_ = savedW;
    layerH_ = savedH;
}

bool SdlRenderer::warming() const {
    // Until every warmed picture is a texture: the uploads happen at the start of a frame.
    return !warmJobs_.empty() || !warmViews_.empty();
}

void SdlRenderer::noteMissing(const std::string& path, const std::string& why) {
    // The insert succeeds once per path, so a file asked for again on later frames is logged a
    // single time.
    if (missing_.insert(path).second) logWarn(why);
}

void SdlRenderer::collectFinished() {
    // Uploads are bounded per frame (a tablet's screen can be 40 MB of pictures); what is left
    // waits for the next frame, or for the frame that needs it.
    constexpr size_t kUploadBudget = 24u << 20;
    size_t uploaded = 0;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const RasterJob& job = *it->second;
        // The budget is tested before an upload, not against its size, so at least one raster goes
        // up per call even if it is larger than the budget. Mask rasters stay in jobs_: they do
        // not become textures, and maskRaster fetches them through rasterNow.
        if (!job.done() || uploaded >= kUploadBudget || it->first.rfind("\x1eM", 0) == 0) {
            ++it;
            continue;
        }
        if (job.raster) {
            // The raster may have become a texture by another way while the job ran. The job is
            // then dropped without a second upload, which would put its bytes into the count
            // twice.
            if (!textures_.count(it->first)) {
                const bool plain = job.mod == kNoModulation;
                upload(it->first, *job.raster, plain);
                uploaded += job.raster->rgba.size();
                if (job.fromDisk && plain) ++stats_.fromDisk;
                if (!plain) ++stats_.baked;
            }
        } else {
            noteMissing(job.path, job.error);
        }
        // A failed job leaves as well. For media files missing_ keeps it from being asked for
        // again; for other paths the next frame that shows the picture starts a new one.
        it = jobs_.erase(it);
    }
    // Warming is over for a picture once it is a texture (or could not be made).
    warmJobs_.erase(std::remove_if(warmJobs_.begin(), warmJobs_.end(),
                                   [&](const std::shared_ptr<RasterJob>& j) {
                                       if (!j->done()) return false;
                                       if (jobs_.count("\x1eM" + j->path + '|' + std::to_string(j->w) + 'x' +
                                                       std::to_string(j->h)))
                                           return true; // a mask: read where it is drawn
                                       const std::string key =
                                           j->path + '|' + std::to_string(j->w) + 'x' + std::to_string(j->h);
                                       // A finished job still under its key was held back by the
                                       // upload budget, so warming goes on. If the key is gone, or
                                       // now belongs to another job, this one is settled.
                                       auto found = jobs_.find(key);
                                       return found == jobs_.end() || found->second != j;
                                   }),
                    warmJobs_.end());
    warmOnMainThread();
}

void SdlRenderer::uploadFinished() {
    collectFinished();
}

void SdlRenderer::applyClip(int clip) {
    // SDL is told when the clip index changes and not otherwise. Code that changes SDL's clip by
    // itself must set currentClip_ to match, or a later command with the same index would be drawn
    // under the wrong one.
    if (warmOnly_ || clip == currentClip_) return;
    currentClip_ = clip;
    clipped_ = clip >= 0;
    if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect2& r = list_->clips[static_cast<size_t>(clip)];
    const Vec2 a = toPixel_.apply({r.x, r.y}), b = toPixel_.apply({r.x + r.w, r.y + r.h});
    SDL_Rect pr;
    pr.x = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
    pr.y = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
    // Both edges are rounded by themselves and the width taken between them, so two clips that
    // share an edge in points share it in pixels too. A clip thinner than a pixel still lets one
    // column or row through.
    pr.w = std::max(1, static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f)) - pr.x);
    pr.h = std::max(1, static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f)) - pr.y);
    SDL_RenderSetClipRect(renderer_, &pr);
    clipPx_ = {pr.x, pr.y, pr.w, pr.h};
}

PixelRect SdlRenderer::drawBounds() const {
    const PixelRect target{0, 0, layerW_, layerH_};
    return clipped_ ? intersect(clipPx_, target) : target;
}

// Notes for the copy log which pixels a call touched, cut to the clip and the target, so calls
// that changed nothing leave no entry. An empty src stands for the whole texture or for a plain
// fill.
void SdlRenderer::record(SDL_Texture* texture, const PixelRect& src, const PixelRect& dst,
                         std::uint32_t fill) {
    if (!copyLog_ || warmOnly_) return;
    const PixelRect d = intersect(dst, drawBounds());
    if (d.w <= 0 || d.h <= 0) return;
    copyLog_->push_back(CopyRecord{texture, src, d, fill});
}

bool SdlRenderer::onScreen(const Affine& world, const Rect2& box, float pad) const {
    // The box is widened in its own points before it is transformed, so the pad scales and turns
    // with it. A box that just touches an edge counts as on screen: a needless draw costs little,
    // a missing one shows.
    const Rect2 r =
        transformedBounds(toPixel_ * world, {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad});
    return r.x + r.w >= 0 && r.y + r.h >= 0 && r.x <= static_cast<float>(layerW_) &&
           r.y <= static_cast<float>(layerH_);
}
void SdlRenderer::tileQuad(SDL_Texture* t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b, std::uint8_t a, bool blend) {
    if (std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f && m.determinant() > 0) {
        // A quarter turn: SDL's software renderer takes such an axis-aligned quad for a flipped
        // copy (an arrow turned to 270 degrees drew pointing left), so hand it the angle itself.
        const Vec2 c = m.apply({box.x + box.w / 2, box.y + box.h / 2});
        // The box sides measured along the matrix's two axes, which gives the size before turning.
        // With a 0, b 2, c -2, d 0, a 10x4 box becomes 20x8 and the angle 90 degrees; SDL turns it
        // clockwise about the centre of dst, so dst is laid around the transformed centre.
        const float w = box.w * std::sqrt(m.a * m.a + m.b * m.b),
                    h = box.h * std::sqrt(m.c * m.c + m.d * m.d);
        const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        const double angle = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979;
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        ++stats_.drawCalls;
        const Rect2 out = transformedBounds(m, box);
        record(
            t, {},
            {snap(out.x), snap(out.y), snap(out.x + out.w) - snap(out.x), snap(out.y + out.h) - snap(out.y)});
        return;
    }
    const Vec2 p[4] = {m.apply({box.x, box.y}), m.apply({box.x + box.w, box.y}),
                       m.apply({box.x, box.y + box.h}), m.apply({box.x + box.w, box.y + box.h})};
    const float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
    SDL_Vertex vs[4];
    for (int i = 0; i < 4; ++i) {
        vs[i].position = {p[i].x, p[i].y};
        // SDL_RenderGeometry takes colour and alpha from the vertices and ignores the texture's
        // own modulation, so the tint has to travel here.
        vs[i].color = SDL_Color{r, g, b, a};
        vs[i].tex_coord = {u[i], v[i]};
    }
    // Two triangles over the corners in the order top left, top right, bottom left, bottom right,
    // sharing the diagonal from top right to bottom left.
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, t, vs, 4, idx, 6);
    ++stats_.drawCalls;
    const Rect2 out = transformedBounds(m, box);
    record(t, {},
           {snap(out.x), snap(out.y), snap(out.x + out.w) - snap(out.x), snap(out.y + out.h) - snap(out.y)});
}

// Copies an upright picture into a pixel box, tile by tile, each cut to what can be seen. The box
// decides between a 1:1 copy and a scaled one, so callers that want sharp pixels pass a box of the
// raster's own size.
void SdlRenderer::copyUpright(Tex& t, const PixelRect& box, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                              std::uint8_t a, bool opaque) {
    if (a == 0 || t.tiles.empty() || box.w <= 0 || box.h <= 0) return;
    // An opaque picture at full strength covers what is below exactly as blending would, and a
    // plain copy is several times cheaper in software (backdrops, counters).
    const SDL_BlendMode blend = opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const bool oneToOne = t.w == box.w && t.h == box.h;
    const bool mod = r != 255 || g != 255 || b != 255 || a != 255;
    const PixelRect bounds = drawBounds();
    const double kx = static_cast<double>(box.w) / t.w, ky = static_cast<double>(box.h) / t.h;
    for (const Tile& tile : t.tiles) {
        PixelRect src{0, 0, tile.w, tile.h}, dst{box.x + tile.x, box.y + tile.y, tile.w, tile.h};
        if (!oneToOne) {
            // Tile edges on whole pixels, shared by neighbours, so no seam opens between them.
            const int x0 = box.x + static_cast<int>(std::lround(tile.x * kx));
            const int y0 = box.y + static_cast<int>(std::lround(tile.y * ky));
            // The width is the distance between two rounded edges, not a rounded width. Tiles of
            // 100 and 50 texels drawn over 50 pixels meet at pixel 33 and come out 33 and 17 wide,
            // which adds up to 50.
            dst = {x0, y0, box.x + static_cast<int>(std::lround((tile.x + tile.w) * kx)) - x0,
                   box.y + static_cast<int>(std::lround((tile.y + tile.h) * ky)) - y0};
        }
        if (!clipCopy(src, dst, bounds, oneToOne)) continue;
        // Modulation and blend mode stay on an SDL texture until changed, and one texture may be
        // drawn with several tints in a frame, so they are set before each copy.
        SDL_SetTextureColorMod(tile.texture, r, g, b);
        SDL_SetTextureAlphaMod(tile.texture, a);
        SDL_SetTextureBlendMode(tile.texture, blend);
        const SDL_Rect s = sdlRect(src), d = sdlRect(dst);
        SDL_RenderCopy(renderer_, tile.texture, &s, &d);
        ++stats_.drawCalls;
        if (!oneToOne) ++stats_.scaled;
        if (mod && software_) ++stats_.modulated;
        record(tile.texture, src, dst);
    }
}

// Picks the way to draw a textured box: upright boxes go to copyUpright, turned ones on the
// software renderer to a raster made for the angle when source can give the pixels, and the rest
// to one quad per tile. If turnedCopy returns false nothing was drawn and the quads take over.
void SdlRenderer::texturedQuad(Tex& t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b, std::uint8_t a, bool opaque, const SourceFn* source) {
    if (a == 0 || t.tiles.empty()) return;
    if (isUpright(m)) {
        copyUpright(t, pixelBox(m, box), r, g, b, a, opaque);
        return;
    }
    // A quarter turn skips turnedCopy, as tileQuad has a branch of its own for it with the same
    // test. A mirrored quarter turn has a negative determinant and does not count as one.
    const bool quarter = std::fabs(m.a) < 1e-4f && std::fabs(m.d) < 1e-4f && m.determinant() > 0;
    if (!quarter && software_ && source && turnedCopy(t, m, box, r, g, b, a, *source)) return;
    const bool blend = !(opaque && a == 255);
    // Points per texel, which places each tile's part of the box. The raster may have been made
    // for another size than it is drawn at, so this need not match the screen's scale.
    const float kx = box.w / static_cast<float>(t.w), ky = box.h / static_cast<float>(t.h);
    for (const Tile& tile : t.tiles) {
        const Rect2 part{box.x + static_cast<float>(tile.x) * kx, box.y + static_cast<float>(tile.y) * ky,
                         static_cast<float>(tile.w) * kx, static_cast<float>(tile.h) * ky};
        tileQuad(tile.texture, m, part, r, g, b, a, blend);
    }
}

bool SdlRenderer::turnedCopy(Tex& t, const Affine& m, const Rect2& box, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b, std::uint8_t a, const SourceFn& source) {
    // One source texel's steps in pixels: the only thing the turned raster depends on.
    const float kx = box.w / static_cast<float>(t.w), ky = box.h / static_cast<float>(t.h);
    const float la = m.a * kx, lb = m.b * kx, lc = m.c * ky, ld = m.d * ky;
    // The steps are rounded to 1/4096 of a pixel so that float noise from one frame to the next
    // finds the same raster: a step of 0.70710 becomes 2896. Position is left out, so a turned
    // picture that moves keeps its raster. The id is new for each upload, so rasters turned from a
    // dropped texture are not found by its successor.
    TurnKey key{t.id,
                {static_cast<int>(std::lround(la * 4096)), static_cast<int>(std::lround(lb * 4096)),
                 static_cast<int>(std::lround(lc * 4096)), static_cast<int>(std::lround(ld * 4096))}};
    auto keep = [&](const TurnKey& k, int x, int y, std::shared_ptr<const CachedRaster> px) -> Turned* {
        Turned made;
        made.x = x;
        made.y = y;
        made.tex.id = ++nextId_;
        if (!makeTiles(made.tex, *px)) return nullptr;
        ++stats_.turned;
        stats_.textures++;
        stats_.textureBytes += px->rgba.size();
        // The pixels stay with the unmodulated raster, since baking a tint in starts from them. A
        // baked one is final and needs none.
        if (k.mod == 0xFFFFFFFFu) made.pixels = std::move(px);
        return &turned_.emplace(k, std::move(made)).first->second;
    };
    auto it = turned_.find(key);
    Turned* tu = it == turned_.end() ? nullptr : &it->second;
    if (!tu) {
        // The source pixels stay on the texture after the first request, so further angles of the
        // same picture do not ask for them again.
        if (!t.source) t.source = source();
        // The steps were worked out per texel of t. Pixels of another size would come out at the
        // wrong scale, so the caller falls back to quads.
        if (!t.source || t.source->width != t.w || t.source->height != t.h) return false;
        auto tr = std::make_shared<TurnedRaster>(turnRaster(*t.source, la, lb, lc, ld));
        if (tr->raster.width <= 0) return false;
        // This pointer shares ownership of the whole TurnedRaster while pointing at the raster
        // inside it, so the pixels can be kept without a copy.
        tu = keep(key, tr->x, tr->y, std::shared_ptr<const CachedRaster>(tr, &tr->raster));
        if (!tu) return false;
    }
    tu->tex.lastUsed = frame_;
    const std::uint32_t mod = (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
                              (static_cast<std::uint32_t>(b) << 8) | a;
    if (mod != 0xFFFFFFFFu && tu->mods.steady(mod, frame_) && tu->pixels) {
        // Held at this tint and fade: a copy with them baked in blends several times faster.
        TurnKey bk = key;
        // The baked copy sits in the same map under the same steps with the modulation added. Both
        // are stamped with this frame, so evict keeps the plain one as long as its baked copy is
        // drawn.
        bk.mod = mod;
        auto bt = turned_.find(bk);
        Turned* baked = bt == turned_.end() ? nullptr : &bt->second;
        if (!baked)
            baked =
                keep(bk, tu->x, tu->y, std::make_shared<CachedRaster>(modulated(*tu->pixels, r, g, b, a)));
        if (baked) {
            baked->tex.lastUsed = frame_;
            // From here the baked raster is drawn in place of the plain one, and the modulation is
            // reset since it is in the pixels; leaving it would tint and fade twice. If no baked
            // copy could be made, the plain raster is drawn modulated.
            tu = baked;
            r = g = b = a = 255;
        }
    }
    const Vec2 corner = m.apply({box.x, box.y});
    // The raster's offset counts from the snapped corner of the box, so it is added after
    // rounding. Rounding the sum instead would tie the raster to fractions of a pixel that its key
    // leaves out.
    const int x0 = snapCorner(corner.x) + tu->x, y0 = snapCorner(corner.y) + tu->y;
    const PixelRect bounds = drawBounds();
    const bool modulating = r != 255 || g != 255 || b != 255 || a != 255;
    for (const Tile& tile : tu->tex.tiles) {
        PixelRect src{0, 0, tile.w, tile.h}, dst{x0 + tile.x, y0 + tile.y, tile.w, tile.h};
        if (!clipCopy(src, dst, bounds, true)) continue;
        SDL_SetTextureColorMod(tile.texture, r, g, b);
        SDL_SetTextureAlphaMod(tile.texture, a);
        SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect s = sdlRect(src), d = sdlRect(dst);
        SDL_RenderCopy(renderer_, tile.texture, &s, &d);
        ++stats_.drawCalls;
        if (modulating) ++stats_.modulated;
        record(tile.texture, src, dst);
    }
    return true;
}

// Fills a convex outline given as x, y pairs in local points. The triangles fan out from the first
// point, n - 2 of them, so 5 points give 3; an outline with a dent would be filled across it.
// Fewer than 3 points or no alpha draws nothing.
void SdlRenderer::fillPolygon(const Affine& m, const std::vector<float>& xy, std::uint32_t rgba) {
    const int n = static_cast<int>(xy.size() / 2);
    if (n < 3 || (rgba & 0xFF) == 0) return;
    const SDL_Color col = unpack(rgba);
    std::vector<SDL_Vertex> vs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec2 p = m.apply({xy[2 * i], xy[2 * i + 1]});
        vs[static_cast<size_t>(i)] = SDL_Vertex{{p.x, p.y}, col, {0, 0}};
    }
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(n - 2) * 3);
    for (int i = 1; i + 1 < n; ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vs.data(), n, idx.data(), static_cast<int>(idx.size()));
    ++stats_.drawCalls;
    // The log gets the bounding box of the vertices, so a turned or round shape is noted as larger
    // than what it covers.
    if (copyLog_) {
        float x0 = vs[0].position.x, x1 = x0, y0 = vs[0].position.y, y1 = y0;
        for (const auto& v : vs) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        record(nullptr, {}, {snap(x0), snap(y0), snap(x1) - snap(x0), snap(y1) - snap(y0)}, rgba);
    }
}

// Fills the band between two outlines with the same number of points in the same order, as point i
// of one is joined to point i of the other. Outlines of different sizes draw nothing, so drawRect
// checks for that case first.
void SdlRenderer::fillRing(const Affine& m, const std::vector<float>& outer, const std::vector<float>& inner,
                           std::uint32_t rgba) {
    const int n = static_cast<int>(outer.size() / 2);
    if (n < 3 || inner.size() != outer.size() || (rgba & 0xFF) == 0) return;
    const SDL_Color col = unpack(rgba);
    std::vector<SDL_Vertex> vs(static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
        const Vec2 o = m.apply({outer[2 * i], outer[2 * i + 1]}),
                   in = m.apply({inner[2 * i], inner[2 * i + 1]});
        vs[static_cast<size_t>(2 * i)] = SDL_Vertex{{o.x, o.y}, col, {0, 0}};
        vs[static_cast<size_t>(2 * i + 1)] = SDL_Vertex{{in.x, in.y}, col, {0, 0}};
    }
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        // The last pair joins back to the first and closes the ring. Outer points sit at even
        // indices and inner ones at odd, so a box outline of 4 points gives 8 vertices and 8
        // triangles.
        const int j = (i + 1) % n;
        idx.insert(idx.end(), {2 * i, 2 * j, 2 * i + 1, 2 * i + 1, 2 * j, 2 * j + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vs.data(), 2 * n, idx.data(), static_cast<int>(idx.size()));
    ++stats_.drawCalls;
    if (copyLog_) {
        float x0 = vs[0].position.x, x1 = x0, y0 = vs[0].position.y, y1 = y0;
        for (const auto& v : vs) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        record(nullptr, {}, {snap(x0), snap(y0), snap(x1) - snap(x0), snap(y1) - snap(y0)}, rgba);
    }
}
// Splits a raster into textures no larger than the renderer takes. With a limit of 4096, a
// 5000x3000 raster becomes tiles of 4096x3000 and 904x3000. If one tile cannot be made, those
// before it are freed, so a texture has its full set or none. The counts are left to the caller.
bool SdlRenderer::makeTiles(Tex& t, const CachedRaster& raster) {
    t.w = raster.width;
    t.h = raster.height;
    t.opaque = raster.opaque;
    if (t.w <= 0 || t.h <= 0) return false;
    const int side = maxTexture_ > 0 ? maxTexture_ : std::max(t.w, t.h);
    for (int y = 0; y < t.h; y += side)
        for (int x = 0; x < t.w; x += side) {
            Tile tile{nullptr, x, y, std::min(side, t.w - x), std::min(side, t.h - y)};
            tile.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             tile.w, tile.h);
            if (!tile.texture) {
                destroy(t);
                return false;
            }
            // The tile's first texel within the whole raster. Together with the full row length
            // given to SDL_UpdateTexture this reads the tile in place, without copying it out.
            const std::uint8_t* from =
                raster.rgba.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(t.w) + static_cast<size_t>(x)) * 4;
            SDL_UpdateTexture(tile.texture, nullptr, from, t.w * 4);
            SDL_SetTextureScaleMode(tile.texture, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
            t.tiles.push_back(tile);
        }
    return true;
}

// Makes a texture under key and enters it in the counts. A key that exists gives back its texture
// with the new raster unused. counted says whether it adds to the rasterised figure. On null
// nothing was stored, though older textures may have been dropped to make room.
SdlRenderer::Tex* SdlRenderer::upload(const std::string& key, const CachedRaster& raster, bool counted) {
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    // Room first, from what this frame does not draw: the peak stays near the budget instead of
    // the budget plus a whole new screen.
    const size_t budget = textureBudget();
    if (stats_.textureBytes + raster.rgba.size() > budget)
        dropStale(budget / 4 * 3 > raster.rgba.size() ? budget / 4 * 3 - raster.rgba.size() : 0);
    Tex t;
    t.id = ++nextId_;
    // Made for a scene whose entrance waits: not drawn until the wait is over, kept until then.
    t.lastUsed = warming() ? frame_ + kWarmKeepFrames : frame_;
    if (!makeTiles(t, raster)) {
        logWarn(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    if (counted) ++stats_.rasterised;
    stats_.textures++;
    stats_.textureBytes += raster.rgba.size();
    return &textures_.emplace(key, std::move(t)).first->second;
}

// Gets a raster at once and blocks until it is there. A job already under way is taken over and
// removed from jobs_, so collectFinished will not upload it as well; the caller owns what comes
// next. The key has to be the one the job was filed under, or the same work is started twice.
std::shared_ptr<const CachedRaster> SdlRenderer::rasterNow(const std::string& key, const std::string& path,
                                                           int pw, int ph, std::uint32_t mod) {
    std::shared_ptr<RasterJob> job;
    auto it = jobs_.find(key);
    if (it != jobs_.end()) {
        job = it->second;
        jobs_.erase(it);
    } else {
        job = pool_->submit(path, pw, ph, true, mod);
    }
    pool_->wait(job);
    if (!job->raster) {
        noteMissing(path, job->error);
        return nullptr;
    }
    if (job->fromDisk) ++stats_.fromDisk;
    return job->raster;
}

SdlRenderer::Tex* SdlRenderer::imageTexture(const std::string& key, const std::string& path, int pw, int ph) {
    if (missing_.count(path) && !mayAppear(path)) return nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) return &it->second;
    auto raster = rasterNow(key, path, pw, ph);
    if (!raster) return nullptr;
    return upload(key, *raster, true);
}

// Finds another size of the same picture, the last one drawn at its proper size. Null when there
// was none, when it is the very raster being waited for, or when it has been evicted since.
SdlRenderer::Tex* SdlRenderer::standInFor(const std::string& path, const std::string& key) {
    auto it = lastKeyOf_.find(path);
    if (it == lastKeyOf_.end() || it->second == key) return nullptr;
    auto t = textures_.find(it->second);
    return t == textures_.end() ? nullptr : &t->second;
}

void SdlRenderer::drawPlaceholder(const Affine& m, const Rect2& box, float alpha) {
    // Loud on purpose: magenta with a dark cross, so a missing file is seen at once.
    std::vector<float> quad = {box.x,         box.y,         box.x + box.w, box.y,
                               box.x + box.w, box.y + box.h, box.x,         box.y + box.h};
    fillPolygon(m, quad, pack(Color::rgb(255, 0, 255), alpha));
    // The cross is 6 percent of the shorter side thick, and at least a point, so a 100x50 box gets
    // bars 3 points wide.
    const float t = std::max(1.0f, std::min(box.w, box.h) * 0.06f);
    for (int k = 0; k < 2; ++k) {
        const float x0 = box.x, y0 = k ? box.y + box.h : box.y, x1 = box.x + box.w,
                    y1 = k ? box.y : box.y + box.h;
        const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0) continue;
        // Half the thickness, at right angles to the diagonal, added on one side and taken off on
        // the other to make a bar.
        const float nx = -dy / len * t / 2, ny = dx / len * t / 2;
        fillPolygon(m, {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny},
                    pack(Color::rgb(40, 0, 40), alpha));
    }
}

SdlRenderer::Tex* SdlRenderer::bakedImage(Tex& plain, const ImageSlot& slot, const std::string& path) {
    // Software copies a tinted or faded picture several times slower than a plain one: one held at
    // the same tint and fade for two frames is drawn from a raster with them in it. One that fades
    // frame by frame keeps being modulated as it is drawn.
    if (!plain.mods.steady(slot.mod, frame_)) return nullptr;
    // prepareImages looks for this same key at the start of a frame, and collectFinished stores a
    // finished job under it, so the three must agree. Tint and fade are spelled as eight hex
    // digits after "|m".
    const std::string key = slot.key + "|m" + hex8(slot.mod);
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    // Until the worker is done, null sends drawImage back to the plain raster drawn with
    // modulation, so the picture looks the same and just costs more for a few frames.
    if (standIns_ && pool_->threads() > 0) {
        // A window does not wait for it: the next frames have it.
        if (!jobs_.count(key)) jobs_[key] = pool_->submit(path, slot.pw, slot.ph, false, slot.mod);
        return nullptr;
    }
    const auto raster = rasterNow(key, path, slot.pw, slot.ph, slot.mod);
    if (!raster) return nullptr;
    // Not counted as rasterised: baked copies have their own figure.
    Tex* t = upload(key, *raster, false);
    if (t) ++stats_.baked;
    return t;
}

void SdlRenderer::drawImage(const DrawCommand& c, ImageSlot* slot) {
    if (!slot) return; // empty, or nothing of it on screen
    const auto& img = static_cast<const Image&>(*c.object);
    const Rect2 box = ownBox(img);
    applyClip(c.clip);
    const Affine m = toPixel_ * c.world;
    Tex* t = slot->tex;
    bool exact = true;
    if (!t && standIns_ && pool_->threads() > 0) {
        // Its raster is still on a worker: another size of the same picture will do for now, or
        // the frame goes without it, and a later one has it.
        auto job = jobs_.find(slot->key);
        if (job != jobs_.end() && !job->second->done()) {
            drewStandIns_ = true;
            ++stats_.standIns;
            t = standInFor(img.path, slot->key);
            if (!t) return;
            exact = false;
        }
    }
    if (!t) t = imageTexture(slot->key, img.path, slot->pw, slot->ph);
    if (!t) {
        drawPlaceholder(m, box, c.alpha);
        return;
    }
    // Stamped before bakedImage runs, since its upload may make room by dropping older textures
    // and would otherwise be free to drop this one.
    t->lastUsed = frame_;
    if (exact && standIns_ && !slot->baked) {
        auto& last = lastKeyOf_[img.path];
        if (last != slot->key) last = slot->key;
    }
    const std::uint32_t mod = slot->baked ? kNoModulation : slot->mod;
    if (slot->upright) {
        if (exact && software_ && mod != kNoModulation) {
            if (Tex* baked = bakedImage(*t, *slot, img.path)) {
                baked->lastUsed = frame_;
                copyUpright(*baked, slot->box, 255, 255, 255, 255, baked->opaque);
                return;
            }
        }
        copyUpright(*t, slot->box, static_cast<std::uint8_t>(mod >> 24), static_cast<std::uint8_t>(mod >> 16),
                    static_cast<std::uint8_t>(mod >> 8), static_cast<std::uint8_t>(mod), t->opaque);
        return;
    }
    // Turned: the upright raster made for its angle needs the pixels, which the workers give again.
    const SourceFn fromWorkers = [this, &img, slot, exact]() -> std::shared_ptr<const CachedRaster> {
        return exact ? rasterNow(slot->key, img.path, slot->pw, slot->ph) : nullptr;
    };
    const auto a = static_cast<std::uint8_t>(mod);
    texturedQuad(*t, m, box, img.tint.r, img.tint.g, img.tint.b, a, t->opaque, &fromWorkers);
}

// Draws a text from one raster per colour, with the shadow and highlight of an embossed one
// beneath it. Layout comes from SdlText in points; the raster's pixel size is chosen here, and
// everything after that maps its pixels back to points.
void SdlRenderer::drawText(const DrawCommand& c) {
    const auto& txt = static_cast<const Text&>(*c.object);
    if (!text_ || txt.fontSize() <= 0) return;
    if (!onScreen(c.world, ownBox(txt), txt.fontSize())) return; // padded: hinting can widen a line
    applyClip(c.clip);
    const TextLayout& l = text_->layout(txt.text(), txt.font(), txt.fontSize(), txt.wrapWidth());
    const Affine m = toPixel_ * c.world;
    // At its own size a text is rasterised at the pixel size it is shown (to a quarter pixel) and
    // copied 1:1; one whose scale moves keeps to the few whole sizes rasterSize gives.
    const bool ownSize = isUpright(m) && unitScale(c.world);
    // Quarter pixels keep the number of sizes low without a visible change: 17 points at a scale
    // of 1.3 are 22.1 pixels and become 22.0. The size goes into the key times four, as a whole
    // number.
    const float px = ownSize
                         ? std::clamp(std::round(txt.fontSize() * screen_.pixelScale * 4) / 4, 1.0f, 512.0f)
                         : static_cast<float>(rasterSize(txt.fontSize(), screen_.pixelScale,
                                                         std::max(scaleX(c.world), scaleY(c.world)), 512));
    const float pointsPerPixel = txt.fontSize() / px;
    const int boxPx = static_cast<int>(std::lround(l.width / pointsPerPixel));

    // The control character in front keeps texts apart from picture keys, which begin with a path.
    // Lines go in as they were wrapped, so two texts that wrap alike at this size share a raster
    // even if their wrap widths differ.
    std::string key = "\x1eT|";
    key += l.fontFile;
    key += '|' + std::to_string(std::lround(px * 4)) + '|' + std::to_string(boxPx) + '|' +
           std::to_string(static_cast<int>(txt.align));
    for (const auto& line : l.lines) {
        key += '\n';
        key += line;
    }
    // One raster per colour: the software renderer's tinted copies are several times slower than
    // plain ones, and an embossed text is drawn three times.
    SDL_Surface* white = nullptr;
    // The white surface is drawn by the first textTexture call that misses and then serves the
    // other colours too. It is null if they were all cached. The calls stamp what they return, so
    // making the shadow cannot evict the main texture.
    Tex* t = textTexture(key, white, l, px, boxPx, txt.align, txt.color);
    Tex* shadow = nullptr;
    Tex* highlight = nullptr;
    if (t && txt.embossed) {
        shadow = textTexture(key, white, l, px, boxPx, txt.align, txt.shadow);
        highlight = textTexture(key, white, l, px, boxPx, txt.align, txt.highlight);
    }
    if (white) SDL_FreeSurface(white);
    if (!t || warmOnly_) return;
    const Rect2 own = ownBox(txt);
    // The box follows the texture's real size, not the layout's, so the glyphs are not squeezed
    // where the raster came out wider than expected.
    Rect2 box{own.x, own.y, static_cast<float>(t->w) * pointsPerPixel,
              static_cast<float>(t->h) * pointsPerPixel};
    // A texture wider than the box (wider hinting at this size) stays centred on it.
    if (txt.align == TextAlign::Center)
        box.x -= (box.w - own.w) / 2;
    else if (txt.align == TextAlign::Right)
        box.x -= box.w - own.w;
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(c.alpha, 0.0f, 1.0f) * 255));
    auto draw = [&](Tex* tex, Color col, float dx, float dy) {
        if (!tex || col.a == 0) return;
        if (ownSize) {
            // The raster is the text at this screen's pixel size: copied 1:1 at its corner, with
            // a steady fade baked in as for pictures.
            Tex* use = tex;
            std::uint8_t alpha = a;
            if (software_ && a != 255) {
                if (Tex* baked = bakedText(*tex, key, l, px, boxPx, txt.align, col, a)) {
                    use = baked;
                    alpha = 255;
                }
            }
            // This stamps the baked raster alone when there is one. The plain one was stamped by
            // textTexture above, so it stays as well while the text is shown.
            use->lastUsed = frame_;
            copyUpright(*use, cornerBox(m, Rect2{box.x + dx, box.y + dy, box.w, box.h}, use->w, use->h), 255,
                        255, 255, alpha, false);
            return;
        }
        // Called when turnedCopy needs the pixels and the texture does not hold them yet. The
        // glyphs are drawn again because the white surface was freed above. The captures by
        // reference are good because it is not kept past this call.
        const SourceFn source = [&]() -> std::shared_ptr<const CachedRaster> {
            SDL_Surface* w = text_->render(l, px, boxPx, txt.align);
            auto r = w ? tintedText(w, col) : nullptr;
            if (w) SDL_FreeSurface(w);
            return r;
        };
        texturedQuad(*tex, m, Rect2{box.x + dx, box.y + dy, box.w, box.h}, 255, 255, 255, a, false, &source);
    };
    // Order matters: the shadow goes one point up and left, the highlight one point down and
    // right, and the text itself last so that it covers them both.
    draw(shadow, txt.shadow, -1, -1);
    draw(highlight, txt.highlight, 1, 1);
    draw(t, txt.color, 0, 0);
}

std::shared_ptr<CachedRaster> SdlRenderer::tintedText(SDL_Surface* white, Color col) {
    auto out = std::make_shared<CachedRaster>();
    out->width = white->w;
    out->height = white->h;
    out->rgba.resize(static_cast<size_t>(white->w) * static_cast<size_t>(white->h) * 4);
    // White coverage -> the colour, its alpha scaled as an alpha modulation would (truncating).
    SDL_LockSurface(white);
    const SDL_PixelFormat* f = white->format;
    // With four bytes a pixel and a full eight bits of alpha, the alpha can be masked and shifted
    // out directly, which saves a function call per pixel.
    const bool direct = f->BytesPerPixel == 4 && f->Aloss == 0;
    for (int y = 0; y < white->h; ++y) {
        // Rows are found through the pitch, as a surface's rows may be padded. The output has no
        // padding, so its rows follow from the width.
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(white->pixels) +
                                                         static_cast<ptrdiff_t>(y) * white->pitch);
        std::uint8_t* o = out->rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(white->w) * 4;
        for (int x = 0; x < white->w; ++x) {
            Uint8 a;
            if (direct) {
                a = static_cast<Uint8>((in[x] & f->Amask) >> f->Ashift);
            } else {
                Uint8 r, g, b;
                SDL_GetRGBA(in[x], f, &r, &g, &b, &a);
            }
            o[4 * x] = col.r;
            o[4 * x + 1] = col.g;
            o[4 * x + 2] = col.b;
            // Coverage 128 under a colour alpha of 200 gives 100, the fraction cut off. The colour
            // itself is stored in full, not weighted by alpha, because the blend mode does that
            // when the raster is drawn.
            o[4 * x + 3] = static_cast<std::uint8_t>(static_cast<unsigned>(a) * col.a / 255u);
        }
    }
    SDL_UnlockSurface(white);
    return out;
}

namespace {
// hex leaves the alpha out, so it is added as two letters from a to p, one for each four bits: 200
// is 12 and 8, which gives "mi". Without it, two fades of one colour would share a raster.
std::string textKey(const std::string& base, Color col) {
    std::string key = base;
    key += '|';
    key += hex(col);
    key += static_cast<char>('a' + (col.a >> 4));
    key += static_cast<char>('a' + (col.a & 15));
    return key;
}
} // namespace

// white belongs to the caller: it is made here if missing and a raster is needed, handed back
// through the reference, and has to be freed by the caller after the last colour.
SdlRenderer::Tex* SdlRenderer::textTexture(const std::string& base, SDL_Surface*& white, const TextLayout& l,
                                           float px, int boxPx, TextAlign align, Color col) {
    const std::string key = textKey(base, col);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!white) white = text_->render(l, px, boxPx, align);
    if (!white) return nullptr;
    const auto raster = tintedText(white, col);
    return upload(key, *raster, false);
}

// A text raster with its fade in the pixels, or null until the fade has held still. An existing
// one is used at once, before the fade is tested for steadiness, so a text that returns to a known
// fade does not have to wait. The work is done here and not by the workers, as fonts are drawn on
// this thread.
SdlRenderer::Tex* SdlRenderer::bakedText(Tex& plain, const std::string& base, const TextLayout& l, float px,
                                         int boxPx, TextAlign align, Color col, std::uint8_t alpha) {
    std::string key = textKey(base, col) + "|a";
    key += static_cast<char>('a' + (alpha >> 4));
    key += static_cast<char>('a' + (alpha & 15));
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    if (!plain.mods.steady(packMod(255, 255, 255, alpha), frame_)) return nullptr;
    SDL_Surface* white = text_->render(l, px, boxPx, align);
    if (!white) return nullptr;
    const auto raster = tintedText(white, col);
    SDL_FreeSurface(white);
    // White with the fade as alpha changes nothing but the alpha channel, as the colour is in the
    // raster already.
    Tex* t = upload(key, modulated(*raster, 255, 255, 255, alpha), false);
    if (t) ++stats_.baked;
    return t;
}

std::shared_ptr<CachedRaster> SdlRenderer::shapeRaster(const std::string& svg, int pw, int ph) {
    // SDL reads straight from the string's memory, so svg has to live until the stream is closed.
    // The loader leaves the stream open, which is why it is closed here whether or not loading
    // worked.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
    if (rw) SDL_RWclose(rw);
    auto r = rasterFromSurface(s);
    if (s) SDL_FreeSurface(s);
    return r;
}

// The pixel size is added to the caller's key, so a shape has one raster for each size it is shown
// at.
SdlRenderer::Tex* SdlRenderer::shapeTexture(const std::string& key, const std::string& svg, int pw, int ph) {
    const std::string k = key + '|' + std::to_string(pw) + 'x' + std::to_string(ph);
    auto it = textures_.find(k);
    if (it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const auto raster = shapeRaster(svg, pw, ph);
    return raster ? upload(k, *raster, false) : nullptr;
}

// Draws SVG markup as a cached raster, for edges smoother than triangles give. True means the
// shape is dealt with, an empty one included; false asks the caller to draw it with triangles. The
// view box is not in the key: both callers work it out from numbers that are in body, so equal
// bodies have equal boxes.
bool SdlRenderer::drawSmoothShape(const DrawCommand& c, const Rect2& vb, const std::string& body,
                                  const std::string& key) {
    if (vb.w <= 0 || vb.h <= 0) return true;
    const int pw = rasterSize(vb.w, screen_.pixelScale, scaleX(c.world), 1024);
    const int ph = rasterSize(vb.h, screen_.pixelScale, scaleY(c.world), 1024);
    // Very large shapes are cheaper and sharp enough as plain triangles.
    if (static_cast<long>(pw) * ph > 1024L * 1024L) return false;
    // The two sides are rounded to pixels separately, so their ratio can differ a little from the
    // view box. Switching the aspect ratio off stretches the shape to fill the raster instead of
    // leaving a margin.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pw) +
                            "\" height=\"" + std::to_string(ph) + "\" viewBox=\"" + num(vb.x) + " " +
                            num(vb.y) + " " + num(vb.w) + " " + num(vb.h) +
                            "\" preserveAspectRatio=\"none\">" + body + "</svg>";
    Tex* t = shapeTexture(key, svg, pw, ph);
    if (!t) return false;
    if (warmOnly_) return true;
    // The fade is applied when copying and is not part of the raster, so a shape that fades in
    // keeps one texture throughout.
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(c.alpha, 0.0f, 1.0f) * 255));
    const Affine m = toPixel_ * c.world;
    if (isUpright(m) && unitScale(c.world)) {
        // Rasterised at this screen's pixel size: copied 1:1 at its corner.
        copyUpright(*t, cornerBox(m, vb, t->w, t->h), 255, 255, 255, a, false);
        return true;
    }
    const SourceFn source = [&]() -> std::shared_ptr<const CachedRaster> { return shapeRaster(svg, pw, ph); };
    texturedQuad(*t, m, vb, 255, 255, 255, a, false, &source);
    return true;
}

// Takes the cheapest way that fits: a rounded box as a smooth raster, an upright square one as a
// plain fill, and what is left (turned boxes, or rounded ones whose raster was refused) as
// triangles.
void SdlRenderer::drawRect(const DrawCommand& c) {
    const auto& r = static_cast<const Rect&>(*c.object);
    const Rect2 box = ownBox(r);
    if (!onScreen(c.world, box, r.strokeWidth)) return;
    applyClip(c.clip);
    const bool stroked = r.strokeWidth > 0 && r.stroke.a > 0;
    if (r.cornerRadius > 0 && box.w > 0 && box.h > 0) {
        const float h = stroked ? r.strokeWidth / 2 : 0;
        const float rad = std::min(r.cornerRadius, std::min(box.w, box.h) / 2);
        const std::string body =
            "<rect x=\"" + num(box.x) + "\" y=\"" + num(box.y) + "\" width=\"" + num(box.w) + "\" height=\"" +
            num(box.h) + "\" rx=\"" + num(rad) + "\"" + paint("fill", r.fill) +
            (stroked ? paint("stroke", r.stroke) + " stroke-width=\"" + num(r.strokeWidth) + "\""
                     : std::string()) +
            "/>";
        // The stroke lies half outside the box, so the view grows by half its width and one point
        // more for the soft edge. A 100x40 box at 0,0 with a stroke of 4 gives a view from -3,-3
        // of 106x46.
        if (drawSmoothShape(c, Rect2{box.x - h - 1, box.y - h - 1, box.w + 2 * h + 2, box.h + 2 * h + 2},
                            body, "\x1eR" + body))
            return;
    }
    if (warmOnly_) return; // plain shapes need nothing made
    const Affine m = toPixel_ * c.world;
    if (r.cornerRadius <= 0 && isUpright(m)) {
        // Upright plain box (backdrops, bars): a rect fill is far cheaper than triangles. It is put on
        // whole pixels as a picture is, so a picture laid on it covers it exactly.
        const PixelRect dst = pixelBox(m, box);
        const std::uint32_t fill = pack(r.fill, c.alpha);
        const SDL_Color f = unpack(fill);
        if (f.a > 0 && dst.w > 0 && dst.h > 0) {
            SDL_SetRenderDrawBlendMode(renderer_, f.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
            const SDL_Rect d = sdlRect(dst);
            SDL_RenderFillRect(renderer_, &d);
            ++stats_.drawCalls;
            record(nullptr, {}, dst, fill);
        }
        if (!stroked) return;
        std::vector<float> outer, inner;
        const float h = r.strokeWidth / 2;
        // Radius 0 gives four points for both outlines, so fillRing can pair them. The stroke is
        // centred on the edge, half outside and half inside; a stroke wider than the box leaves an
        // inner outline of no size.
        roundedRect(box.x - h, box.y - h, box.w + 2 * h, box.h + 2 * h, 0, 1, outer);
        roundedRect(box.x + h, box.y + h, std::max(0.0f, box.w - 2 * h), std::max(0.0f, box.h - 2 * h), 0, 1,
                    inner);
        fillRing(m, outer, inner, pack(r.stroke, c.alpha));
        return;
    }
    const float s = std::max(scaleX(m), scaleY(m));
    // The corner's radius in pixels sets the segments, so an enlarged box gets rounder corners and
    // not longer straight bits.
    const int segs = segmentsFor(r.cornerRadius * s, 2, 16);
    std::vector<float> outer, inner;
    roundedRect(box.x, box.y, box.w, box.h, r.cornerRadius, segs, outer);
    fillPolygon(m, outer, pack(r.fill, c.alpha));
    if (r.strokeWidth > 0 && r.stroke.a > 0) {
        const float h = r.strokeWidth / 2;
        roundedRect(box.x - h, box.y - h, box.w + 2 * h, box.h + 2 * h,
                    r.cornerRadius > 0 ? r.cornerRadius + h : 0, segs, outer);
        roundedRect(box.x + h, box.y + h, std::max(0.0f, box.w - 2 * h), std::max(0.0f, box.h - 2 * h),
                    r.cornerRadius > 0 ? std::max(0.0f, r.cornerRadius - h) : 0, segs, inner);
        // roundedRect gives four points once the inner radius reaches 0, while the outer outline
        // keeps its arcs: with segs 2 that is 8 floats against 24, and fillRing would draw
        // nothing.
        if (inner.size() != outer.size()) {
            // The inner edge collapsed to a plain box: draw the stroke as a solid shape.
            fillPolygon(m, outer, pack(r.stroke, c.alpha));
        } else {
            fillRing(m, outer, inner, pack(r.stroke, c.alpha));
        }
    }
}

void SdlRenderer::drawCircle(const DrawCommand& c) {
    const auto& ci = static_cast<const Circle&>(*c.object);
    const Rect2 box = ownBox(ci);
    if (!onScreen(c.world, box, ci.strokeWidth)) return;
    applyClip(c.clip);
    const Affine m = toPixel_ * c.world;
    const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    if (ci.radius > 0) {
        const bool stroked = ci.strokeWidth > 0 && ci.stroke.a > 0;
        // Half the stroke lies outside the radius; the extra point keeps the soft edge from being
        // cut off.
        const float ext = ci.radius + (stroked ? ci.strokeWidth / 2 : 0) + 1;
        // Drawn about its own centre so one raster serves every anchor.
        const std::string body =
            "<circle cx=\"0\" cy=\"0\" r=\"" + num(ci.radius) + "\"" + paint("fill", ci.fill) +
            (stroked ? paint("stroke", ci.stroke) + " stroke-width=\"" + num(ci.strokeWidth) + "\""
                     : std::string()) +
            "/>";
        DrawCommand moved = c;
        // The centre moves into the matrix, so the markup and its key hold nothing about where the
        // circle sits in its box.
        moved.world = c.world * Affine::translate(cx, cy);
        // The prefix is built from two strings because C is a hex digit: written in one literal it
        // would be read as part of the escape.
        if (drawSmoothShape(moved, Rect2{-ext, -ext, 2 * ext, 2 * ext}, body,
                            std::string("\x1e") + "C" + body))
            return;
    }
    if (warmOnly_) return;
    const float s = std::max(scaleX(m), scaleY(m));
    const int segs = segmentsFor((ci.radius + ci.strokeWidth) * s * 2, 12, 128);
    std::vector<float> outer, inner;
    ellipse(cx, cy, ci.radius, segs, outer);
    fillPolygon(m, outer, pack(ci.fill, c.alpha));
    if (ci.strokeWidth > 0 && ci.stroke.a > 0) {
        const float h = ci.strokeWidth / 2;
        ellipse(cx, cy, ci.radius + h, segs, outer);
        // An inner radius of 0 still gives the full number of points, all at the centre, so a
        // stroke wider than the circle fills it without a case of its own.
        ellipse(cx, cy, std::max(0.0f, ci.radius - h), segs, inner);
        fillRing(m, outer, inner, pack(ci.stroke, c.alpha));
    }
}

// Draws a polyline as one quad per segment, each widened by half the stroke to both sides.
// Segments of no length are passed over, since they have no direction to widen across. The two
// ends stay square.
void SdlRenderer::drawLine(const DrawCommand& c) {
    const auto& ln = static_cast<const Line&>(*c.object);
    applyClip(c.clip);
    const Affine m = toPixel_ * c.world;
    const float h = std::max(ln.strokeWidth, 0.0f) / 2;
    if (h <= 0) return;
    const std::uint32_t col = pack(ln.color, c.alpha);
    std::vector<float> joint;
    for (size_t i = 0; i + 1 < ln.points.size(); ++i) {
        const Vec2 p = ln.points[i], q = ln.points[i + 1];
        const float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
        if (len <= 0) continue;
        const float nx = -dy / len * h, ny = dx / len * h;
        fillPolygon(m, {p.x + nx, p.y + ny, q.x + nx, q.y + ny, q.x - nx, q.y - ny, p.x - nx, p.y - ny}, col);
        // The joint sits where a segment starts, so the first segment has none: four points give
        // joints at the second and third. Below a half width of 1.5 pixels the notch is too small
        // to be worth a polygon.
        if (i > 0 && h * std::max(scaleX(m), scaleY(m)) > 1.5f) {
            // Round joints so thick polylines have no notches.
            ellipse(p.x, p.y, h, 12, joint);
            fillPolygon(m, joint, col);
        }
    }
}

// Loads a mask and keeps one byte of coverage per texel. A size of 0 by 0 asks for the picture at
// its own size. The pointer holds until a later call that adds a mask, as that call may clear the
// whole map.
const SdlRenderer::MaskRaster* SdlRenderer::maskRaster(const std::string& path, int pw, int ph) {
    const std::string key = path + '|' + std::to_string(pw) + 'x' + std::to_string(ph);
    auto it = masks_.find(key);
    if (it != masks_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (missing_.count(path) && !mayAppear(path)) return nullptr;
    const auto raster = rasterNow("\x1eM" + key, path, pw, ph);
    if (!raster) return nullptr;
    MaskRaster m;
    m.w = raster->width;
    m.h = raster->height;
    m.lastUsed = frame_;
    m.coverage.resize(static_cast<size_t>(m.w) * static_cast<size_t>(m.h));
    for (size_t i = 0; i < m.coverage.size(); ++i) {
        const std::uint8_t* p = raster->rgba.data() + i * 4;
        // Coverage is brightness times alpha: white at alpha 128 gives 128, opaque red gives 76,
        // and black or transparent hides. The weights add up to 1000, so opaque white reaches the
        // full 255.
        const unsigned lum = (p[0] * 299u + p[1] * 587u + p[2] * 114u) / 1000u;
        m.coverage[i] = static_cast<std::uint8_t>(lum * p[3] / 255u);
    }
    // Masks are not part of the texture budget, so their number is held down here. The clearing
    // comes before the new one goes in, so the pointer returned is good.
    if (masks_.size() > 64) masks_.clear();
    return &masks_.emplace(key, std::move(m)).first->second;
}

// Finds a mask's raster and the pixels it can touch on the layer. The area stays empty if the
// raster is missing or the matrix is flat, so an area with a size means a raster is there and the
// matrix can be inverted. endMask relies on both.
SdlRenderer::MaskArea SdlRenderer::maskArea(const DrawCommand& c) {
    MaskArea out;
    const Mask& mk = *c.mask;
    const Affine m = toPixel_ * c.maskWorld;
    float mw = mk.width, mh = mk.height;
    if (mw <= 0 || mh <= 0) {
        // No size given: the picture's own size, in points.
        if (const MaskRaster* natural = maskRaster(mk.path, 0, 0)) {
            // The size is copied out before the next maskRaster call, which may clear the map that
            // natural points into.
            mw = static_cast<float>(natural->w);
            mh = static_cast<float>(natural->h);
        }
    }
    if (mw > 0 && mh > 0)
        out.raster = maskRaster(mk.path, rasterSize(mw, screen_.pixelScale, scaleX(c.maskWorld)),
                                rasterSize(mh, screen_.pixelScale, scaleY(c.maskWorld)));
    out.mw = mw;
    out.mh = mh;
    if (out.raster && mw > 0 && mh > 0 && m.determinant() != 0) {
        // The mask is centred on its origin, so its corners lie half its size to either side. The
        // transformed corners give an upright box around it even when it is turned.
        const Vec2 q[4] = {m.apply({-mw / 2, -mh / 2}), m.apply({mw / 2, -mh / 2}),
                           m.apply({-mw / 2, mh / 2}), m.apply({mw / 2, mh / 2})};
        float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (const auto& p : q) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Rounded outwards to take in pixels the mask touches in part, then cut to the layer:
        // edges at 10.3 and 50.2 give x 10 and a width of 41.
        out.x = std::max(0, static_cast<int>(std::floor(x0)));
        out.y = std::max(0, static_cast<int>(std::floor(y0)));
        out.w = std::max(0, std::min(layerW_, static_cast<int>(std::ceil(x1))) - out.x);
        out.h = std::max(0, std::min(layerH_, static_cast<int>(std::ceil(y1))) - out.y);
    }
    return out;
}

// Turns drawing to an offscreen layer until the matching endMask. There is one layer texture per
// nesting depth, kept from frame to frame, so masks that follow one another share one and masks
// inside one another do not.
void SdlRenderer::beginMask(const DrawCommand& c) {
    const size_t depth = layers_.size();
    if (layerPool_.size() <= depth) layerPool_.resize(depth + 1, nullptr);
    if (!layerPool_[depth]) {
        layerPool_[depth] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                              layerW_, layerH_);
        if (!layerPool_[depth]) logWarn(std::string("no offscreen layer for a mask: ") + SDL_GetError());
    }
    Layer l;
    l.target = layerPool_[depth];
    // The clip in force around the mask is kept for the moment the finished layer is copied down.
    // Inside the layer, commands set their own.
    l.clip = c.clip;
    layers_.push_back(l);
    // Without a layer the subtree draws unmasked rather than vanishing.
    if (!l.target) return;
    SDL_SetRenderTarget(renderer_, l.target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = -1;
    // With blending off, the fill writes zeros and wipes what an earlier mask left; blended, a
    // transparent colour would change nothing.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // Only the mask's own area is read back, so only that needs clearing (a full layer is a
    // large fill for a small dial).
    const MaskArea ma = maskArea(c);
    if (ma.w > 0 && ma.h > 0) {
        const SDL_Rect area{ma.x, ma.y, ma.w, ma.h};
        SDL_RenderFillRect(renderer_, &area);
    }
    // The matching EndMask needs the mask; keep the command.
    maskCommands_.push_back(c);
}

// Gives the mask's coverage, 0 to 1, for each pixel of an area, and keeps the last result with the
// raster. A mask that stands still is worked out once; any change of matrix, area or size does it
// anew. The reference holds until the same raster is placed elsewhere. The area must have a size
// and the matrix an inverse, which maskArea sees to.
const SdlRenderer::MaskRaster::Placed& SdlRenderer::placedCoverage(const MaskRaster& mask, const Affine& m,
                                                                   int ax, int ay, int aw, int ah, float mw,
                                                                   float mh) {
    const MaskRaster* raster = &mask;
    const SDL_Rect area{ax, ay, aw, ah};
    MaskRaster::Placed& placed = raster->placed;
    const bool same = placed.x == area.x && placed.y == area.y && placed.w == area.w && placed.h == area.h &&
                      placed.mw == mw && placed.mh == mh && placed.m.a == m.a && placed.m.b == m.b &&
                      placed.m.c == m.c && placed.m.d == m.d && placed.m.tx == m.tx && placed.m.ty == m.ty;
    if (!same) {
        // Mask pixel centres: pixel -> mask-local -> raster texel.
        const Affine inv = m.inverse();
        const float sx = static_cast<float>(raster->w) / mw, sy = static_cast<float>(raster->h) / mh;
        auto coverage = [&](float lx, float ly) -> float {
            // From points about the mask's centre to texels, less a half so that whole numbers
            // fall on texel centres. With a 10-point mask on 20 texels, lx -5 gives -0.5, the
            // outer edge, and lx 0 gives 9.5, midway between texels 9 and 10.
            const float u = (lx + mw / 2) * sx - 0.5f, v = (ly + mh / 2) * sy - 0.5f;
            if (u < -0.5f || v < -0.5f || u > static_cast<float>(raster->w) - 0.5f ||
                v > static_cast<float>(raster->h) - 0.5f)
                return 0;
            const int u0 = std::clamp(static_cast<int>(std::floor(u)), 0, raster->w - 1);
            const int v0 = std::clamp(static_cast<int>(std::floor(v)), 0, raster->h - 1);
            // At the last column or row the neighbour is the texel itself, so the blend below does
            // not read past the raster.
            const int u1 = std::min(u0 + 1, raster->w - 1), v1 = std::min(v0 + 1, raster->h - 1);
            const float fu = std::clamp(u - static_cast<float>(u0), 0.0f, 1.0f);
            const float fv = std::clamp(v - static_cast<float>(v0), 0.0f, 1.0f);
            auto at = [&](int x, int y) {
                return static_cast<float>(
                    raster->coverage[static_cast<size_t>(y) * static_cast<size_t>(raster->w) +
                                     static_cast<size_t>(x)]);
            };
            const float top = at(u0, v0) * (1 - fu) + at(u1, v0) * fu;
            const float bottom = at(u0, v1) * (1 - fu) + at(u1, v1) * fu;
            return (top * (1 - fv) + bottom * fv) / 255.0f;
        };
        placed = MaskRaster::Placed{m, area.x, area.y, area.w, area.h, mw, mh, {}};
        placed.coverage.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
        for (int y = 0; y < area.h; ++y)
            for (int x = 0; x < area.w; ++x) {
                // Taken at the pixel's centre, half a pixel in from its corner; without it the
                // mask would sit half a pixel off.
                const Vec2 local =
                    inv.apply({static_cast<float>(area.x + x) + 0.5f, static_cast<float>(area.y + y) + 0.5f});
                placed
                    .coverage[static_cast<size_t>(y) * static_cast<size_t>(area.w) + static_cast<size_t>(x)] =
                    coverage(local.x, local.y);
            }
    }
    return placed;
}

// Takes the finished layer off the stack, weights its pixels by the mask and blends them onto the
// target below. The command passed in is not read: what is needed was kept by beginMask.
void SdlRenderer::endMask(const DrawCommand&) {
    if (layers_.empty()) return;
    const Layer l = layers_.back();
    layers_.pop_back();
    const size_t depth = layers_.size();
    // Looked up after the pop, so it is the layer around this one, or the frame's own target for
    // the outermost mask.
    SDL_Texture* previous = layers_.empty() ? target_ : layers_.back().target;
    // No target means nothing was redirected and beginMask kept no command, so taking one from
    // maskCommands_ here would rob the mask around this one.
    if (!l.target) return;
    const DrawCommand c = maskCommands_.back();
    maskCommands_.pop_back();

    const Affine m = toPixel_ * c.maskWorld;
    const MaskArea ma = maskArea(c);
    const MaskRaster* raster = ma.raster;
    const float mw = ma.mw, mh = ma.mh;
    const SDL_Rect area{ma.x, ma.y, ma.w, ma.h};
    std::vector<std::uint8_t>& px = maskPixels_;
    px.clear();
    if (area.w > 0 && area.h > 0) {
        px.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 4);
        // Reads from the current render target, so it has to come before the switch back to the
        // previous one.
        if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, px.data(), area.w * 4) != 0)
            px.clear();
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = -1;
    // Empty when the mask covers nothing on screen or the pixels could not be read; the subtree is
    // then not shown. Past this point the area has a size, so the raster pointer is not null.
    if (px.empty()) return;

    const MaskRaster::Placed& placed = placedCoverage(*raster, m, area.x, area.y, area.w, area.h, mw, mh);
    const size_t n = placed.coverage.size();
    for (size_t i = 0; i < n; ++i) {
        std::uint8_t* p = &px[i * 4];
        // A colour of 200 drawn at alpha 128 onto the empty layer is stored as 100; 100 * 255 /
        // 128 brings it back to 199. Without that the copy below would weight it by alpha a second
        // time. Pixels with alpha 0 have no colour to recover and would divide by zero.
        const unsigned a = p[3];
        if (a == 0) continue;
        // The layer holds colour already weighted by coverage (blended onto transparent);
        // straighten it so the final blend does not darken soft edges.
        if (a != 255)
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::min(255u, p[k] * 255u / a));
        const float cov = placed.coverage[i];
        if (cov != 1.0f) p[3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(a) * cov));
    }
    // Only the mask's area goes back up, so the texture for it is that large (grown for a larger
    // one), not a whole screen's.
    if (uploadPool_.size() <= depth) uploadPool_.resize(depth + 1, nullptr);
    // Grown in each direction by itself and not shrunk: a 100x50 texture asked for 60x80 is
    // replaced by one of 100x80, so masks that take turns at one depth settle on a texture that
    // fits them all.
    int uw = 0, uh = 0;
    if (uploadPool_[depth]) SDL_QueryTexture(uploadPool_[depth], nullptr, nullptr, &uw, &uh);
    if (!uploadPool_[depth] || uw < area.w || uh < area.h) {
        if (uploadPool_[depth]) SDL_DestroyTexture(uploadPool_[depth]);
        uploadPool_[depth] =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                              std::max(uw, area.w), std::max(uh, area.h));
    }
    SDL_Texture* up = uploadPool_[depth];
    if (!up) return;
    // The area goes to the texture's top left corner, and only that part is copied, as the rest
    // may hold pixels of an earlier, larger mask.
    const SDL_Rect from{0, 0, area.w, area.h};
    SDL_UpdateTexture(up, &from, px.data(), area.w * 4);
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    // The previous target is current again with no clip, so the clip kept from beginMask cuts the
    // layer as a whole.
    applyClip(l.clip);
    SDL_RenderCopy(renderer_, up, &from, &area);
    ++stats_.drawCalls;
    record(up, {0, 0, area.w, area.h}, {area.x, area.y, area.w, area.h});
}
size_t SdlRenderer::textureBudget() const {
    // An override of 0 means none is set. The computed budget follows the layer size, so while
    // warming it is that of the warmed screen.
    return budgetOverride_ ? budgetOverride_ : textureBudgetFor(layerW_, layerH_);
}

void SdlRenderer::evict() {
    // Turned rasters are cheap to make again and there can be many (a picture turning): those not
    // drawn for a second go whatever the budget.
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->second.tex.lastUsed + 60 < frame_) {
            // Four bytes a texel, the same figure that was added from the raster's pixel data when
            // it was made. The counts have to fall by what they rose, or the budget would drift.
            stats_.textureBytes -=
                static_cast<size_t>(it->second.tex.w) * static_cast<size_t>(it->second.tex.h) * 4;
            stats_.textures--;
            destroy(it->second.tex);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
    const size_t budget = textureBudget();
    // Goes down to three quarters and not just below the limit, so that the next few textures do
    // not set it off again: a budget of 48 MiB is emptied to 36.
    if (stats_.textureBytes > budget) dropStale(budget / 4 * 3);
}

// Drops textures until the count is at or below target, or until what is left is in use. Warmed
// textures carry a frame number ahead of the current one and are passed over as well. The target
// can therefore be missed, and the caller goes on regardless.
void SdlRenderer::dropStale(size_t target) {
    // Those drawn longest ago first (a scene no longer shown); never one this frame draws.
    std::vector<std::pair<std::uint64_t, const std::string*>> old;
    for (const auto& [k, t] : textures_)
        if (t.lastUsed < frame_) old.emplace_back(t.lastUsed, &k);
    std::sort(old.begin(), old.end());
    for (const auto& [used, k] : old) {
        if (stats_.textureBytes <= target) break;
        // The key is read through a pointer into the map's own entry, so it must not be used after
        // the erase. Erasing one entry leaves the pointers to the others good.
        auto it = textures_.find(*k);
        stats_.textureBytes -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
        stats_.textures--;
        destroy(it->second);
        textures_.erase(it);
    }
}

} // namespace eng
