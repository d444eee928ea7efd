/*
 * Draws a DrawList directly with an SDL renderer, in two phases. prepare() turns the list's images
 * and texts into textures at their pixel size and files them under the address of the drawn
 * object. draw() finds them again by that address, maps each command's box to pixels and paints in
 * list order, so it needs prepare() first, with the same objects. Rectangles need no texture.
 */
#include "engine/backends/sdl/SdlBaseline.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>

#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/SdlText.hpp"

namespace eng {

SdlBaseline::SdlBaseline(SDL_Renderer* r, std::shared_ptr<SdlText> text)
    : renderer_(r), text_(std::move(text)) {}

// owned_ holds each texture once, while textures_ may point several objects at the same one, so
// only owned_ is walked. The renderer must still exist here, because SDL destroys a renderer's
// textures along with it.
SdlBaseline::~SdlBaseline() {
    for (auto* t : owned_)
        SDL_DestroyTexture(t);
}

void SdlBaseline::prepare(const DrawList& list, const ScreenMapping& screen) {
    // Lets images with the same path and pixel size share one texture within this call. A failed
    // load is kept as null, so it is not tried again for the next such image.
    std::map<std::string, SDL_Texture*> byKey;
    for (const auto& c : list.commands) {
        if (c.op == DrawOp::Image) {
            const auto& img = static_cast<const Image&>(*c.object);
            const int pw = rasterSize(img.w, screen.pixelScale, scaleX(c.world));
            const int ph = rasterSize(img.h, screen.pixelScale, scaleY(c.world));
            const std::string key = img.path + std::to_string(pw) + "x" + std::to_string(ph);
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                SDL_Texture* t = nullptr;
                if (auto res = AssetResolver::shared().resolveImage(img.path)) {
                    SDL_RWops* rw = SDL_RWFromFile(res->file.c_str(), "rb");
                    // The loader leaves the stream open, so it is closed below whether or not a
                    // surface came back.
                    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
                    if (rw) SDL_RWclose(rw);
                    if (s) {
                        t = SDL_CreateTextureFromSurface(renderer_, s);
                        SDL_FreeSurface(s);
                        owned_.push_back(t);
                    }
                }
                it = byKey.emplace(key, t).first;
            }
            textures_[c.object] = it->second;
        } else if (c.op == DrawOp::Text) {
            const auto& txt = static_cast<const Text&>(*c.object);
            const TextLayout& l = text_->layout(txt.text(), txt.font(), txt.fontSize(), txt.wrapWidth());
            const int px = rasterSize(txt.fontSize(), screen.pixelScale, 1);
            // The layout is in font units, so its width is scaled by the same ratio as the glyphs:
            // a width of 120 at size 20, rendered at 40 px, gives 240.
            SDL_Surface* s = text_->render(l, px, static_cast<int>(l.width * px / txt.fontSize()), txt.align);
            if (!s) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            owned_.push_back(t);
            textures_[c.object] = t;
        }
    }
}

void SdlBaseline::draw(const DrawList& list, const ScreenMapping& screen) {
    const Affine toPixel = screen.contentToPixel();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Two triangles that share the edge between corners 1 and 2; the corners run top left, top
    // right, bottom left, bottom right.
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    for (const auto& c : list.commands) {
        if (c.op != DrawOp::Image && c.op != DrawOp::Text && c.op != DrawOp::Rect) continue;
        const Rect2 b = ownBox(*c.object);
        const Affine m = toPixel * c.world;
        const Vec2 p[4] = {m.apply({b.x, b.y}), m.apply({b.x + b.w, b.y}), m.apply({b.x, b.y + b.h}),
                           m.apply({b.x + b.w, b.y + b.h})};
        SDL_Color col{255, 255, 255, static_cast<Uint8>(c.alpha * 255)};
        SDL_Texture* t = nullptr;
        if (c.op == DrawOp::Rect) {
            const Color f = static_cast<const Rect&>(*c.object).fill;
            // Both alphas multiply, and the cast rounds down: 0.5 with a fill alpha of 255 gives
            // 127.
            col = SDL_Color{f.r, f.g, f.b, static_cast<Uint8>(c.alpha * f.a)};
        } else {
            auto it = textures_.find(c.object);
            if (it == textures_.end() || !it->second) continue;
            t = it->second;
        }
        // Without rotation, skew or mirroring, p[0] is the top left corner and the differences are
        // positive sizes, so a plain copy or fill is enough.
        if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
            const SDL_FRect dst{p[0].x, p[0].y, p[1].x - p[0].x, p[2].y - p[0].y};
            if (t) {
                SDL_SetTextureAlphaMod(t, col.a);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(renderer_, &dst);
            }
            continue;
        }
        // Any other transform is drawn as a quad, with the colour and alpha carried by the
        // vertices; a null texture leaves a flat fill.
        SDL_Vertex v[4];
        const float u[4] = {0, 1, 0, 1}, w[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            v[i] = SDL_Vertex{{p[i].x, p[i].y}, col, {u[i], w[i]}};
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
    }
}

} // namespace eng
