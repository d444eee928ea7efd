#pragma once
// A clipped window onto content larger than itself, scrolled vertically and/or horizontally by the
// finger (or the mouse wheel), with momentum after a flick and a spring back at the ends. Taps on the content
// still reach what is there (a tab, a button); a drag scrolls and fires nothing.
//
// Placed by its top-left corner (left/top); content is inserted into content() in the view's own
// coordinates, (0, 0) being the top-left of the scrolled area.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/time/Transitions.hpp"
#include "engine/widgets/DragHost.hpp"

namespace eng {

class Engine;

struct ScrollViewOptions {
    float left = 0, top = 0;
    float width = 480, height = 320;
    float scrollWidth = 0, scrollHeight = 0; // content size; 0 = the view's size
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool hideBackground = false;
    Color backgroundColor = Color::rgb(255, 255, 255);
    bool hideScrollBar = false;
    float deceleration = 2000; // points per second per second, for momentum
};

class ScrollView : public Container, public DragHost {
  public:
    static std::shared_ptr<ScrollView> create(Engine& engine, ScrollViewOptions options,
                                              Group* parent = nullptr);
    ScrollView(Engine& engine, ScrollViewOptions options); // use create()
    ~ScrollView() override;

    Group& content() { return *content_; }
    void insertContent(const std::shared_ptr<DisplayObject>& child) { content_->insert(child); }
    void setScrollWidth(float w);
    void setScrollHeight(float h);
    float scrollWidth() const { return scrollW_; }
    float scrollHeight() const { return scrollH_; }
    // How far the content is scrolled: 0,0 at the start, growing as later content comes in.
    Vec2 scrollPosition() const { return {-content_->x, -content_->y}; }
    void scrollTo(float x, float y, double ms = 0);
    bool isScrolling() const { return dragging_ || (anim_ && anim_->isActive()); }

    void takeOverTouch(const TouchEvent& e) override;

  private:
    bool onTouch(TouchEvent& e);
    bool onWheel(const WheelEvent& e);
    void beginDrag(const TouchEvent& e, Vec2 from);
    void dragTo(const TouchEvent& e);
    void release(const TouchEvent& e);
    void stopMotion();
    Vec2 minOffset() const;
    void updateBars(bool show);
    void moveContentTo(float x, float y, double ms, Easing easing);

    Engine& engine_;
    ScrollViewOptions options_;
    float scrollW_, scrollH_;
    std::shared_ptr<Rect> background_;
    std::shared_ptr<Group> content_;
    std::shared_ptr<Rect> vBar_, hBar_;
    bool dragging_ = false, holdContent_ = false;
    int touchId_ = 0;
    Vec2 touchStart_{}, contentStart_{};
    struct Sample {
        double t;
        Vec2 p;
    };
    std::vector<Sample> samples_;
    TransitionHandle anim_, barFade_;
    bool wheelGlide_ = false; // anim_ is a wheel notch's glide towards wheelTarget_
    Vec2 wheelTarget_{};
};

} // namespace eng
