/*
 * Finds the nearest DragHost among an object's parents, leaving out the object itself; null finds
 * nothing.
 */
#include "engine/widgets/DragHost.hpp"

#include "engine/display/DisplayObject.hpp"

namespace eng {

DragHost* DragHost::enclosing(const DisplayObject* object) {
    for (const Group* g = object ? object->parent() : nullptr; g; g = g->parent())
        if (auto* host = dynamic_cast<DragHost*>(const_cast<Group*>(g))) return host;
    return nullptr;
}

} // namespace eng
