#pragma once
// Drawing only what changed: a window that shows the same picture frame after frame need not draw
// or present it again. What a frame would show is summed up in a fingerprint of its draw list
// (every command's transform, opacity and clip, and what each primitive draws), so no setter of
// the display list has to remember to mark anything dirty.
#include <cstdint>

#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

// Equal for two lists (on the same screen) exactly when they would put the same pixels there,
// barring a collision of the 64-bit hash.
std::uint64_t fingerprint(const DrawList& list, const ScreenMapping& screen);

class RedrawGate {
  public:
    // After the frame's step, with its draw list: true when it must be drawn and presented.
    bool needsDraw(const DrawList& list, const ScreenMapping& screen);
    // The last answer was true and the frame was presented.
    void presented() { shown_ = pending_, dirty_ = false; }
    // Something the draw list does not show changed what is on the screen (the window was
    // exposed, the device lost its textures, a picture arrived): draw the next frame whatever.
    void invalidate() { dirty_ = true; }

  private:
    std::uint64_t shown_ = 0, pending_ = 0;
    bool dirty_ = true;
};

} // namespace eng
