#pragma once
// A picture drawn turned (or flipped), resampled once into an upright raster that covers the
// turned box. Drawing that is a plain copy, which a software renderer does many times faster than
// textured triangles, and the bilinear resampling has smoother edges than their nearest-texel
// sampling. The raster only depends on the linear part of the transform, so one serves a picture
// wherever it moves; its corner is snapped to the nearest pixel.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/RasterCache.hpp"

namespace eng {

struct TurnedRaster {
    CachedRaster raster;
    int x = 0, y = 0; // top-left, in pixels, relative to the snapped image of the source's corner
};

// la lb lc ld: how one source texel steps in pixels ([la lc; lb ld], as in Affine).
TurnedRaster turnRaster(const CachedRaster& source, float la, float lb, float lc, float ld);

// Colour and alpha modulation applied to the pixels as a software blitter applies them, so a
// copy of the result blends like a modulated copy of the original.
CachedRaster modulated(const CachedRaster& raster, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a);

// The modulations one raster was drawn with in the previous frame. A picture held at one fade
// (a half-faded chewing mouth) then gets its modulation baked in, which software copies several
// times faster; one that fades frame by frame keeps being modulated as it is drawn.
class ModulationHistory {
  public:
    // True when mod was used in the frame before `frame`; notes it for `frame`.
    bool steady(std::uint32_t mod, std::uint64_t frame);

  private:
    std::vector<std::uint32_t> last_, now_;
    std::uint64_t frame_ = 0;
};

// Where the turned raster goes for a source corner that lands at (cornerX, cornerY) in pixels.
inline int snapCorner(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace eng
