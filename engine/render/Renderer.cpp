/*
 * Supplies the numbers a renderer works from: the engine's screen state gathered into a
 * ScreenMapping, the scales held in a transform, and the raster size that suits them.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/platform/Platform.hpp"

namespace eng {

std::string rasterCacheDir(Platform& platform) {
    const std::string caches = platform.cachesDir();
    return caches.empty() ? std::string() : caches + "/rasters";
}

ScreenMapping ScreenMapping::of(const Engine& e) {
    ScreenMapping s;
    const Rect2 view = e.viewportArea();
    s.originX = view.x;
    s.originY = view.y;
    s.pixelScale = e.pixelScale();
    s.pixelWidth = e.pixelWidth();
    s.pixelHeight = e.pixelHeight();
    if (e.letterboxed()) s.letterbox = Letterbox{e.visibleArea(), view};
    return s;
}

void buildDrawList(const DisplayObject& root, DrawList& out, const ScreenMapping& screen) {
    buildDrawList(root, out, screen.letterbox ? &*screen.letterbox : nullptr);
}

float scaleX(const Affine& m) {
    return std::sqrt(m.a * m.a + m.b * m.b);
}
float scaleY(const Affine& m) {
    return std::sqrt(m.c * m.c + m.d * m.d);
}

int rasterSize(float points, float pixelScale, float worldScale, int cap) {
    if (!(points > 0) || !(pixelScale > 0) || !(worldScale > 0)) return 1;
    float s = worldScale;
    // The small slack keeps a scale already on a quarter step from moving up to the next. With
    // points 100, pixelScale 2 and worldScale 1.3, log2 times 4 is about 1.51, ceil makes it 2, s
    // becomes 2^0.5 = 1.414 and the result is 283.
    if (std::fabs(s - 1.0f) > 1e-3f) s = std::exp2(std::ceil(std::log2(s) * 4.0f - 1e-3f) / 4.0f);
    const float px = points * pixelScale * s;
    // Capped while still a float, so a huge size cannot overflow the conversion to int.
    return std::clamp(static_cast<int>(std::lround(std::min(px, static_cast<float>(cap)))), 1, cap);
}

} // namespace eng
