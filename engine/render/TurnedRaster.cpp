/*
 * Resamples a raster through a linear transform into an upright one, and bakes colour modulation
 * into pixels. turnRaster sizes its result from the turned corners, then walks the output pixels
 * and maps each back into the source, so turning leaves no gaps. The modulation half stands apart
 * from it: ModulationHistory tells a caller whether a modulation has held from one frame to the
 * next, and modulated makes the baked copy.
 */
#include "engine/render/TurnedRaster.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

TurnedRaster turnRaster(const CachedRaster& src, float la, float lb, float lc, float ld) {
    TurnedRaster out;
    const float det = la * ld - lb * lc;
    if (src.width <= 0 || src.height <= 0 || det == 0 || !std::isfinite(det)) return out;
    const float w = static_cast<float>(src.width), h = static_cast<float>(src.height);
    // The source's corners, relative to its first corner.
    const float xs[4] = {0, la * w, lc * h, la * w + lc * h};
    const float ys[4] = {0, lb * w, ld * h, lb * w + ld * h};
    const float x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    const float y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    // Rounded outwards so that partly covered pixels fit. A quarter turn (0, 1, -1, 0) of a 4 by 2
    // source has corners from -2 to 0 in x and from 0 to 4 in y, which gives x = -2, y = 0 and a 2
    // by 4 raster.
    out.x = static_cast<int>(std::floor(x0));
    out.y = static_cast<int>(std::floor(y0));
    const int ow = static_cast<int>(std::ceil(x1)) - out.x, oh = static_cast<int>(std::ceil(y1)) - out.y;
    if (ow <= 0 || oh <= 0 || ow > (1 << 15) || oh > (1 << 15)) return out;
    out.raster.width = ow;
    out.raster.height = oh;
    out.raster.rgba.assign(static_cast<size_t>(ow) * static_cast<size_t>(oh) * 4, std::uint8_t{0});
    // Pixel offset -> texel: the inverse of the linear part.
    const float ia = ld / det, ib = -lb / det, ic = -lc / det, id = la / det;
    const int sw = src.width, sh = src.height;
    const std::uint8_t* sp = src.rgba.data();
    auto texel = [&](int u, int v) -> const std::uint8_t* {
        if (u < 0 || v < 0 || u >= sw || v >= sh) return nullptr;
        return sp + (static_cast<size_t>(v) * static_cast<size_t>(sw) + static_cast<size_t>(u)) * 4;
    };
    for (int j = 0; j < oh; ++j) {
        std::uint8_t* row = out.raster.rgba.data() + static_cast<size_t>(j) * static_cast<size_t>(ow) * 4;
        const float py = static_cast<float>(out.y + j) + 0.5f;
        for (int i = 0; i < ow; ++i) {
            const float px = static_cast<float>(out.x + i) + 0.5f;
            // Texel space with texel centres on integers.
            const float u = ia * px + ic * py - 0.5f, v = ib * px + id * py - 0.5f;
            // Past these limits the four neighbours lie outside the source or have zero weight.
            // Between -1 and 0 some still count, which is what fades the alpha along the edge.
            if (u <= -1 || v <= -1 || u >= w || v >= h) continue;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(u0), fv = v - static_cast<float>(v0);
            const float wt[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            const std::uint8_t* t[4] = {texel(u0, v0), texel(u0 + 1, v0), texel(u0, v0 + 1),
                                        texel(u0 + 1, v0 + 1)};
            // Weighted by alpha, so transparent texels lend no colour to the edge.
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                if (!t[k]) continue;
                const float wa = wt[k] * static_cast<float>(t[k][3]);
                r += wa * static_cast<float>(t[k][0]);
                g += wa * static_cast<float>(t[k][1]);
                b += wa * static_cast<float>(t[k][2]);
                a += wa;
            }
            // The pixel keeps the zeros it was assigned, and the divisions below never see a zero
            // alpha.
            if (a <= 0) continue;
            std::uint8_t* o = row + static_cast<size_t>(i) * 4;
            // Dividing by the summed alpha undoes the weighting and leaves straight colour.
            o[0] = static_cast<std::uint8_t>(std::min(255.0f, r / a + 0.5f));
            o[1] = static_cast<std::uint8_t>(std::min(255.0f, g / a + 0.5f));
            o[2] = static_cast<std::uint8_t>(std::min(255.0f, b / a + 0.5f));
            o[3] = static_cast<std::uint8_t>(std::min(255.0f, a + 0.5f));
        }
    }
    return out;
}

CachedRaster modulated(const CachedRaster& in, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a) {
    CachedRaster out = in;
    out.opaque = in.opaque && a == 255;
    const unsigned m[4] = {r, g, b, a};
    // i & 3 picks the factor for the channel. The division rounds down: 200 modulated by 128 is
    // 25600 / 255 = 100, and a factor of 255 changes nothing.
    for (size_t i = 0; i < out.rgba.size(); ++i)
        out.rgba[i] = static_cast<std::uint8_t>(out.rgba[i] * m[i & 3] / 255u);
    return out;
}

bool ModulationHistory::steady(std::uint32_t mod, std::uint64_t frame) {
    // The first call for a new frame turns the current list into the previous one, and a skipped
    // frame empties it. A mod drawn in frames 4 and 5 is steady in 5; if the next call is for
    // frame 7, it is not.
    if (frame != frame_) {
        if (frame == frame_ + 1)
            last_.swap(now_);
        else
            last_.clear();
        now_.clear();
        frame_ = frame;
    }
    if (std::find(now_.begin(), now_.end(), mod) == now_.end()) now_.push_back(mod);
    return std::find(last_.begin(), last_.end(), mod) != last_.end();
}

} // namespace eng
