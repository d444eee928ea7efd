// Widgets driven like a player would: touches injected into the engine on a stepped clock.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/Engine.hpp"
#include "engine/widgets/Alert.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/PagedSlider.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "engine/widgets/TextBox.hpp"

using eng::TouchPhase;

namespace {

constexpr double kFrame = 1000.0 / 60;

class WidgetTest : public ::testing::Test {
  protected:
    WidgetTest() : engine_(options()) { engine_.configureScreen(480, 320, 480, 320); }
    static eng::LaunchOptions options() {
        eng::LaunchOptions o;
        o.headless = true;
        return o;
    }
    void run(double ms) {
        for (double t = 0; t < ms; t += kFrame)
            engine_.step(kFrame);
    }
    // A finger from (x1, y1) to (x2, y2), moving in frame steps over ms, resting there for holdMs,
    // then lifted.
    void drag(float x1, float y1, float x2, float y2, double ms, double holdMs = 0) {
        engine_.injectTouch(TouchPhase::Began, x1, y1);
        const int steps = std::max(1, static_cast<int>(ms / kFrame));
        for (int i = 1; i <= steps; ++i) {
            engine_.step(ms / steps);
            const float f = static_cast<float>(i) / steps;
            engine_.injectTouch(TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
        }
        if (holdMs > 0) {
            engine_.step(holdMs);
            engine_.injectTouch(TouchPhase::Moved, x2, y2);
        }
        engine_.injectTouch(TouchPhase::Ended, x2, y2);
    }
    void tap(float x, float y) {
        engine_.injectTouch(TouchPhase::Began, x, y);
        engine_.step(kFrame);
        engine_.injectTouch(TouchPhase::Ended, x, y);
        engine_.step(kFrame);
    }
    eng::Engine engine_;
};

std::shared_ptr<eng::PagedSlider> bookOf(eng::Engine& e, int pages) {
    eng::PagedSliderOptions o;
    o.spacing = 480;
    auto s = eng::PagedSlider::create(e, o, &e.sceneLayer());
    for (int i = 0; i < pages; ++i) {
        auto g = eng::newGroup();
        eng::newRect(g.get(), 240, 175, 300, 200);
        s->addPage(g);
    }
    return s;
}

} // namespace

TEST_F(WidgetTest, SliderFlickSettleAndEdges) {
    struct Case {
        int startPage;
        float dx;  // finger travel, points (negative = to the left)
        double ms; // how long the drag took
        int expect;
    } cases[] = {
        {1, -100, 100, 2},  // 1000 pt/s: a flick turns the page
        {1, -100, 400, 1},  // 250 pt/s, less than half a page: springs back
        {1, -300, 1000, 2}, // slow but past the middle: nearest page
        {2, 150, 100, 1},   // flick to the right
        {2, -150, 600, 2},  // slow and short: stays
        {1, 200, 100, 1},   // nothing before the first page
        {4, -200, 100, 4},  // nothing past the last
        {3, -40, 60, 4},    // short but fast still turns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "page " << c.startPage << " dx " << c.dx << " in " << c.ms << " ms");
        auto slider = bookOf(engine_, 4);
        slider->gotoPage(c.startPage, false);
        drag(240, 160, 240 + c.dx, 160, c.ms);
        run(2000);
        EXPECT_EQ(slider->currentPage(), c.expect);
        EXPECT_FLOAT_EQ(slider->stripOffset(), -(c.expect - 1) * 480.0f);
        slider->removeSelf();
    }
}

TEST_F(WidgetTest, SliderFollowsTheFingerAndTurnsByButtonsAtItsSpeed) {
    auto slider = bookOf(engine_, 3);
    EXPECT_EQ(slider->currentPage(), 1);
    engine_.injectTouch(TouchPhase::Began, 300, 160);
    engine_.step(kFrame);
    engine_.injectTouch(TouchPhase::Moved, 230, 170);
    EXPECT_FLOAT_EQ(slider->stripOffset(), -70);
    engine_.injectTouch(TouchPhase::Moved, 400, 170); // past the first page: resisted
    EXPECT_GT(slider->stripOffset(), 0);
    EXPECT_LT(slider->stripOffset(), 100);
    engine_.step(500);
    engine_.injectTouch(TouchPhase::Ended, 400, 170);
    run(1000);
    EXPECT_FLOAT_EQ(slider->stripOffset(), 0);

    slider->prev(); // first page: nothing
    EXPECT_FALSE(slider->isMoving());
    slider->next();
    engine_.step(240);
    EXPECT_NEAR(slider->stripOffset(), -240, 1); // 1000 points per second
    engine_.step(260);
    EXPECT_EQ(slider->currentPage(), 2);
    EXPECT_FLOAT_EQ(slider->stripOffset(), -480);
    slider->next();
    run(600);
    slider->next(); // last page: nothing
    EXPECT_FALSE(slider->isMoving());
    EXPECT_EQ(slider->currentPage(), 3);
    EXPECT_FLOAT_EQ(slider->stripOffset(), -960);
}

TEST_F(WidgetTest, SliderPageContentStillGetsTapsAndControlsBehindItWork) {
    // The book's back button is made before the full-screen slider, so it lies behind it.
    int backs = 0;
    eng::ButtonOptions back;
    back.defaultFile = "media/tutorials/page/back.png";
    back.width = 59;
    back.height = 49;
    back.onRelease = [&](eng::Button&) { ++backs; };
    auto backButton = eng::Button::create(engine_, back, &engine_.sceneLayer());
    backButton->x = 40;
    backButton->y = 25;
    auto slider = bookOf(engine_, 2);
    tap(40, 25);
    EXPECT_EQ(backs, 1);
    int taps = 0;
    auto card = eng::newRect(nullptr, 240, 160, 80, 80);
    card->addTapListener([&](eng::TapEvent&) {
        ++taps;
        return true;
    });
    auto page = eng::newGroup();
    page->insert(card);
    slider->addPage(page);
    slider->gotoPage(3, false);
    tap(240, 160);
    EXPECT_EQ(taps, 1);
    drag(240, 160, 100, 160, 100);
    run(1000);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(slider->currentPage(), 3); // last page: the flick went nowhere

    // A button on a page: pressed by a tap, but a flick that starts on it turns the page instead.
    int buys = 0;
    eng::ButtonOptions buy;
    buy.defaultFile = "media/store/ui/coinsbutton.png";
    buy.width = 73;
    buy.height = 25;
    buy.onRelease = [&](eng::Button&) { ++buys; };
    ASSERT_EQ(slider->page(3), page);
    auto button = eng::Button::create(engine_, buy, page.get());
    button->x = 240;
    button->y = 260;
    tap(240, 260);
    EXPECT_EQ(buys, 1);
    drag(240, 260, 340, 260, 100);
    run(1000);
    EXPECT_EQ(buys, 1);
    EXPECT_EQ(slider->currentPage(), 2);
}

namespace {

struct TabStrip {
    std::shared_ptr<eng::ScrollView> view;
    std::vector<int> taps = std::vector<int>(8, 0);
    int buttonReleases = 0;
};

// Eight 50-point tabs in a 200-point high vertical strip, like the store's; the first tab is a
// button, the rest answer taps.
std::unique_ptr<TabStrip> tabStrip(eng::Engine& e) {
    auto s = std::make_unique<TabStrip>();
    eng::ScrollViewOptions o;
    o.left = 10;
    o.top = 60;
    o.width = 130;
    o.height = 200;
    o.scrollHeight = 8 * 50 + 20;
    o.horizontalScrollDisabled = true;
    o.hideBackground = true;
    o.hideScrollBar = true;
    s->view = eng::ScrollView::create(e, o, &e.sceneLayer());
    auto* strip = s.get();
    eng::ButtonOptions b;
    b.defaultFile = "media/store/ui/category.png";
    b.width = 128;
    b.height = 50;
    b.onRelease = [strip](eng::Button&) { ++strip->buttonReleases; };
    auto button = eng::Button::create(e, b, &s->view->content());
    button->x = 65;
    button->y = 25;
    for (int i = 1; i < 8; ++i) {
        auto tab = eng::newRect(&s->view->content(), 65, 25 + 50 * i, 128, 50);
        tab->addTapListener([strip, i](eng::TapEvent&) {
            ++strip->taps[static_cast<size_t>(i)];
            return true;
        });
    }
    return s;
}

} // namespace

TEST_F(WidgetTest, ScrollViewTapsReachContentDragsDoNot) {
    auto s = tabStrip(engine_);
    // Tab 2 sits at content y 125 -> screen y 185.
    tap(75, 185);
    EXPECT_EQ(s->taps[2], 1);
    tap(75, 85); // the button
    EXPECT_EQ(s->buttonReleases, 1);

    drag(75, 85, 75, 55, 300, 200); // a drag that starts on the button scrolls and does not fire it
    run(1000);
    EXPECT_EQ(s->buttonReleases, 1);
    EXPECT_NEAR(s->view->scrollPosition().y, 30, 1);

    drag(75, 185, 75, 125, 300, 200); // one that starts on a tab scrolls and taps nothing
    run(1000);
    EXPECT_EQ(std::accumulate(s->taps.begin(), s->taps.end(), 0), 1);
    EXPECT_NEAR(s->view->scrollPosition().y, 90, 1);
    EXPECT_EQ(s->view->scrollPosition().x, 0);

    // After scrolling, a tap lands on what is under the finger now: content y 185-60+90 = 215 -> tab 4.
    tap(75, 185);
    EXPECT_EQ(s->taps[4], 1);
}

TEST_F(WidgetTest, ScrollViewMomentumAndSpringBack) {
    auto s = tabStrip(engine_);
    drag(75, 240, 75, 180, 60); // a quick flick upwards
    const float atRelease = s->view->scrollPosition().y;
    run(100);
    EXPECT_GT(s->view->scrollPosition().y, atRelease + 5); // carries on by itself
    run(3000);
    EXPECT_FALSE(s->view->isScrolling());
    EXPECT_LE(s->view->scrollPosition().y, 420 - 200 + 0.01f); // never past the end

    s->view->scrollTo(0, 0);
    drag(75, 100, 75, 200, 500); // pulled down past the top
    EXPECT_LT(s->view->scrollPosition().y, 0);
    run(1000);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 0);
}

TEST_F(WidgetTest, TheWheelScrollsWhatIsUnderThePointerAndStopsAtTheEnds) {
    auto s = tabStrip(engine_);
    engine_.injectWheel(75, 160, 0, -1); // one notch towards the player: down the list
    run(300);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 40);
    engine_.injectWheel(75, 160, 0, -2);
    engine_.injectWheel(75, 160, 0, -2); // before the last notch has settled: they add up
    run(300);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 200);
    engine_.injectWheel(75, 160, 0, -10);
    run(300);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 220); // the end of the list
    engine_.injectWheel(300, 160, 0, 10);              // not over the strip: nothing moves
    run(300);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 220);
    engine_.injectWheel(75, 160, 0, 1.5f); // a touchpad's part of a notch
    run(300);
    EXPECT_FLOAT_EQ(s->view->scrollPosition().y, 160);

    // A strip that scrolls only sideways takes the ordinary wheel sideways.
    eng::ScrollViewOptions o;
    o.left = 200;
    o.top = 0;
    o.width = 200;
    o.height = 60;
    o.scrollWidth = 600;
    o.verticalScrollDisabled = true;
    auto row = eng::ScrollView::create(engine_, o, &engine_.sceneLayer());
    engine_.injectWheel(300, 30, 0, -1);
    run(300);
    EXPECT_FLOAT_EQ(row->scrollPosition().x, 40);

    // Pages turn one a notch.
    auto book = bookOf(engine_, 3);
    engine_.injectWheel(240, 175, 0, -1);
    run(1000);
    EXPECT_EQ(book->currentPage(), 2);
    engine_.injectWheel(240, 175, 0, 0.5f);
    engine_.injectWheel(240, 175, 0, 0.5f);
    run(1000);
    EXPECT_EQ(book->currentPage(), 1);
}

TEST_F(WidgetTest, AlertButtonsInOrderChoiceAndDismissal) {
    int beneath = 0;
    auto under = eng::newRect(&engine_.sceneLayer(), 240, 160, 480, 320);
    under->addTouchListener([&](eng::TouchEvent&) {
        ++beneath;
        return true;
    });
    bool sceneSawBack = false;
    engine_.addKeyListener([&](eng::KeyEvent& k) {
        if (k.phase == eng::KeyPhase::Down) sceneSawBack = true;
        return true;
    });

    std::vector<int> got;
    auto a = eng::Alert::show(engine_, "", "Do you love it?", {"loveit", "dontknow", "no"},
                              [&](const eng::AlertEvent& e) { got.push_back(e.index); });
    ASSERT_EQ(a->buttonCount(), 3);
    EXPECT_EQ(a->buttonLabel(1), "loveit");
    EXPECT_EQ(a->buttonLabel(3), "no");
    // Buttons come in order down the panel.
    EXPECT_LT(a->buttonBounds(1).y, a->buttonBounds(2).y);
    EXPECT_LT(a->buttonBounds(2).y, a->buttonBounds(3).y);

    tap(5, 5); // the veil takes it
    EXPECT_EQ(beneath, 0);
    const eng::Rect2 b2 = a->buttonBounds(2);
    tap(b2.x + b2.w / 2, b2.y + b2.h / 2);
    EXPECT_EQ(got, std::vector<int>{2});
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(engine_.alertLayer().numChildren(), 0);

    auto b = eng::Alert::show(engine_, "Exit?", "Are you sure to quit Grubbly?", {"YES", "NO"},
                              [&](const eng::AlertEvent& e) { got.push_back(e.index); });
    EXPECT_LT(b->buttonBounds(1).x, b->buttonBounds(2).x); // side by side, first on the left
    engine_.injectKey("back", eng::KeyPhase::Down);
    engine_.injectKey("back", eng::KeyPhase::Up);
    engine_.step(kFrame);
    EXPECT_EQ(got, (std::vector<int>{2, 0}));
    EXPECT_FALSE(sceneSawBack);
    EXPECT_FALSE(engine_.quitRequested());
    // Gone: the next back key is the scene's again.
    engine_.injectKey("back", eng::KeyPhase::Down);
    EXPECT_TRUE(sceneSawBack);
}

TEST_F(WidgetTest, ButtonPressReleaseDragOffAndDisabled) {
    int presses = 0, releases = 0;
    eng::ButtonOptions o;
    o.defaultFile = "media/game/ui/pause_button.png";
    o.overFile = "media/game/ui/pause_button.png";
    o.width = 107;
    o.height = 44;
    o.label = "resume";
    o.labelColorDefault = eng::Color::rgb(255, 255, 255);
    o.labelColorOver = eng::Color::rgb(0, 0, 0);
    o.onPress = [&](eng::Button&) { ++presses; };
    o.onRelease = [&](eng::Button&) { ++releases; };
    auto b = eng::Button::create(engine_, o, &engine_.sceneLayer());
    b->x = 305;
    b->y = 160;

    engine_.injectTouch(TouchPhase::Began, 305, 160);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->labelText()->color.r, 0); // black while pressed
    EXPECT_TRUE(b->overImage()->isVisible);
    EXPECT_FALSE(b->defaultImage()->isVisible);
    engine_.injectTouch(TouchPhase::Ended, 305, 160);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(b->labelText()->color.r, 255);

    // Slid off before lifting: no release.
    engine_.injectTouch(TouchPhase::Began, 305, 160);
    engine_.injectTouch(TouchPhase::Moved, 420, 300);
    EXPECT_FALSE(b->isPressed());
    engine_.injectTouch(TouchPhase::Ended, 420, 300);
    EXPECT_EQ(releases, 1);

    b->setEnabled(false);
    EXPECT_LT(b->alpha, 1);
    tap(305, 160);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 1);
}

// A picture added beside a button (an icon) takes a touch but never fires it; a press keeps the
// alpha the button was given (a dimmed button stays dimmed); the label is found by name.
TEST_F(WidgetTest, AButtonFiresOnlyOverItsOwnBoxAndKeepsItsAlpha) {
    int releases = 0;
    eng::ButtonOptions o;
    o.defaultFile = "media/store/ui/coinsbutton.png";
    o.width = 73;
    o.height = 25;
    o.label = "BUY";
    o.onRelease = [&](eng::Button&) { ++releases; };
    auto b = eng::Button::create(engine_, o, &engine_.sceneLayer());
    b->x = 240;
    b->y = 160;
    auto icon = eng::newImage(b.get(), "media/store/ui/coins.png", 38, 26);
    icon->x = -58; // outside the button's own 73 x 25
    eng::DisplayObject* label = nullptr;
    for (const auto& c : b->children())
        if (c->name == "label") label = c.get();
    EXPECT_EQ(label, b->labelText());

    tap(240 - 58, 160);
    EXPECT_EQ(releases, 0);
    b->alpha = 0.4f;
    tap(240, 160);
    EXPECT_EQ(releases, 1);
    EXPECT_FLOAT_EQ(b->alpha, 0.4f);
}

TEST_F(WidgetTest, TextBoxFocusTypingEditingAndLosingFocus) {
    eng::TextBoxOptions o;
    o.width = 200;
    o.height = 90;
    o.text = "Hi";
    auto box = eng::TextBox::create(engine_, o, &engine_.sceneLayer());
    box->x = 100;
    box->y = 100;
    engine_.injectTextInput("lost"); // nobody has the keyboard yet
    EXPECT_EQ(box->text(), "Hi");

    tap(150, 140);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_TRUE(engine_.textInputActive());
    engine_.injectTextInput(" caf\xC3\xA9");
    EXPECT_EQ(box->text(), "Hi caf\xC3\xA9");
    auto key = [&](const char* name) {
        engine_.injectKey(name, eng::KeyPhase::Down);
        engine_.injectKey(name, eng::KeyPhase::Up);
    };
    key("backspace"); // one character, both bytes
    EXPECT_EQ(box->text(), "Hi caf");
    key("home");
    engine_.injectTextInput("Oh, ");
    key("end");
    key("enter");
    engine_.injectTextInput("\xE3\x81\x82");
    EXPECT_EQ(box->text(), "Oh, Hi caf\n\xE3\x81\x82");
    EXPECT_EQ(box->lines(), (std::vector<std::string>{"Oh, Hi caf", "\xE3\x81\x82"}));
    key("left");
    key("delete");
    EXPECT_EQ(box->text(), "Oh, Hi caf\n");
    engine_.injectTextInput("bad\x01\xFF");
    EXPECT_EQ(box->text(), "Oh, Hi caf\nbad"); // control bytes and broken UTF-8 stay out

    tap(400, 300); // elsewhere
    EXPECT_FALSE(box->hasFocus());
    EXPECT_FALSE(engine_.textInputActive());
    engine_.injectTextInput("x");
    EXPECT_EQ(box->text(), "Oh, Hi caf\nbad");

    box->setText("a long message that certainly needs more than one line in a box this narrow");
    EXPECT_GT(box->lines().size(), 1u);
    for (const auto& l : box->lines())
        EXPECT_LE(eng::Text(l, "system", 14).width(), 200);
}
