/*
 * Turns the display tree into a flat command list in one depth-first walk. buildDrawList lays down
 * the letterbox clip, then Walker::visit carries the world matrix, the alpha and two clip indices
 * down the tree and appends to a shared DrawList, so later siblings land on top. Clips are
 * referred to by index, -1 meaning none. A last pass takes out mask pairs with nothing between
 * them.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

struct Walker {
    DrawList& out;
    float bleedScale = 1; // how much a bleeding object grows to reach the window's edges
    bool letterboxed = false;

    // Cutting against the parent's stored clip makes an entry complete by itself, so a command
    // needs one index and no walk up the tree.
    int pushClip(const Rect2& r, int parent) {
        out.clips.push_back(parent >= 0 ? intersect(r, out.clips[static_cast<size_t>(parent)]) : r);
        return static_cast<int>(out.clips.size()) - 1;
    }

    // clip: what the object is cut to; open: the same without the letterbox (what a bleeding
    // object below is cut to).
    void visit(const DisplayObject& o, const Affine& parentWorld, float parentAlpha, int clip, int open) {
        if (o.removed() || !o.isVisible) return;
        // The clamp stops an object from raising its parent's alpha: 0.5 above a child at 3 gives
        // 0.5, not 1.5.
        const float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
        if (alpha <= 0) return;
        Affine world = parentWorld * localMatrix(o);
        // A singular matrix leaves a shape no area. A line is let through because it can keep its
        // length with one axis scaled to 0.
        if (world.determinant() == 0 && o.kind() != Kind::Line) return;
        // Must come before the mask, the child clips and the primitives, which all use the clip
        // and world changed here.
        if (o.bleed && letterboxed) {
            clip = open;
            if (bleedScale != 1) {
                const Rect2 b = transformedBounds(world, o.localBounds());
                const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
                world = Affine::translate(cx, cy) * Affine::scale(bleedScale, bleedScale) *
                        Affine::translate(-cx, -cy) * world;
            }
        }

        // Pushed after the early returns above, so a BeginMask is always matched by the EndMask at
        // the bottom. The mask's matrix is built on the object's world, so it moves with the
        // object.
        if (o.mask) {
            DrawCommand b;
            b.op = DrawOp::BeginMask;
            b.object = &o;
            b.world = world;
            b.alpha = alpha;
            b.clip = clip;
            b.mask = &*o.mask;
            const Mask& m = *o.mask;
            b.maskWorld = world * Affine::translate(m.x, m.y) * Affine::rotateDegrees(m.rotation) *
                          Affine::scale(m.xScale, m.yScale);
            out.commands.push_back(b);
        }

        switch (o.kind()) {
        case Kind::Group:
        case Kind::Container: {
            int childClip = clip, childOpen = open;
            if (o.kind() == Kind::Container) {
                // Clips are axis-aligned: a turned container clips to its bounding box.
                const Rect2 r = transformedBounds(world, ownBox(o));
                childClip = pushClip(r, clip);
                // While both clips are the same (no letterbox, or already below a bleeding object)
                // one entry serves both. Otherwise the box is cut a second time without the
                // letterbox.
                childOpen = open == clip ? childClip : pushClip(r, open);
            }
            const auto& g = static_cast<const Group&>(o);
            for (const auto& child : g.children())
                if (child) visit(*child, world, alpha, childClip, childOpen);
            break;
        }
        case Kind::Image:
            primitive(DrawOp::Image, o, world, alpha, clip);
            break;
        case Kind::Text:
            if (!static_cast<const Text&>(o).text().empty()) primitive(DrawOp::Text, o, world, alpha, clip);
            break;
        case Kind::Rect:
            primitive(DrawOp::Rect, o, world, alpha, clip);
            break;
        case Kind::Circle:
            primitive(DrawOp::Circle, o, world, alpha, clip);
            break;
        case Kind::Line:
            if (static_cast<const Line&>(o).points.size() >= 2)
                primitive(DrawOp::Line, o, world, alpha, clip);
            break;
        }

        if (o.mask) {
            DrawCommand e;
            e.op = DrawOp::EndMask;
            e.object = &o;
            out.commands.push_back(e);
        }
    }

    void primitive(DrawOp op, const DisplayObject& o, const Affine& world, float alpha, int clip) {
        if (clip >= 0) {
            const Rect2& c = out.clips[static_cast<size_t>(clip)];
            if (c.w <= 0 || c.h <= 0) return;
        }
        DrawCommand c;
        c.op = op;
        c.object = &o;
        c.world = world;
        c.alpha = alpha;
        c.clip = clip;
        out.commands.push_back(c);
    }
};

} // namespace

Affine localMatrix(const DisplayObject& o) {
    return Affine::translate(o.x, o.y) * Affine::rotateDegrees(o.rotation) *
           Affine::scale(o.xScale, o.yScale);
}

Rect2 ownBox(const DisplayObject& o) {
    const float w = o.width(), h = o.height();
    return {-o.anchorX * w, -o.anchorY * h, w, h};
}

void buildDrawList(const DisplayObject& root, DrawList& out, const Letterbox* letterbox) {
    out.clear();
    Walker w{out};
    int clip = -1;
    if (letterbox) {
        w.letterboxed = true;
        const Rect2 &v = letterbox->visible, &win = letterbox->window;
        // One factor for both axes keeps proportions: a 480x320 area in a 600x320 window gives
        // max(1, 1.25, 1) = 1.25. An empty visible area would divide by zero, so the scale stays
        // 1.
        if (v.w > 0 && v.h > 0) w.bleedScale = std::max({1.0f, win.w / v.w, win.h / v.h});
        out.clips.push_back(v);
        clip = 0;
    }
    w.visit(root, Affine{}, 1.0f, clip, -1);
    // A masked subtree that drew nothing needs no layer.
    auto& cmds = out.commands;
    // Compacts in place, j being the end of what is kept. Nested empty masks vanish from the
    // inside out: Begin A, Begin B, End B, End A takes j through 1, 2, 1, 0.
    size_t j = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].op == DrawOp::EndMask && j > 0 && cmds[j - 1].op == DrawOp::BeginMask &&
            cmds[j - 1].object == cmds[i].object) {
            --j;
            continue;
        }
        cmds[j++] = cmds[i];
    }
    cmds.resize(j);
}

} // namespace eng
