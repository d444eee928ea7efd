// How long a window may sleep: not at all while anything moves, else until the next timer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.hpp"

using namespace eng;

TEST(Idle, AnEngineSleepsUntilItsNextTimerAndNotWhileAnythingMoves) {
    LaunchOptions o;
    o.headless = true;
    Engine engine(o);
    EXPECT_TRUE(std::isinf(engine.idleMs()));

    auto t = engine.timers().performWithDelay(700, [](const TimerEvent&) {});
    engine.step(200);
    EXPECT_DOUBLE_EQ(engine.idleMs(), 500);
    t->pause(); // a paused day's timers wait for its resume, not for the clock
    EXPECT_TRUE(std::isinf(engine.idleMs()));
    t->resume();

    auto box = newRect(&engine.stage(), 10, 10, 5, 5);
    auto move = engine.transitions().to(box, {{Prop::X, 100}}, {300, 1000}); // delayed: still counts
    EXPECT_EQ(engine.idleMs(), 0);
    move->pause();
    EXPECT_DOUBLE_EQ(engine.idleMs(), 500);
    move->cancel();

    int woken = 0;
    engine.setWakeHook([&] { ++woken; });
    engine.post([] {});
    EXPECT_EQ(woken, 1); // work posted from another thread wakes a sleeping window
    EXPECT_EQ(engine.idleMs(), 0);
    engine.step(0);
    EXPECT_DOUBLE_EQ(engine.idleMs(), 500);
    engine.setWakeHook(nullptr);

    // Pumps without timers of their own are looked at ten times a second.
    const int pump = engine.addFrameListener([](double) {});
    EXPECT_DOUBLE_EQ(engine.idleMs(), 100);
    engine.removeListener(pump);

    // A scene effect runs on the clock too.
    struct Plain : Scene {};
    engine.scenes().registerScene("a", [] { return std::make_unique<Plain>(); });
    engine.scenes().registerScene("b", [] { return std::make_unique<Plain>(); });
    engine.scenes().gotoScene("a");
    engine.scenes().gotoScene("b", {"fade", 1000});
    EXPECT_EQ(engine.idleMs(), 0);
    engine.step(1000); // the effect is over and the timer has fired: nothing is pending
    EXPECT_FALSE(engine.scenes().isTransitioning());
    EXPECT_TRUE(std::isinf(engine.idleMs()));
}
