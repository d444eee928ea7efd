/*
 * Implements the display tree: transforms composed along the parent chain, bounds, hit testing,
 * listener dispatch, tree edits and text sizing. A hit query starts from the parent's world
 * transform, multiplies in local transforms on the way down, and drops a subtree once a clip or
 * mask rejects the point. Groups hold children by shared pointer; the raw parent link back is kept
 * in step by insert, detach and the group's destructor. Removal is final: a removed object loses
 * its listeners and cannot be inserted again. Text sizes are cached until a text property or the
 * installed metrics change.
 */
#include "engine/display/DisplayObject.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/display/HitTest.hpp"

namespace eng {
namespace {

// The anchor is a fraction of the size: 100 x 40 at 0.5/0.5 gives left -50, top -20, so the origin
// falls in the middle.
Rect2 boxOf(float w, float h, float ax, float ay) {
    return {-ax * w, -ay * h, w, h};
}

// The point, brought into the frame `world` maps from, lies in box. A flattened transform hits
// nothing.
bool inBox(const Affine& world, const Rect2& box, Vec2 p) {
    // The inverse of a flattened transform is all zeros and would send every point to (0, 0),
    // which lies inside any centred box, so this case has to be ruled out first.
    if (world.determinant() == 0) return false;
    const Vec2 l = world.inverse().apply(p);
    return box.contains(l.x, l.y);
}

// Hit tests go through the same rules as drawing: a container clips to its axis-aligned box in
// content space (a turned container clips to its bounding box), a mask to its own turned box.
bool passesOwnClip(const DisplayObject& o, const Affine& world, Vec2 p) {
    // The point is tested in the mask's own frame, where scale applies first, then the turn, then
    // the shift. Only the mask's box counts here; the picture's pixels are not read.
    if (o.mask) {
        const Mask& m = *o.mask;
        const Affine mw = world * Affine::translate(m.x, m.y) * Affine::rotateDegrees(m.rotation) *
                          Affine::scale(m.xScale, m.yScale);
        if (!inBox(mw, boxOf(m.width, m.height, 0.5f, 0.5f), p)) return false;
    }
    if (o.kind() == Kind::Container) {
        const auto& c = static_cast<const Container&>(o);
        if (world.determinant() == 0) return false;
        // A 100 x 100 container turned by 45 degrees clips to a box about 141 wide.
        const Rect2 clip = transformedBounds(world, boxOf(c.clipWidth, c.clipHeight, c.anchorX, c.anchorY));
        if (!clip.contains(p.x, p.y)) return false;
    }
    return true;
}

// The circle is tested in local units, so one scaled unevenly is hit as the ellipse it becomes.
// With radius 10 and anchor 0/0 its centre is at (10, 10). Other shapes use their local box, so a
// diagonal line is hit anywhere in its padded bounds, not just on the stroke.
bool hitsOwnShape(const DisplayObject& o, const Affine& world, Vec2 p) {
    switch (o.kind()) {
    case Kind::Circle: {
        if (world.determinant() == 0) return false;
        const auto& c = static_cast<const Circle&>(o);
        const Vec2 l = world.inverse().apply(p);
        // The circle is centred on its box, which the anchor moves.
        const float cx = (0.5f - c.anchorX) * c.width(), cy = (0.5f - c.anchorY) * c.height();
        const float dx = l.x - cx, dy = l.y - cy;
        return dx * dx + dy * dy <= c.radius * c.radius;
    }
    default:
        return inBox(world, o.localBounds(), p);
    }
}

// Walks a subtree front to back. `world` is the transform of o's parent.
bool collect(const DisplayObject& o, const Affine& parentWorld, Vec2 p, std::vector<DisplayObject*>* out,
             bool checkSelf) {
    // With a null `out` the walk stops at the first hit; otherwise it gathers every hit. checkSelf
    // is false just for the object hitTest was called on; children are always checked for
    // eligibility.
    if (o.removed()) return false;
    if (checkSelf && !isHitEligible(o)) return false;
    const Affine world = parentWorld * o.localTransform();
    if (!passesOwnClip(o, world, p)) return false;
    if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
        const auto& g = static_cast<const Group&>(o);
        bool any = false;
        const auto& kids = g.children();
        // Last child first, because it is drawn on top. Comparing before decrementing keeps the
        // unsigned index from wrapping below zero.
        for (size_t i = kids.size(); i-- > 0;) {
            if (!kids[i]) continue;
            if (collect(*kids[i], world, p, out, true)) {
                any = true;
                if (!out) return true;
            }
        }
        // A group counts as hit only through a child, and follows its children in the list. If A
        // and B are both hit and B is on top, the order is B, A, group.
        if (any && out) out->push_back(const_cast<DisplayObject*>(&o));
        return any;
    }
    if (!hitsOwnShape(o, world, p)) return false;
    if (out) out->push_back(const_cast<DisplayObject*>(&o));
    return true;
}

// Enclosing containers' clips and masks, outermost first.
bool insideAncestorClips(const DisplayObject& o, Vec2 p) {
    // Climbs from the nearest parent to the root. Every clip must pass, so the order does not
    // change the result.
    for (const Group* a = o.parent(); a; a = a->parent())
        if (!passesOwnClip(*a, a->worldTransform(), p)) return false;
    return true;
}

// An object without a parent starts from the identity, so a query may begin at any node of the
// tree.
Affine parentWorldOf(const DisplayObject& o) {
    return o.parent() ? o.parent()->worldTransform() : Affine{};
}

// Constant-initialised and trivially destructible: safe to use from any destructor at exit.
TextMetrics* installedMetrics = nullptr;
// Bumped whenever the metrics change so every Text measures again.
unsigned& metricsGeneration() {
    static unsigned g = 1;
    return g;
}

} // namespace

// isHitTestable overrides both hiding and transparency, but not removal. This looks at the one
// object; collect applies it at each level, so a hidden group also shuts out its children. The
// negated comparison makes a NaN alpha count as transparent.
bool isHitEligible(const DisplayObject& o) {
    if (o.removed()) return false;
    if (!o.isVisible && !o.isHitTestable) return false;
    if (!(o.alpha > 0) && !o.isHitTestable) return false;
    return true;
}

// Appends to `out` without clearing it, topmost hits first. Clips of groups above `root` are not
// consulted here, unlike in hitTest.
void collectHits(const DisplayObject& root, Vec2 contentPoint, std::vector<DisplayObject*>& out) {
    collect(root, parentWorldOf(root), contentPoint, &out, true);
}

// --- DisplayObject ------------------------------------------------------------------------------

DisplayObject::~DisplayObject() = default;

Rect2 DisplayObject::localBounds() const {
    return boxOf(width(), height(), anchorX, anchorY);
}

// A second call does nothing. The parent's reference may have been the last one, in which case the
// object dies as this returns; a caller without its own shared pointer must not touch it
// afterwards.
void DisplayObject::removeSelf() {
    if (removed_) return;
    std::shared_ptr<DisplayObject> keep; // stay alive until the marking is done
    if (parent_) keep = parent_->detach(this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    removed_ = true;
    // Listeners often capture the object or its owners; dropping them breaks those cycles. A
    // listener running right now holds its own copy (see dispatchTouch).
    listeners_.clear();
}

// The parent is saved first because detach clears parent_. `self` owns the object between the two
// calls; without it, an object held only by its group would be destroyed midway.
void DisplayObject::toFront() {
    if (!parent_) return;
    Group* p = parent_;
    auto self = p->detach(this);
    if (self) p->insert(self);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    Group* p = parent_;
    auto self = p->detach(this);
    if (self) p->insert(0, self);
}

// Scale applies first, then rotation, then the move. With x = 100, rotation 90 and scale 2, local
// (10, 0) becomes (20, 0), then (0, 20), then (100, 20).
Affine DisplayObject::localTransform() const {
    return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
}

// Each ancestor is multiplied on the left, so the outermost applies last. Nothing is cached, since
// the transform fields are public and can change at any time.
Affine DisplayObject::worldTransform() const {
    Affine t = localTransform();
    for (const Group* p = parent_; p; p = p->parent())
        t = p->localTransform() * t;
    return t;
}

Vec2 DisplayObject::localToContent(Vec2 p) const {
    return worldTransform().apply(p);
}

// Under a flattened transform every content point comes back as (0, 0).
Vec2 DisplayObject::contentToLocal(Vec2 p) const {
    return worldTransform().inverse().apply(p);
}

// A plain group unites its children's content boxes. A container takes the last return instead and
// reports its own clip box, so children sticking out of it do not count.
Rect2 DisplayObject::contentBounds() const {
    // Boxed once, in content space: boxing a box at every level would grow it under nested turns.
    if (kind_ == Kind::Group) {
        bool first = true;
        Rect2 r{};
        for (const auto& c : static_cast<const Group&>(*this).children()) {
            if (!c || (c->kind() == Kind::Group && static_cast<const Group&>(*c).numChildren() == 0))
                continue;
            const Rect2 b = c->contentBounds();
            r = first ? b : unite(r, b);
            first = false;
        }
        // No child counted: report a zero-size box at the group's own position rather than at the
        // content origin.
        if (first) {
            const Vec2 o = localToContent({0, 0});
            return {o.x, o.y, 0, 0};
        }
        return r;
    }
    return transformedBounds(worldTransform(), localBounds());
}

// Clips above this object are checked separately because the walk begins here. The object's own
// visibility is not considered, so a hidden image can still be tested, but a group's children must
// be eligible.
bool DisplayObject::hitTest(Vec2 p) const {
    if (removed_ || !insideAncestorClips(*this, p)) return false;
    return collect(*this, parentWorldOf(*this), p, nullptr, false);
}

namespace {
// One counter serves all objects, so an id from one object never matches a listener on another.
// Ids start at 1.
int nextListenerId() {
    static int next = 0;
    return ++next;
}
} // namespace

// An id is returned even when nothing was stored, for an empty function or a removed object;
// passing it to removeListener later is harmless.
int DisplayObject::addTouchListener(TouchListener l) {
    const int id = nextListenerId();
    if (!removed_ && l) listeners_.push_back({id, std::move(l), nullptr, nullptr});
    return id;
}

int DisplayObject::addTapListener(TapListener l) {
    const int id = nextListenerId();
    if (!removed_ && l) listeners_.push_back({id, nullptr, std::move(l), nullptr});
    return id;
}

int DisplayObject::addWheelListener(WheelListener l) {
    const int id = nextListenerId();
    if (!removed_ && l) listeners_.push_back({id, nullptr, nullptr, std::move(l)});
    return id;
}

void DisplayObject::removeListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

bool DisplayObject::hasTouchListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.touch); });
}

bool DisplayObject::hasTapListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.tap); });
}

bool DisplayObject::hasWheelListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.wheel); });
}

// Calls the listeners of one kind registered when the dispatch began, skipping any removed
// meanwhile, until one consumes or the object is removed.
template <class Ev, class F> bool DisplayObject::dispatchEvent(Ev& e, F Listener::*slot) {
    // `slot` picks which of the record's three functions to use. Locking the weak pointer, unlike
    // shared_from_this, gives null instead of throwing when no shared pointer owns the object.
    if (removed_) return false;
    auto keep = weak_from_this().lock();
    // Listeners may add or remove others while running, which would invalidate iterators, so ids
    // are collected and looked up afresh. A listener added meanwhile waits for the next event; a
    // removed one is not found and leaves fn empty.
    std::vector<int> ids;
    for (const auto& l : listeners_)
        if (l.*slot) ids.push_back(l.id);
    for (int id : ids) {
        if (removed_) return false;
        F fn; // a copy: the listener may remove itself or the object
        for (const auto& l : listeners_)
            if (l.id == id) fn = l.*slot;
        if (!fn) continue;
        e.target = this;
        if (fn(e)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& e) {
    return dispatchEvent(e, &Listener::touch);
}

bool DisplayObject::dispatchTap(TapEvent& e) {
    return dispatchEvent(e, &Listener::tap);
}

bool DisplayObject::dispatchWheel(WheelEvent& e) {
    return dispatchEvent(e, &Listener::wheel);
}

// --- Group --------------------------------------------------------------------------------------

Group::~Group() {
    // Whoever still holds a child must not see a dangling parent.
    for (auto& c : children_)
        if (c) c->parent_ = nullptr;
}

namespace {
// Starts at g itself. If A holds B, inserting A into B walks B, then A, and is refused; such a
// cycle would make every walk up the parents endless.
bool isSelfOrAncestor(const DisplayObject* candidate, const Group* g) {
    for (const DisplayObject* p = g; p; p = p->parent())
        if (p == candidate) return true;
    return false;
}
} // namespace

void Group::insert(const std::shared_ptr<DisplayObject>& child) {
    insert(numChildren(), child);
}

void Group::insert(int index, const std::shared_ptr<DisplayObject>& child) {
    if (!child) return;
    if (child->removed() || removed()) {
        logWarn("display: insert of a removed object ignored");
        return;
    }
    if (isSelfOrAncestor(child.get(), this)) {
        logWarn("display: a group cannot contain itself");
        return;
    }
    // `child` may refer to the very slot in the old parent's vector that detach erases, so a copy
    // is taken before detaching.
    std::shared_ptr<DisplayObject> keep = child;
    if (keep->parent_) keep->parent_->detach(keep.get());
    // Clamped after the detach, since a move within the same group shortens the list. With A, B,
    // C, inserting A at 3 leaves two children, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = this;
}

int Group::indexOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i);
    return -1;
}

// Returns null when c is not a child here. The copy taken before the erase keeps the object alive
// and passes ownership to the caller.
std::shared_ptr<DisplayObject> Group::detach(DisplayObject* c) {
    const int i = indexOf(c);
    if (i < 0) return nullptr;
    auto s = children_[static_cast<size_t>(i)];
    children_.erase(children_.begin() + i);
    s->parent_ = nullptr;
    return s;
}

// Iterates over a copy because removeSelf erases from children_.
void Group::removeAll() {
    auto kids = children_;
    for (auto& c : kids)
        c->removeSelf();
}

// The union is in this group's units: two unscaled 10 x 10 children at x = 0 and x = 100 span -5
// to 105. Nested groups are boxed at each level, so under turns this can exceed contentBounds.
// With nothing to count it is a zero box at the origin.
Rect2 Group::localBounds() const {
    bool first = true;
    Rect2 r{};
    for (const auto& c : children_) {
        if (!c) continue;
        // An empty group adds no area; counting its origin would stretch the bounds.
        if ((c->kind() == Kind::Group) && static_cast<const Group&>(*c).numChildren() == 0) continue;
        const Rect2 b = transformedBounds(c->localTransform(), c->localBounds());
        r = first ? b : unite(r, b);
        first = false;
    }
    return r;
}

bool Group::hitTest(Vec2 p) const {
    return DisplayObject::hitTest(p);
}

// Marks the whole subtree, but descendants keep their place and parent link; removeSelf detaches
// only the top object.
void Group::markRemoved() {
    DisplayObject::markRemoved();
    for (auto& c : children_)
        if (c && !c->removed()) c->markRemoved();
}

// --- Container, Line ----------------------------------------------------------------------------

Rect2 Container::localBounds() const {
    return boxOf(clipWidth, clipHeight, anchorX, anchorY);
}

bool Container::hitTest(Vec2 p) const {
    return DisplayObject::hitTest(p);
}

// Points (0, 0) and (100, 0) with stroke 4 give a pad of 2, so the box starts at (-2, -2) and
// measures 104 x 4.
Rect2 Line::localBounds() const {
    if (points.empty()) return {};
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A thin line is still something a finger can land on.
    const float pad = std::max(strokeWidth, 1.0f) * 0.5f;
    return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

// --- Text ---------------------------------------------------------------------------------------

void setTextMetrics(TextMetrics* metrics) {
    // Raising the generation makes each Text drop its cached size at its next width or height
    // query, including after a switch back to the estimate.
    installedMetrics = metrics;
    ++metricsGeneration();
}

TextMetrics* textMetrics() {
    return installedMetrics;
}

Text::Text(std::string text, std::string font, float size)
    : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {}

void Text::setText(std::string t) {
    // Setting the same text again keeps the cached size.
    if (t == text_) return;
    text_ = std::move(t);
    measured_ = false;
}
void Text::setFont(std::string f) {
    font_ = std::move(f);
    measured_ = false;
}
void Text::setFontSize(float s) {
    size_ = s;
    measured_ = false;
}
void Text::setWrapWidth(float w) {
    // Negative widths become 0, meaning no wrapping.
    wrap_ = std::max(0.0f, w);
    measured_ = false;
}

Vec2 estimateTextSize(const std::string& text, float size, float wrapWidth) {
    const float charW = 0.55f * size, lineH = 1.2f * size;
    // Count code points, not bytes, so Japanese is not three times too wide.
    auto glyphs = [](const std::string& s) {
        size_t n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte
        // character counts once.
        for (unsigned char ch : s)
            if ((ch & 0xC0) != 0x80) ++n;
        return static_cast<float>(n);
    };
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0) {
            widest = std::max(widest, glyphs(para) * charW);
            ++lines;
        } else {
            // Greedy word wrap; a word longer than the line stands alone on its line.
            std::string line;
            size_t i = 0;
            bool any = false;
            // The bound includes the paragraph's end so that an empty paragraph still runs once
            // and counts as a line: "a\n\nb" is three lines high.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                const std::string trial = line.empty() ? word : line + " " + word;
                if (!line.empty() && glyphs(trial) * charW > wrapWidth) {
                    widest = std::max(widest, glyphs(line) * charW);
                    ++lines;
                    line = word;
                } else {
                    line = trial;
                }
                any = true;
                // Steps over the space; after the last word this lands past the end and stops the
                // loop.
                i = sp + 1;
            }
            if (any) {
                widest = std::max(widest, glyphs(line) * charW);
                ++lines;
            }
        }
        // Tested after the paragraph is counted, so text ending in a newline gets one more, empty
        // line.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {widest, lines * lineH};
}

void Text::measure() const {
    // The cache is valid only if both the properties and the installed metrics are unchanged since
    // the last measurement.
    if (measured_ && measuredGeneration_ == metricsGeneration()) return;
    const Vec2 v = textMetrics() ? textMetrics()->measure(text_, font_, size_, wrap_)
                                 : estimateTextSize(text_, size_, wrap_);
    mw_ = v.x;
    mh_ = v.y;
    measured_ = true;
    measuredGeneration_ = metricsGeneration();
}

// A wrapped text's box is its wrap width, so alignment has room to act.
float Text::width() const {
    measure();
    return wrap_ > 0 ? wrap_ : mw_;
}

float Text::height() const {
    measure();
    return mh_;
}

// --- Factories ----------------------------------------------------------------------------------

namespace {
// Parent and caller share ownership. With no parent, or one that has been removed and refuses the
// insert, the caller holds the only reference.
template <class T> std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> o) {
    if (parent) parent->insert(o);
    return o;
}
} // namespace

std::shared_ptr<Group> newGroup(Group* parent) {
    return place(parent, std::make_shared<Group>());
}

std::shared_ptr<Container> newContainer(Group* parent, float w, float h) {
    return place(parent, std::make_shared<Container>(w, h));
}

std::shared_ptr<Image> newImage(Group* parent, const std::string& path, float w, float h) {
    return place(parent, std::make_shared<Image>(path, w, h));
}

// (cx, cy) is the centre because the default anchor is 0.5/0.5: width 100 at cx = 200 covers 150
// to 250.
std::shared_ptr<Rect> newRect(Group* parent, float cx, float cy, float w, float h) {
    auto r = std::make_shared<Rect>(w, h);
    r->x = cx;
    r->y = cy;
    return place(parent, r);
}

std::shared_ptr<Circle> newCircle(Group* parent, float cx, float cy, float radius) {
    auto c = std::make_shared<Circle>(radius);
    c->x = cx;
    c->y = cy;
    return place(parent, c);
}

// The line's own position stays at 0, so its points read directly in the parent's units.
std::shared_ptr<Line> newLine(Group* parent, std::vector<Vec2> points) {
    auto l = std::make_shared<Line>();
    l->points = std::move(points);
    return place(parent, l);
}

// With the default anchor the text stays centred on (cx, cy) as its measured size changes.
std::shared_ptr<Text> newText(Group* parent, const std::string& text, float cx, float cy,
                              const std::string& font, float size) {
    auto t = std::make_shared<Text>(text, font, size);
    t->x = cx;
    t->y = cy;
    return place(parent, t);
}

} // namespace eng
