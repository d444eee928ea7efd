#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.hpp"

using namespace eng;

namespace {
LaunchOptions quiet() {
    LaunchOptions o;
    o.seed = 1;
    o.headless = true;
    return o;
}

struct Input : ::testing::Test {
    Engine engine{quiet()};
    std::vector<std::string> calls;
    Group& root() { return engine.sceneLayer(); }
    // A rect whose listener records its name and answers `consume`.
    std::shared_ptr<Rect> box(Group& parent, const std::string& name, float x, float y, float w, float h,
                              bool consume) {
        auto r = newRect(&parent, x, y, w, h);
        r->name = name;
        r->addTouchListener([this, name, consume](TouchEvent& e) {
            calls.push_back(name + ":" + e.phaseName());
            return consume;
        });
        return r;
    }
    void tap(float x, float y) {
        engine.injectTouch(TouchPhase::Began, x, y);
        engine.injectTouch(TouchPhase::Ended, x, y);
    }
};
} // namespace

TEST_F(Input, FrontToBackUntilConsumedChildrenBeforeGroups) {
    auto g = newGroup(&root());
    g->addTouchListener([this, gp = g.get()](TouchEvent& e) {
        calls.push_back(std::string("group:") + e.phaseName());
        EXPECT_EQ(e.target, gp);
        return false;
    });
    box(*g, "back", 100, 100, 50, 50, false);
    auto front = box(*g, "front", 110, 100, 50, 50, false);
    box(root(), "elsewhere", 400, 300, 10, 10, true);

    engine.injectTouch(TouchPhase::Began, 120, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"front:began", "back:began", "group:began"}));

    calls.clear();
    front->removeListener(0); // unknown ids are harmless
    auto consumer = box(*g, "top", 120, 100, 10, 10, true);
    engine.injectTouch(TouchPhase::Began, 120, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began"}));

    // Invisible or transparent objects are skipped unless marked hit-testable.
    calls.clear();
    consumer->isVisible = false;
    front->alpha = 0;
    engine.injectTouch(TouchPhase::Began, 120, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"back:began", "group:began"}));
    calls.clear();
    consumer->isHitTestable = true;
    engine.injectTouch(TouchPhase::Began, 120, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began"}));
    calls.clear();
    g->isVisible = false; // a hidden group hides its whole subtree
    engine.injectTouch(TouchPhase::Began, 120, 100);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Input, HitTestingThroughTurnedAndScaledGroups) {
    auto g = newGroup(&root());
    g->x = 240;
    g->y = 160;
    g->rotation = 90;
    g->xScale = g->yScale = 2;
    box(*g, "bar", 20, 0, 20, 4, true); // 40 tall and 8 wide after the group, centred at (240, 200)
    engine.injectTouch(TouchPhase::Began, 243, 215);
    engine.injectTouch(TouchPhase::Began, 250, 200);
    EXPECT_EQ(calls, (std::vector<std::string>{"bar:began"}));
}

TEST_F(Input, FocusKeepsTheTouchAndClearsWhenItEnds) {
    auto knob = newRect(&root(), 100, 100, 20, 20);
    knob->addTouchListener([this, k = knob.get()](TouchEvent& e) {
        calls.push_back(std::string("knob:") + e.phaseName() + "@" + std::to_string(int(e.x)) + "," +
                        std::to_string(int(e.xStart)));
        if (e.phase == TouchPhase::Began) engine.setFocus(k);
        return true;
    });
    box(root(), "other", 300, 100, 50, 50, true);
    engine.injectTouch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(engine.focus(), knob.get());
    engine.injectTouch(TouchPhase::Moved, 300, 100); // over "other", still the knob's
    engine.injectTouch(TouchPhase::Ended, 300, 100);
    EXPECT_EQ(engine.focus(), nullptr);
    engine.injectTouch(TouchPhase::Began, 300, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"knob:began@100,100", "knob:moved@300,100",
                                               "knob:ended@300,100", "other:began"}));

    // A focused object removed mid-touch gets nothing more, and the touch falls back to hit testing.
    calls.clear();
    engine.injectTouch(TouchPhase::Began, 100, 100);
    knob->removeSelf();
    engine.injectTouch(TouchPhase::Moved, 300, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"knob:began@100,100", "other:moved"}));
    EXPECT_EQ(engine.focus(), nullptr);
}

TEST_F(Input, RemovingObjectsDuringDispatchIsSafe) {
    auto back = box(root(), "back", 100, 100, 50, 50, false);
    auto front = newRect(&root(), 100, 100, 50, 50);
    std::weak_ptr<Rect> weakFront = front;
    front->addTouchListener([&, f = front.get()](TouchEvent&) {
        calls.push_back("front");
        back->removeSelf(); // the next in line
        f->removeSelf();    // and itself, from its own listener
        return false;
    });
    front->addTouchListener([&](TouchEvent&) {
        calls.push_back("front-second");
        return false;
    });
    front.reset();
    engine.injectTouch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"front"}));
    EXPECT_TRUE(weakFront.expired()); // nothing kept it alive afterwards
    EXPECT_EQ(root().numChildren(), 0);
}

TEST_F(Input, TapsNeedATouchThatStaysPut) {
    auto b = newRect(&root(), 100, 100, 60, 60);
    std::vector<int> taps;
    b->addTapListener([&](TapEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });
    tap(100, 100);
    engine.step(1000);
    engine.injectTouch(TouchPhase::Began, 100, 100);
    engine.injectTouch(TouchPhase::Moved, 120, 100);
    engine.injectTouch(TouchPhase::Ended, 109, 100); // wandered, but ended close: still a tap
    engine.step(1000);
    engine.injectTouch(TouchPhase::Began, 90, 100);
    engine.injectTouch(TouchPhase::Ended, 120, 100); // moved too far
    engine.injectTouch(TouchPhase::Began, 100, 100);
    engine.injectTouch(TouchPhase::Cancelled, 100, 100);
    engine.injectTouch(TouchPhase::Ended, 100, 100); // an end with no beginning
    engine.step(1000);
    tap(100, 100);
    engine.step(100);
    tap(102, 101);
    EXPECT_EQ(taps, (std::vector<int>{1, 1, 1, 2}));
}

// A dialog button that closes its dialog on release must not pass the same tap on to what lay
// beneath it (a reward picture, say); a touch whose handler stays gives its tap as usual.
TEST_F(Input, ATapDoesNotFallThroughAButtonThatClosedItsDialog) {
    int below = 0;
    auto under = newRect(&root(), 100, 100, 200, 200);
    under->addTapListener([&](TapEvent&) {
        ++below;
        return true;
    });
    auto dialog = newGroup(&root());
    auto button = newRect(dialog.get(), 100, 100, 60, 30);
    button->addTouchListener([&, d = std::weak_ptr<Group>(dialog)](TouchEvent& e) {
        if (e.phase == TouchPhase::Began) engine.setFocus(e.target, e.id);
        if (e.phase == TouchPhase::Ended)
            if (auto g = d.lock()) g->removeSelf();
        return true;
    });
    tap(100, 100);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(dialog->removed());
    tap(100, 100); // the dialog is gone: now the tap is the picture's
    EXPECT_EQ(below, 1);
}

TEST_F(Input, KeysNewestFirstAndAnUnhandledBackKeyQuits) {
    std::vector<std::string> seen;
    const int older = engine.addKeyListener([&](KeyEvent& e) {
        seen.push_back("older:" + e.keyName);
        return e.keyName == "back";
    });
    const int newer = engine.addKeyListener([&](KeyEvent& e) {
        seen.push_back("newer:" + e.keyName);
        return false;
    });
    engine.injectKey("back", KeyPhase::Down);
    EXPECT_EQ(seen, (std::vector<std::string>{"newer:back", "older:back"}));
    EXPECT_FALSE(engine.quitRequested());
    engine.removeListener(older);
    engine.injectKey("back", KeyPhase::Up); // only the key-down quits
    EXPECT_FALSE(engine.quitRequested());
    engine.injectKey("back", KeyPhase::Down);
    EXPECT_TRUE(engine.quitRequested());
    engine.removeListener(newer);
}

TEST_F(Input, SystemFrameTextAndPostedWork) {
    std::vector<std::string> seen;
    int sys = engine.addSystemListener(
        [&](const SystemEvent& e) { seen.push_back("sys" + std::to_string(int(e.type))); });
    engine.addFrameListener([&](double now) { seen.push_back("frame" + std::to_string(int(now))); });
    engine.addTextListener([&](const std::string& t) {
        seen.push_back("text:" + t);
        return true;
    });
    engine.injectSystem(SystemEventType::Resume);
    engine.removeListener(sys);
    engine.injectSystem(SystemEventType::Suspend);
    engine.injectTextInput("\xe3\x81\x82");
    std::thread worker([&] { engine.post([&] { seen.push_back("posted"); }); });
    worker.join();
    engine.step(16);
    EXPECT_EQ(seen, (std::vector<std::string>{"sys2", "text:\xe3\x81\x82", "posted", "frame16"}));
}

TEST(Screen, LetterboxAndPixelMapping) {
    Engine e(quiet());
    e.configureScreen(480, 320, 1136, 640); // wider than 3:2
    EXPECT_FLOAT_EQ(e.pixelScale(), 2);
    EXPECT_FLOAT_EQ(e.actualContentWidth(), 568);
    EXPECT_FLOAT_EQ(e.actualContentHeight(), 320);
    EXPECT_FLOAT_EQ(e.screenOriginX(), -44);
    const Vec2 p = e.pixelToContent(0, 640);
    EXPECT_FLOAT_EQ(p.x, -44);
    EXPECT_FLOAT_EQ(p.y, 320);
    e.configureScreen(480, 320, 0, 0); // ignored
    EXPECT_FLOAT_EQ(e.pixelScale(), 2);
}

// A window of any shape shows the device screen the scenes laid out for; only the scale, the
// bars and the mapping of window pixels change, as often as the window does.
TEST(Screen, AViewportOfAnyShapeLeavesTheLayoutAlone) {
    Engine e(quiet());
    e.configureScreen(480, 320, 1136, 640);
    EXPECT_FALSE(e.letterboxed());
    struct Case {
        int w, h;
        float scale, viewX, viewY;
    } cases[] = {
        {1920, 600, 600 / 320.0f, -44 - (1920 / (600 / 320.0f) - 568) / 2, 0}, // wide: bars left and right
        {800, 800, 800 / 568.0f, -44, -(800 / (800 / 568.0f) - 320) / 2},      // square: bars above and below
        {2272, 1280, 4, -44, 0}, // the same shape, twice as dense
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(e.setViewport(c.w, c.h));
        EXPECT_FALSE(e.setViewport(c.w, c.h)); // no change, nothing to do
        EXPECT_FLOAT_EQ(e.actualContentWidth(), 568);
        EXPECT_FLOAT_EQ(e.actualContentHeight(), 320);
        EXPECT_FLOAT_EQ(e.screenOriginX(), -44);
        EXPECT_FLOAT_EQ(e.pixelScale(), c.scale);
        EXPECT_NEAR(e.viewportArea().x, c.viewX, 1e-3);
        EXPECT_NEAR(e.viewportArea().y, c.viewY, 1e-3);
        EXPECT_EQ(e.letterboxed(), c.w * 640 != c.h * 1136);
        // The window's centre is the visible area's centre.
        const Vec2 mid = e.pixelToContent(c.w / 2.0f, c.h / 2.0f);
        EXPECT_NEAR(mid.x, 240, 1e-3);
        EXPECT_NEAR(mid.y, 160, 1e-3);
    }
}

TEST_F(Input, NothingInTheBarsCanBeTouched) {
    engine.configureScreen(480, 320, 480, 320);
    engine.setViewport(960, 320);                   // 240 content points of bar on each side
    box(root(), "wide", 240, 160, 1200, 320, true); // reaches into the bars
    tap(-50, 160);
    tap(530, 160);
    EXPECT_TRUE(calls.empty());
    tap(10, 160);
    EXPECT_EQ(calls, (std::vector<std::string>{"wide:began", "wide:ended"}));
}
