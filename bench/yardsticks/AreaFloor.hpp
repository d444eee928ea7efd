#pragma once
// The least a frame of that area can cost: every pixel-touching call a renderer frame made (its
// copy log, cut to each call's clip and the target) redrawn as plain 1:1 blended copies from the
// same textures, or as plain blended fills, in the same SDL renderer. No scaling, no tint or fade,
// no clip to set, nothing looked up. Whatever a frame costs above this is scaling, modulation,
// masks and the renderer's own work.
#include <vector>

#include "engine/backends/sdl/SdlRenderer.hpp"

struct SDL_Renderer;

namespace eng {

// Draws the records onto the renderer's current target. The textures must still be alive (draw
// right after the frame that recorded them).
void drawAreaFloor(SDL_Renderer* renderer, const std::vector<CopyRecord>& records);

} // namespace eng
