/*
 * Replays the records in order as unscaled draws: a textureless one as a solid fill, one with
 * equal source and destination sizes as a single copy, and the rest as tiles cut from the
 * texture's top left corner. Modulation and blending are set again before each textured draw,
 * because SDL keeps them on the texture from earlier use.
 */
#include "yardsticks/AreaFloor.hpp"

#include <SDL.h>

#include <algorithm>

namespace eng {

void drawAreaFloor(SDL_Renderer* renderer, const std::vector<CopyRecord>& records) {
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const CopyRecord& r : records) {
        if (!r.texture) {
            // An opaque colour blends as it is written.
            const auto a = static_cast<Uint8>(r.fill);
            SDL_SetRenderDrawBlendMode(renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // Red sits in the top byte and alpha in the lowest: 0xFF800040 gives 255, 128, 0 and
            // alpha 64.
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(r.fill >> 24),
                                   static_cast<Uint8>(r.fill >> 16), static_cast<Uint8>(r.fill >> 8), a);
            const SDL_Rect d{r.dst.x, r.dst.y, r.dst.w, r.dst.h};
            SDL_RenderFillRect(renderer, &d);
            continue;
        }
        SDL_SetTextureColorMod(r.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(r.texture, 255);
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        if (r.src.w == r.dst.w && r.src.h == r.dst.h) {
            const SDL_Rect s{r.src.x, r.src.y, r.src.w, r.src.h}, d{r.dst.x, r.dst.y, r.dst.w, r.dst.h};
            SDL_RenderCopy(renderer, r.texture, &s, &d);
            continue;
        }
        // A scaled or turned call: its area covered by whole copies of the texture.
        int tw = 0, th = 0;
        SDL_QueryTexture(r.texture, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) continue;
        for (int y = 0; y < r.dst.h; y += th)
            for (int x = 0; x < r.dst.w; x += tw) {
                // The last column and row are cut at the destination's edge: a texture 64 wide
                // over 150 pixels gives pieces of 64, 64 and 22.
                const int w = std::min(tw, r.dst.w - x), h = std::min(th, r.dst.h - y);
                const SDL_Rect s{0, 0, w, h}, d{r.dst.x + x, r.dst.y + y, w, h};
                SDL_RenderCopy(renderer, r.texture, &s, &d);
            }
    }
}

} // namespace eng
