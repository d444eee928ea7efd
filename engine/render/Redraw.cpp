/*
 * Hashes what a frame would show into one 64-bit number, so a frame whose number equals the last
 * presented one can be skipped. Hasher chains its input, which makes the order of the add calls
 * part of the result. The screen mapping goes in first, then the clips, then the commands with the
 * drawing properties of the objects behind them. RedrawGate holds the number as pending until the
 * caller reports the frame as presented. A new property that affects drawing has to be fed in here
 * too, or changing it alone will not cause a redraw.
 */
#include "engine/render/Redraw.hpp"

#include <cstring>
#include <string>

#include "engine/core/Hash.hpp"

namespace eng {
namespace {

struct Hasher {
    std::uint64_t h = kHashSeed;
    void bytes(const void* p, size_t n) { h = hashBytes({static_cast<const char*>(p), n}, h); }
    // Hashes the raw bytes of the value, so it suits types without padding; the structs used here
    // have overloads that feed their members instead.
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
    void add(const std::string& s) {
        // The length goes in first, so "ab" followed by "c" hashes differently from "a" followed
        // by "bc".
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(Color c) { add(static_cast<std::uint32_t>(c.r << 24 | c.g << 16 | c.b << 8 | c.a)); }
    void add(const Affine& m) {
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            add(v);
    }
    void add(const Rect2& r) {
        for (float v : {r.x, r.y, r.w, r.h})
            add(v);
    }
};

} // namespace

std::uint64_t fingerprint(const DrawList& list, const ScreenMapping& s) {
    Hasher h;
    h.add(s.originX);
    h.add(s.originY);
    h.add(s.pixelScale);
    h.add(s.pixelWidth);
    h.add(s.pixelHeight);
    h.add(s.letterbox.has_value());
    if (s.letterbox) {
        h.add(s.letterbox->visible);
        h.add(s.letterbox->window);
    }
    for (const Rect2& c : list.clips)
        h.add(c);
    for (const DrawCommand& c : list.commands) {
        h.add(static_cast<int>(c.op));
        h.add(c.object);
        h.add(c.alpha);
        h.add(c.clip);
        // The end of a mask draws nothing of its own, and leaving here means its object pointer is
        // not followed.
        if (c.op == DrawOp::EndMask) continue;
        h.add(c.world);
        const DisplayObject& o = *c.object;
        h.add(ownBox(o));
        switch (c.op) {
        case DrawOp::Image: {
            const auto& i = static_cast<const Image&>(o);
            h.add(i.path);
            h.add(i.tint);
            break;
        }
        case DrawOp::Text: {
            const auto& t = static_cast<const Text&>(o);
            h.add(t.text());
            h.add(t.font());
            h.add(t.fontSize());
            h.add(t.wrapWidth());
            h.add(static_cast<int>(t.align));
            h.add(t.color);
            h.add(t.embossed);
            h.add(t.highlight);
            h.add(t.shadow);
            break;
        }
        case DrawOp::Rect: {
            const auto& r = static_cast<const Rect&>(o);
            h.add(r.fill);
            h.add(r.stroke);
            h.add(r.strokeWidth);
            h.add(r.cornerRadius);
            break;
        }
        case DrawOp::Circle: {
            const auto& ci = static_cast<const Circle&>(o);
            h.add(ci.radius);
            h.add(ci.fill);
            h.add(ci.stroke);
            h.add(ci.strokeWidth);
            break;
        }
        case DrawOp::Line: {
            const auto& l = static_cast<const Line&>(o);
            h.add(l.color);
            h.add(l.strokeWidth);
            h.add(l.points.size());
            for (const Vec2& p : l.points) {
                h.add(p.x);
                h.add(p.y);
            }
            break;
        }
        case DrawOp::BeginMask:
            if (c.mask) {
                h.add(c.mask->path);
                h.add(c.mask->width);
                h.add(c.mask->height);
            }
            h.add(c.maskWorld);
            break;
        case DrawOp::EndMask:
            break;
        }
    }
    return h.h;
}

bool RedrawGate::needsDraw(const DrawList& list, const ScreenMapping& screen) {
    // Stored whatever the answer is, because presented() copies it to shown_ later. If a frame is
    // drawn but not presented, shown_ keeps its old value and the same picture is asked for again.
    pending_ = fingerprint(list, screen);
    return dirty_ || pending_ != shown_;
}

} // namespace eng
