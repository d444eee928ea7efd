#pragma once
// Hit testing of a whole subtree, as touch dispatch needs it.
#include <vector>

#include "engine/display/DisplayObject.hpp"

namespace eng {

// Whether an object can take touches at all: in the tree, visible (or hit-testable), not fully
// transparent (or hit-testable).
bool isHitEligible(const DisplayObject& o);

// Appends every object under root that the point hits, front to back: last child first, depth
// first, children before the groups that hold them. Containers' clips and masks' bounds apply.
void collectHits(const DisplayObject& root, Vec2 contentPoint, std::vector<DisplayObject*>& out);

} // namespace eng
