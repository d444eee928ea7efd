#pragma once
// The stage flattened into what a renderer draws, back to front. Building it needs no SDL, so the
// traversal can be measured and tested on its own. Pointers are valid until the display list
// changes, i.e. for the frame the list was built in.
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/display/DisplayObject.hpp"

namespace eng {

enum class DrawOp {
    Image,
    Text,
    Rect,
    Circle,
    Line,
    BeginMask, // the commands up to the matching EndMask are drawn through `mask`
    EndMask,
};

struct DrawCommand {
    DrawOp op = DrawOp::Rect;
    const DisplayObject* object = nullptr; // the primitive (BeginMask: the masked object)
    Affine world;                          // object's local units -> content points
    float alpha = 1;                       // product of the alphas down the tree
    int clip = -1;                         // index into DrawList::clips, -1 = unclipped
    const Mask* mask = nullptr;            // BeginMask only
    Affine maskWorld;                      // BeginMask: mask-local units (centred box) -> content points
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<Rect2> clips; // axis-aligned, in content points, already intersected with the parents'
    void clear() {
        commands.clear();
        clips.clear();
    }
};

// The device screen shown in a window of another shape: `visible` (the device screen, in content
// points) is what the scenes drew for, `window` the whole target with its bars.
struct Letterbox {
    Rect2 visible, window;
};

// Walks the tree from root. Hidden, removed or fully transparent objects (and their subtrees) are
// skipped, as are primitives with nothing to draw. With a letterbox everything is clipped to the
// visible area, except bleeding objects (DisplayObject::bleed), which are drawn over the whole
// window: grown about their own centre by as much as the window outgrows the visible area.
void buildDrawList(const DisplayObject& root, DrawList& out, const Letterbox* letterbox = nullptr);

// The object's own box in local units with the anchor applied (what a primitive is drawn into).
Rect2 ownBox(const DisplayObject& o);

// The local transform without anchor: translate * rotate * scale.
Affine localMatrix(const DisplayObject& o);

} // namespace eng
