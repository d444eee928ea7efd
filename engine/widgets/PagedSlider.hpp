#pragma once
// A horizontal strip of pages, one spacing apart, that the finger drags and that settles on a page.
// On release a flick faster than flickSpeed turns one page in its direction; a slower release
// settles on the nearest page; never before the first nor past the last. prev()/next() turn one
// page at turnSpeed and do nothing at the ends. Pages are numbered from 1.
//
// The slider's own origin is the left edge of the visible page: page n's content sits at
// x + (n - 1) * spacing while page 1 shows, so a page built in screen coordinates shows in place.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/time/Transitions.hpp"
#include "engine/widgets/DragHost.hpp"

namespace eng {

class Engine;

struct PagedSliderOptions {
    float spacing = 480; // distance between pages, points
    // An extra touch area from the slider's origin, so gaps between page content drag too. With
    // height 0 only the pages' own content answers, which keeps controls beside or behind a
    // full-screen slider reachable.
    float width = 0; // 0 = spacing
    float height = 0;
    float flickSpeed = 500; // points per second
    float turnSpeed = 1000; // points per second, for settling and prev/next
    std::function<void(int page)> onPageChange;
};

class PagedSlider : public Group, public DragHost {
  public:
    static std::shared_ptr<PagedSlider> create(Engine& engine, PagedSliderOptions options,
                                               Group* parent = nullptr);
    PagedSlider(Engine& engine, PagedSliderOptions options); // use create()
    ~PagedSlider() override;

    void addPage(const std::shared_ptr<DisplayObject>& page);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentPage() const { return current_; } // the page shown or being settled on; 0 when empty
    const std::shared_ptr<DisplayObject>& page(int n) const { return pages_.at(static_cast<size_t>(n - 1)); }
    void next();
    void prev();
    void gotoPage(int n, bool animate = true);
    bool isMoving() const { return anim_ && anim_->isActive(); }
    bool isDragging() const { return dragging_; }
    // Where the strip is: 0 on page 1, -spacing on page 2, ...
    float stripOffset() const { return strip_->x; }

    // Pure rule for a release: the page to settle on.
    static int settlePage(int startPage, int pageCount, float stripOffset, float spacing, float velocity,
                          float flickSpeed);

    void takeOverTouch(const TouchEvent& e) override;

  private:
    bool onTouch(TouchEvent& e);
    void beginDrag(const TouchEvent& e, float fromX);
    void dragTo(const TouchEvent& e);
    void release(const TouchEvent& e, bool cancelled);
    void slideTo(int page, float speed);
    void stopSlide();
    void setCurrent(int page);
    float offsetOf(int page) const { return -(page - 1) * options_.spacing; }
    float velocity() const;

    Engine& engine_;
    PagedSliderOptions options_;
    float wheel_ = 0; // wheel turn not yet spent on a page
    std::shared_ptr<Group> strip_;
    std::shared_ptr<Rect> hitArea_;
    std::vector<std::shared_ptr<DisplayObject>> pages_;
    int current_ = 0, dragStartPage_ = 0;
    bool dragging_ = false, holdStrip_ = false;
    int touchId_ = 0;
    float touchStartX_ = 0, stripStartX_ = 0;
    struct Sample {
        double t;
        float x;
    };
    std::vector<Sample> samples_;
    TransitionHandle anim_;
};

} // namespace eng
