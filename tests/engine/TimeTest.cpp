/*
 * Drives timers, transitions, easing curves and the registry on a hand-advanced clock and checks
 * firing order, leftover time and end values. Advancing the clock does nothing by itself: the
 * services act on the new time in their update(), so a test advances first and updates second. The
 * fixture's run() does both frame by frame. Tests about one long step, or about the exact update
 * that fires something, call advance() and update() themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/time/Registry.hpp"
#include "engine/time/Timers.hpp"
#include "engine/time/Transitions.hpp"

using namespace eng;

namespace {
// Both services are built from clock, so it has to stay declared before them: members are
// constructed in declaration order and destroyed in reverse.
struct Time : ::testing::Test {
    Clock clock;
    TimerService timers{clock};
    TransitionService transitions{clock};
    // The last frame is cut short so that exactly ms passes: run(1000) makes 62 frames of 16 and
    // one of 8. Passing a frame as long as ms gives a single step.
    void run(double ms, double frame = 16) {
        for (double t = 0; t < ms; t += frame) {
            clock.advance(std::min(frame, ms - t));
            timers.update();
            transitions.update();
        }
    }
};
} // namespace

TEST_F(Time, TimersFireInDueOrderThenCreationOrderEvenInOneLongStep) {
    std::vector<std::string> fired;
    // The label is captured by value because the returned action outlives this call. The count
    // starts at 1, so the first firing of "a" is noted as "a1".
    auto note = [&](std::string s) {
        return [&fired, s](const TimerEvent& e) { fired.push_back(s + std::to_string(e.count)); };
    };
    timers.performWithDelay(250, note("b"));
    timers.performWithDelay(100, note("a"), 3);
    timers.performWithDelay(250, note("c"));
    // One step covers everything: a is due at 100, 200 and 300, b and c at 250. Sorting by due
    // time puts b1 and c1 between a2 and a3, and creation order puts b before c.
    clock.advance(1000);
    timers.update();
    EXPECT_EQ(fired, (std::vector<std::string>{"a1", "a2", "b1", "c1", "a3"}));
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(Time, RepetitionsAndCancelFromInside) {
    int forever = 0, selfStopping = 0;
    // A repetition count of 0 means no end. Over 1000 ms this fires at 100, 200 and so on up to
    // 1000 itself, ten times.
    timers.performWithDelay(
        100, [&](const TimerEvent&) { ++forever; }, 0);
    timers.performWithDelay(
        100,
        [&](const TimerEvent& e) {
            ++selfStopping;
            if (e.count == 2) e.source->cancel();
        },
        0);
    auto once = timers.performWithDelay(100, [](const TimerEvent&) {});
    run(1000);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(selfStopping, 2); // stops at once, even with more firings due in the same step
    EXPECT_TRUE(once->isDone());
    EXPECT_FALSE(once->isCancelled());

    // Cancelled within a single long step: nothing more fires.
    int n = 0;
    timers.performWithDelay(
        10,
        [&](const TimerEvent& e) {
            if (++n == 3) e.source->cancel();
        },
        0);
    // At a 10 ms period, 50 firings fall due in this one update, yet the cancel in the third must
    // stop the other 47.
    clock.advance(500);
    timers.update();
    EXPECT_EQ(n, 3);
}

TEST_F(Time, PausedTimerResumesWithExactlyWhatWasLeft) {
    int fired = 0;
    auto t = timers.performWithDelay(
        1000, [&](const TimerEvent&) { ++fired; }, 2);
    run(400);
    t->pause();
    EXPECT_DOUBLE_EQ(t->remaining(), 600);
    // Longer than the whole delay, so a timer that still counted while paused would have fired
    // here.
    run(5000);
    EXPECT_EQ(fired, 0);
    EXPECT_DOUBLE_EQ(t->remaining(), 600);
    t->resume();
    // One step to 1 ms short of the 600 left, then a step of 1, pins the firing to the exact
    // millisecond.
    run(599, 599);
    EXPECT_EQ(fired, 0);
    run(1, 1);
    EXPECT_EQ(fired, 1);
    // The next repetition keeps the full period from the resumed firing.
    run(999, 999);
    EXPECT_EQ(fired, 1);
    run(1, 1);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(t->isDone());
}

TEST_F(Time, TimerMadeInsideAnActionWaitsItsDelay) {
    std::vector<double> at;
    // Both inner timers are made at 100. The zero-delay one is already due then but must wait for
    // the next update, at 110; the other is due at 100 + 50 = 150.
    timers.performWithDelay(100, [&](const TimerEvent&) {
        timers.performWithDelay(0, [&](const TimerEvent&) { at.push_back(clock.now()); });
        timers.performWithDelay(50, [&](const TimerEvent&) { at.push_back(clock.now()); });
    });
    clock.advance(100);
    timers.update();
    EXPECT_TRUE(at.empty());
    clock.advance(10);
    timers.update();
    ASSERT_EQ(at.size(), 1u);
    clock.advance(40);
    timers.update();
    EXPECT_EQ(at, (std::vector<double>{110, 150}));

    // A zero-delay repeating timer fires once per update rather than spinning.
    int spins = 0;
    timers.performWithDelay(
        0, [&](const TimerEvent&) { ++spins; }, 0);
    // The clock stands still between these two updates, so the count follows the updates and not
    // elapsed time.
    timers.update();
    timers.update();
    EXPECT_EQ(spins, 2);
}

TEST_F(Time, AThrowingActionIsLoggedAndTheRestStillRun) {
    std::vector<std::string> logged;
    auto old = setLogSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    bool ran = false;
    timers.performWithDelay(10, [](const TimerEvent&) { throw std::runtime_error("boom"); });
    timers.performWithDelay(10, [&](const TimerEvent&) { ran = true; });
    run(10);
    // The sink refers to the local vector, so the old one must be back before the test ends. It
    // goes back ahead of the ASSERT, which may leave the function early.
    setLogSink(old);
    EXPECT_TRUE(ran);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
}

TEST(Easing, EndsAndShapes) {
    // Walks the enum by number, so it relies on OutBack being the last value; an easing added
    // after it would go untested.
    for (int i = 0; i <= static_cast<int>(Easing::OutBack); ++i) {
        const auto e = static_cast<Easing>(i);
        EXPECT_NEAR(ease(e, 0), 0, 1e-3) << i;
        EXPECT_NEAR(ease(e, 1), 1, 1e-3) << i;
    }
    // By hand: 0.5 squared is 0.25, its mirror 1 - 0.25 is 0.75, and the first half of InOut is 2
    // * 0.25 squared = 0.125.
    EXPECT_FLOAT_EQ(ease(Easing::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ease(Easing::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ease(Easing::InOutQuad, 0.25f), 0.125f);
    EXPECT_LT(ease(Easing::InExpo, 0.5f), 0.05f);
    EXPECT_GT(ease(Easing::OutExpo, 0.5f), 0.95f);
    EXPECT_GT(ease(Easing::OutBack, 0.7f), 1.0f); // overshoots
}

TEST_F(Time, TransitionRunsAndCompletesWithFinalValuesSet) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    float xAtCompletion = -1;
    int completions = 0;
    TransitionSpec s;
    s.time = 1000;
    s.onComplete = [&] {
        ++completions;
        xAtCompletion = r->x;
    };
    transitions.to(r, {{Prop::X, 100}, {Prop::Alpha, 0}, {Prop::Width, 30}}, s);
    run(500, 500);
    EXPECT_FLOAT_EQ(r->x, 50);
    EXPECT_FLOAT_EQ(r->alpha, 0.5f);
    EXPECT_FLOAT_EQ(r->w, 20);
    // Oversteps the end by 100 ms: the values must stop at their targets, and be set before
    // onComplete reads x.
    run(600, 600);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(xAtCompletion, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transitions.activeCount(), 0u);
}

TEST_F(Time, TransitionReadsStartValuesWhenItStarts) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    TransitionSpec s;
    s.time = 100;
    s.delay = 200;
    transitions.to(r, {{Prop::X, 100}}, s);
    TransitionSpec d;
    d.time = 100;
    d.delay = 200;
    d.delta = true;
    transitions.to(r, {{Prop::Y, 10}}, d);
    run(100, 100);
    EXPECT_FLOAT_EQ(r->x, 0); // still waiting
    // Moved during the delay, so the start values are 60 and 5. The plain transition then runs
    // from 60 to 100, and the delta one from 5 to 5 + 10.
    r->x = 60;
    r->y = 5;
    run(150, 150); // started at 200, now 50 in
    EXPECT_FLOAT_EQ(r->x, 80);
    EXPECT_FLOAT_EQ(r->y, 10);
    run(100, 100);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(r->y, 15);

    // from(): starts at the given values and ends where the object was.
    auto f = newRect(nullptr, 40, 0, 10, 10);
    TransitionSpec fs;
    fs.time = 100;
    transitions.from(f, {{Prop::X, 0}}, fs);
    run(50, 50);
    EXPECT_FLOAT_EQ(f->x, 20);
    run(50, 50);
    EXPECT_FLOAT_EQ(f->x, 40);
}

TEST_F(Time, CancelPauseAndRemovedTargets) {
    auto a = newRect(nullptr, 0, 0, 10, 10);
    auto b = newRect(nullptr, 0, 0, 10, 10);
    auto c = newRect(nullptr, 0, 0, 10, 10);
    int completed = 0, cancelled = 0;
    TransitionSpec s;
    s.time = 100;
    s.onComplete = [&] { ++completed; };
    s.onCancel = [&] { ++cancelled; };
    auto ta = transitions.to(a, {{Prop::X, 100}}, s);
    auto tb = transitions.to(b, {{Prop::X, 100}}, s);
    auto tc = transitions.to(c, {{Prop::X, 100}}, s);
    run(50, 50);
    ta->cancel();
    // The second cancel must do nothing: onCancel is expected to have run once.
    ta->cancel();
    tb->pause();
    c->removeSelf();
    run(100, 100);
    EXPECT_FLOAT_EQ(a->x, 50); // cancel leaves things where they are
    EXPECT_FLOAT_EQ(b->x, 50);
    EXPECT_FLOAT_EQ(c->x, 50); // a removed target stops quietly
    EXPECT_FALSE(tc->isActive());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(completed, 0);
    tb->resume();
    // b had 50 of its 100 ms left when paused, so 25 more bring it to 75.
    run(25, 25);
    EXPECT_FLOAT_EQ(b->x, 75);
    run(25, 25);
    EXPECT_EQ(completed, 1);

    // A target that is freed outright, and a value transition whose owner goes.
    auto gone = newRect(nullptr, 0, 0, 1, 1);
    transitions.to(gone, {{Prop::X, 1}}, s);
    gone.reset();
    auto owner = std::make_shared<int>(0);
    float seen = -1;
    // The setter is tied to owner: at half time it gets 5, and once owner is gone it is not called
    // again and onComplete does not run.
    transitions.value([&](float v) { seen = v; }, 0, 10, s, owner);
    run(50, 50);
    EXPECT_FLOAT_EQ(seen, 5);
    owner.reset();
    run(100, 100);
    EXPECT_FLOAT_EQ(seen, 5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transitions.activeCount(), 0u);
}

TEST_F(Time, RegistryResumesOnlyWhatItPaused) {
    Registry reg(timers, transitions);
    int a = 0, b = 0, outside = 0;
    auto ta = reg.timer(
        100, [&](const TimerEvent&) { ++a; }, 0);
    auto tb = reg.timer(
        100, [&](const TimerEvent&) { ++b; }, 0);
    timers.performWithDelay(
        100, [&](const TimerEvent&) { ++outside; }, 0);
    auto r = newRect(nullptr, 0, 0, 1, 1);
    TransitionSpec s;
    s.time = 1000;
    reg.transition(r, {{Prop::X, 100}}, s);
    tb->pause(); // the owner's own pause
    run(50, 50);
    reg.pauseAllTimers();
    reg.pauseAllTransitions();
    // The outside timer is already 50 ms in, so the clock goes from 50 to 1050 and passes its
    // firings at 100 to 1000, ten in all.
    run(1000, 100);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(outside, 10); // untracked timers keep going
    EXPECT_FLOAT_EQ(r->x, 5);
    reg.resumeAllTimers();
    reg.resumeAllTransitions();
    EXPECT_FALSE(ta->isPaused());
    EXPECT_TRUE(tb->isPaused());
    // ta was frozen with 50 ms left, so it fires exactly now, while x moves on from 5 to 10.
    run(50, 50);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(r->x, 10);

    reg.cancelAllTimers();
    reg.cancelAllTransitions();
    EXPECT_TRUE(ta->isCancelled());
    EXPECT_TRUE(tb->isCancelled());
    EXPECT_EQ(transitions.activeCount(), 0u);

    // forget() lets go without stopping anything.
    auto kept = reg.timer(100, [&](const TimerEvent&) { ++a; });
    reg.forget();
    // Nothing is tracked any more, so kept survives and lifts a from 1 to 2; ta was cancelled
    // above and adds nothing.
    reg.cancelAllTimers();
    run(100, 100);
    EXPECT_EQ(a, 2);
    EXPECT_TRUE(kept->isDone());
}
