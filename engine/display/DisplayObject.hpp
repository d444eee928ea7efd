#pragma once
// The display list. Parents own their children through shared_ptr; everyone else keeps a weak_ptr
// or checks removed(). A removed object stays valid memory for whoever still holds it, but it is out
// of the tree, draws nothing, gets no events, and transitions on it stop.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/input/Events.hpp"

namespace eng {

class Group;

enum class Kind { Group, Container, Image, Text, Rect, Circle, Line };

// A luminance mask image laid over an object: white shows, black hides, outside the image hides.
// Centred on the object's origin, moved by x/y and turned/scaled with its own fields, all in the
// object's local units.
struct Mask {
    std::string path; // logical image path ("media/game/ui/time_mask.png")
    float width = 0, height = 0;
    float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1;
};

using TouchListener = std::function<bool(TouchEvent&)>; // return true to consume
using TapListener = std::function<bool(TapEvent&)>;
using WheelListener = std::function<bool(WheelEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    // Transform and look. Rotation in degrees, clockwise on screen (y grows downwards).
    float x = 0, y = 0;
    float rotation = 0;
    float xScale = 1, yScale = 1;
    // Which point of the object's own box sits at (x, y): 0.5/0.5 is the centre, 0/0 the top-left.
    // Groups ignore it (their origin is where their children's 0,0 is).
    float anchorX = 0.5f, anchorY = 0.5f;
    float alpha = 1;
    bool isVisible = true;
    // Invisible or fully transparent objects get no touches unless this is set.
    bool isHitTestable = false;
    // A backdrop meant to fill the whole window: where the window is wider or taller than the
    // device screen, it (with its subtree) is drawn into the bars too, grown about its centre so it
    // reaches the window's edges; everything else is cut at the device screen's edges.
    bool bleed = false;
    std::optional<Mask> mask;

    std::string name; // free tag the game uses ("prepBoard", piece names)

    // Free per-object data the game hangs on an object (marks such as "sex" or "price").
    template <class T> void set(const std::string& key, T value) { data_[key] = std::move(value); }
    // A literal is kept as a std::string, so get<std::string>() finds it.
    void set(const std::string& key, const char* value) { data_[key] = std::string(value ? value : ""); }
    template <class T> const T* get(const std::string& key) const {
        auto it = data_.find(key);
        return it == data_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    bool has(const std::string& key) const { return data_.count(key) != 0; }

    // Size before scale, in local units (0 for plain groups).
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }
    // Own box relative to the origin, with the anchor applied. Groups: union of the children's.
    virtual Rect2 localBounds() const;

    Group* parent() const { return parent_; }
    bool removed() const { return removed_; }
    // Takes the object (and everything under it) out of the tree for good. Safe to call from the
    // object's own listener, a timer or a transition callback.
    void removeSelf();
    void toFront();
    void toBack();

    Affine localTransform() const;
    Affine worldTransform() const; // local units -> content points
    Vec2 localToContent(Vec2 p) const;
    Vec2 contentToLocal(Vec2 p) const;
    Rect2 contentBounds() const; // axis-aligned box in content points
    // Whether the content point falls on the object itself (its own box through the full transform,
    // the clip of enclosing containers and masks' bounds included). Groups: on any child.
    virtual bool hitTest(Vec2 contentPoint) const;

    int addTouchListener(TouchListener l);
    int addTapListener(TapListener l);
    int addWheelListener(WheelListener l);
    void removeListener(int id);
    bool hasTouchListeners() const;
    bool hasTapListeners() const;
    bool hasWheelListeners() const;
    // Engine-internal: calls the listeners in order until one consumes. The object is kept alive
    // during the calls.
    bool dispatchTouch(TouchEvent& e);
    bool dispatchTap(TapEvent& e);
    bool dispatchWheel(WheelEvent& e);

  protected:
    friend class Group;
    virtual void markRemoved();

  private:
    Kind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    struct Listener {
        int id;
        TouchListener touch;
        TapListener tap;
        WheelListener wheel;
    };
    std::vector<Listener> listeners_;
    template <class Ev, class F> bool dispatchEvent(Ev& e, F Listener::*slot);
    std::unordered_map<std::string, std::any> data_;
};

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}
    ~Group() override;

    // Adds on top (drawn last). An object already in another group moves here.
    void insert(const std::shared_ptr<DisplayObject>& child);
    // Adds at a 0-based position from the back (0 = drawn first).
    void insert(int index, const std::shared_ptr<DisplayObject>& child);
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::shared_ptr<DisplayObject>& child(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    int indexOf(const DisplayObject* c) const;
    // Detaches a child without marking it removed (used when it moves to another parent).
    std::shared_ptr<DisplayObject> detach(DisplayObject* c);
    void removeAll(); // removeSelf() on every child

    Rect2 localBounds() const override;
    bool hitTest(Vec2 contentPoint) const override;

  protected:
    explicit Group(Kind k) : DisplayObject(k) {}
    void markRemoved() override;

  private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A group that shows its children only inside its own width x height box (anchored like any box).
class Container : public Group {
  public:
    Container(float w, float h) : Group(Kind::Container), clipWidth(w), clipHeight(h) {}
    float clipWidth, clipHeight;
    float width() const override { return clipWidth; }
    float height() const override { return clipHeight; }
    Rect2 localBounds() const override;
    bool hitTest(Vec2 contentPoint) const override;
};

class Image : public DisplayObject {
  public:
    Image(std::string p, float w, float h) : DisplayObject(Kind::Image), path(std::move(p)), w(w), h(h) {}
    std::string path; // logical path, e.g. "media/game/ui/pause.png"
    float w, h;       // drawn size in points
    Color tint{};     // multiplied with the picture (white = unchanged)
    float width() const override { return w; }
    float height() const override { return h; }
};

class Rect : public DisplayObject {
  public:
    Rect(float w, float h) : DisplayObject(Kind::Rect), w(w), h(h) {}
    float w, h;
    Color fill = Color::rgb(255, 255, 255);
    Color stroke = Color::rgb(0, 0, 0, 0);
    float strokeWidth = 0;
    float cornerRadius = 0;
    float width() const override { return w; }
    float height() const override { return h; }
};

class Circle : public DisplayObject {
  public:
    explicit Circle(float r) : DisplayObject(Kind::Circle), radius(r) {}
    float radius;
    Color fill = Color::rgb(255, 255, 255);
    Color stroke = Color::rgb(0, 0, 0, 0);
    float strokeWidth = 0;
    float width() const override { return radius * 2; }
    float height() const override { return radius * 2; }
};

// A polyline; points are in the object's local units (the anchor does not apply).
class Line : public DisplayObject {
  public:
    Line() : DisplayObject(Kind::Line) {}
    std::vector<Vec2> points;
    Color color = Color::rgb(0, 0, 0);
    float strokeWidth = 1;
    void append(float px, float py) { points.push_back({px, py}); }
    Rect2 localBounds() const override;
};

enum class TextAlign { Left, Center, Right };

// Plain or embossed text. Its size comes from measuring with the real font (see TextMetrics);
// a wrap width of 0 keeps it on one line.
class Text : public DisplayObject {
  public:
    Text(std::string text, std::string font, float size);
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& font() const { return font_; }
    void setFont(std::string f);
    float fontSize() const { return size_; }
    void setFontSize(float s);
    float wrapWidth() const { return wrap_; }
    void setWrapWidth(float w);
    TextAlign align = TextAlign::Left; // alignment of lines within the text's box
    Color color = Color::rgb(255, 255, 255);
    bool embossed = false;
    Color highlight = Color::rgb(255, 255, 255, 150); // embossed: 1pt below-right
    Color shadow = Color::rgb(0, 0, 0, 150);          // embossed: 1pt above-left

    float width() const override;
    float height() const override;

  private:
    void measure() const;
    std::string text_, font_;
    float size_ = 12, wrap_ = 0;
    mutable bool measured_ = false;
    mutable unsigned measuredGeneration_ = 0; // metrics installed later measure again
    mutable float mw_ = 0, mh_ = 0;
};

// Measures text with the real fonts. The rendering backend installs one; until then a rough
// estimate is used so layout code still works.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual Vec2 measure(const std::string& text, const std::string& font, float size, float wrapWidth) = 0;
};
// Not owned: whoever installs metrics keeps them alive and takes them out (nullptr) before they go.
// The slot itself is a plain pointer that nothing destroys, so it outlives every backend, even one
// that a static object owns and destroys at exit.
void setTextMetrics(TextMetrics* metrics);
TextMetrics* textMetrics();
// The estimate used without metrics: 0.55 x size per character, lines wrapped by words at the wrap
// width (0 = no wrapping, only explicit newlines), 1.2 x size per line.
Vec2 estimateTextSize(const std::string& text, float size, float wrapWidth);

// Factories: make an object and, when a parent is given, insert it on top of the parent.
std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<Container> newContainer(Group* parent, float w, float h);
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, float w, float h);
std::shared_ptr<Rect> newRect(Group* parent, float cx, float cy, float w, float h);
std::shared_ptr<Circle> newCircle(Group* parent, float cx, float cy, float r);
std::shared_ptr<Line> newLine(Group* parent, std::vector<Vec2> points);
std::shared_ptr<Text> newText(Group* parent, const std::string& text, float cx, float cy,
                              const std::string& font, float size);

} // namespace eng
