#pragma once
// A widget that scrolls or pages under the finger. A control inside it (a button) that sees its
// touch turn into a drag hands the touch over, so dragging across a button scrolls instead of
// pressing it.
#include "engine/input/Events.hpp"

namespace eng {

class DisplayObject;

class DragHost {
  public:
    virtual ~DragHost() = default;
    // Take over the touch from here on; e carries where it began and where the finger is now.
    virtual void takeOverTouch(const TouchEvent& e) = 0;
    // The nearest enclosing host of an object, or nullptr.
    static DragHost* enclosing(const DisplayObject* object);
};

// How far a finger may wander (points) before a press counts as a drag.
inline constexpr float kDragThreshold = 10.0f;

} // namespace eng
