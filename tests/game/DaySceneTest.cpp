#include <gtest/gtest.h>

#include "game/config/constants.hpp"
#include "game/datas/OrderGenerator.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly;
using testsupport::Game;
using testsupport::kFrame;
using testsupport::onDevice;

namespace {

bool promptUp(Game& h) {
    return h.day().tutorial.tutMask != nullptr;
}
int prompt(Game& h) {
    return promptUp(h) ? h.day().tutorial.shown : 0;
}

} // namespace

struct Screen {
    int w, h;
    const char* model;
    int containers;
};

class FirstDay : public ::testing::TestWithParam<Screen> {};

// On both screen shapes the prompts' sensors must lie on the desk pieces they point at, or the
// player's taps would not move the chain on.
TEST_P(FirstDay, TutorialChainServesAndPays) {
    const Screen screen = GetParam();
    Game h{onDevice(screen.w, screen.h, screen.model)};
    auto& g = h.startDay();
    EXPECT_EQ(static_cast<int>(g.iBurgerDesk->containers().size()), screen.containers);
    ASSERT_TRUE(h.inDay());
    EXPECT_EQ(g.iLevels->time, 23);

    // The first customer sits at 3 s in seat 1; prompt 1 follows 800 ms after it sat down.
    ASSERT_TRUE(h.runUntil([&] { return g.seats[0].taken(); }, 3200));
    auto first = g.seats[0].occupied.lock();
    ASSERT_TRUE(h.runUntil([&] { return first->sitDown; }, 1000));
    h.run(700);
    EXPECT_FALSE(promptUp(h));
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 200));
    EXPECT_EQ(prompt(h), 1);
    EXPECT_TRUE(g.isPaused);
    EXPECT_EQ(first->getRequestedBurgerImgName(), OrderGenerator::tutorialBurger().name());

    // Touching outside the sensor does nothing while a prompt is up.
    h.tap(h.container("patty").x, h.container("patty").y);
    EXPECT_EQ(prompt(h), 1);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 0);

    const eng::Vec2 btm = h.centreOf(*g.iBurgerDesk->btmBunBox), top = h.centreOf(*g.iBurgerDesk->topBunBox);
    h.tap(btm.x, btm.y);
    EXPECT_EQ(prompt(h), 2);
    h.tap(h.container("patty").x, h.container("patty").y);
    EXPECT_EQ(prompt(h), 3);
    h.tap(h.container("cheese").x, h.container("cheese").y);
    EXPECT_EQ(prompt(h), 4);
    h.tap(h.container("salad").x, h.container("salad").y);
    EXPECT_EQ(prompt(h), 5);
    h.tap(top.x, top.y);
    EXPECT_EQ(prompt(h), 6);
    const eng::Vec2 ketchup = h.centreOf(*g.iBurgerDesk->condiments().front());
    h.tap(ketchup.x, ketchup.y);
    EXPECT_EQ(prompt(h), 7);
    EXPECT_EQ(g.iBurgerDesk->getCurrentBurger(), OrderGenerator::tutorialBurger().name());
    EXPECT_TRUE(g.isPaused);

    // Drag the burger to the first seat: prompt 7 goes, the day resumes, the customer eats.
    const eng::Vec2 board = h.centreOf(*g.iBurgerDesk->prepBoard);
    h.drag(board.x, board.y, g.seats[0].x, 100);
    EXPECT_FALSE(promptUp(h));
    EXPECT_FALSE(g.isPaused);
    EXPECT_TRUE(first->isEating);
    EXPECT_TRUE(h.db().isTutorialRan(1));
    EXPECT_EQ(g.totalOrdered, 1);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 0);

    // Eating takes 3 s; 400 ms later prompt 8 asks for the soda.
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 4000));
    EXPECT_EQ(prompt(h), 8);
    EXPECT_EQ(first->getRequestedBurgerImgName(), "soda1");
    const eng::Vec2 soda = h.centreOf(*g.iBurgerDesk->sides().front());
    h.drag(soda.x, soda.y, g.seats[0].x, 100);
    EXPECT_TRUE(first->isEating);
    EXPECT_TRUE(h.db().isTutorialRan(8));
    EXPECT_EQ(g.totalOrdered, 1); // sides are not counted

    // Done eating, the customer leaves and pays 25 plus a tip of 3, stored at once.
    ASSERT_TRUE(h.runUntil([&] { return g.totalCustomer == 1; }, 4000));
    EXPECT_EQ(g.dailyEarning, 28);
    EXPECT_EQ(h.db().getTotalCash(), 4100 + 28); // after the first start's daily reward
    EXPECT_EQ(g.satisfactionScore, 3);
}

namespace {

eng::DisplayObject* promptPart(Game& h, const std::string& name) {
    auto& mask = *h.day().tutorial.tutMask;
    for (const auto& c : mask.children())
        if (c->name == name) return c.get();
    return nullptr;
}

bool inside(const eng::Rect2& inner, const eng::Rect2& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

} // namespace

// A new player taps anywhere, also on the wrong piece and on the edges of the right one: only the
// piece a prompt asks for, taken by the desk, moves the chain on. Each prompt's touch area lies on
// what it points at, its arrow ends at it and its box is whole on the screen, whatever its shape.
TEST_P(FirstDay, TheFirstBurgerHoweverTheyTap) {
    const Screen screen = GetParam();
    Game h{onDevice(screen.w, screen.h, screen.model)};
    auto& g = h.startDay();
    auto& desk = *g.iBurgerDesk;
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 6000));
    const eng::Engine& e = *h.engine;
    const eng::Rect2 visible{e.screenOriginX(), e.screenOriginY(), e.actualContentWidth(),
                             e.actualContentHeight()};
    for (int n = 1; n <= 6; ++n) {
        ASSERT_EQ(prompt(h), n);
        const auto targets = g.tutorialTargets(n);
        ASSERT_FALSE(targets.empty()) << n;
        const eng::Rect2 hole = promptPart(h, "sensor")->contentBounds();
        // The hole is where a touch reaches the piece asked for, and nothing else.
        EXPECT_TRUE(inside(hole, targets[0])) << n;
        EXPECT_GT(hole.w * hole.h, 400) << n;
        const eng::Rect2 arrow = promptPart(h, "promptArrow")->contentBounds();
        const eng::Rect2 near{hole.x - 30, hole.y - 30, hole.w + 60, hole.h + 60};
        EXPECT_GT(eng::intersect(arrow, near).w, 0) << n << ": the arrow points elsewhere";
        for (const auto& c : h.day().tutorial.tutMask->children())
            if (c->name == "promptBox") {
                EXPECT_TRUE(inside(c->contentBounds(), visible)) << n;
            }
        if (n == 1) {
            // The second arrow stands beside the order's number, never on it, all along its swing.
            ASSERT_EQ(targets.size(), 2u);
            for (int i = 0; i < 60; ++i) {
                EXPECT_EQ(eng::intersect(promptPart(h, "numberArrow")->contentBounds(), targets[1]).w, 0)
                    << "frame " << i;
                h.run(kFrame);
            }
        }

        // Taps all over the screen outside the hole (and "SKIP ALL"): nothing happens.
        const int before = desk.stack().size() + static_cast<int>(desk.burger.size());
        const eng::Rect2 skip = promptPart(h, "skipAll")->contentBounds();
        for (float y = visible.y + 6; y < visible.y + visible.h; y += 37)
            for (float x = visible.x + 6; x < visible.x + visible.w; x += 41)
                if (!hole.contains(x, y) && !skip.contains(x, y)) h.tap(x, y, kFrame, 0);
        h.run(kFrame);
        ASSERT_EQ(prompt(h), n) << "moved on without the piece";
        EXPECT_EQ(desk.stack().size() + static_cast<int>(desk.burger.size()), before);
        // A tap just inside the hole's corner takes the piece and moves on.
        h.tap(hole.x + 2, hole.y + 2);
        EXPECT_EQ(prompt(h), n + 1) << n;
        EXPECT_TRUE(g.isPaused);
    }
    EXPECT_EQ(desk.getCurrentBurger(), OrderGenerator::tutorialBurger().name());
    // The burger goes where the dragging arrow shows.
    // The box leaves the order's balloon in sight, for the burger and for the side.
    auto boxClearOf = [&](const eng::Rect2& balloon) {
        for (const auto& c : h.day().tutorial.tutMask->children())
            if (c->name == "promptBox") {
                const eng::Rect2 cut = eng::intersect(c->contentBounds(), balloon);
                return cut.w <= 0 || cut.h <= 0;
            }
        return false;
    };
    const auto seven = g.tutorialTargets(7);
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_TRUE(boxClearOf(seven[2])) << "7 covers the order";
    const eng::Vec2 from{seven[0].x + seven[0].w / 2, seven[0].y + seven[0].h / 2};
    const eng::Vec2 to{seven[1].x + seven[1].w / 2, seven[1].y + seven[1].h / 2};
    h.drag(from.x, from.y, to.x, to.y);
    EXPECT_FALSE(promptUp(h));
    EXPECT_TRUE(h.db().isTutorialRan(1));
    EXPECT_EQ(g.totalOrdered, 1);
    // The soda too.
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 4000));
    ASSERT_EQ(prompt(h), 8);
    const auto eight = g.tutorialTargets(8);
    ASSERT_EQ(eight.size(), 3u);
    EXPECT_TRUE(boxClearOf(eight[2])) << "8 covers the order";
    h.drag(eight[0].x + eight[0].w / 2, eight[0].y + eight[0].h / 2, eight[1].x + eight[1].w / 2,
           eight[1].y + eight[1].h / 2);
    EXPECT_TRUE(h.db().isTutorialRan(8));
    // The customer pays and goes; the store is pointed at where it is.
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 6000));
    ASSERT_EQ(prompt(h), 9);
    EXPECT_TRUE(inside(promptPart(h, "sensor")->contentBounds(), g.storeBtn->contentBounds()));
    h.tap(h.centreOf(*g.storeBtn));
    h.run(400);
    EXPECT_EQ(h.scene(), "enhance");
    EXPECT_TRUE(h.db().isTutorialRan(9));
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstDay,
                         ::testing::Values(Screen{480, 320, "iPhone4,1", 9}, Screen{960, 640, "iPhone", 9},
                                           Screen{568, 320, "Desktop", 12}, Screen{1136, 640, "Desktop", 12},
                                           Screen{1024, 768, "Desktop", 9}, Screen{1024, 768, "iPad", 9},
                                           // 20:9: the desk spreads over more than the content's width
                                           Screen{1600, 720, "Desktop", 12}));

namespace {

// Shield panels on the day's screen: four belong to one prompt.
int shieldPanels(Game& h) {
    int n = 0;
    std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
        if (o.removed()) return;
        if (o.name == "shield") ++n;
        if (auto* grp = dynamic_cast<const eng::Group*>(&o))
            for (const auto& c : grp->children())
                walk(*c);
    };
    walk(h.day().view());
    return n;
}

} // namespace

// A prompt that comes later (8 after a finished burger, 9 after a departure) waits on the day's
// clock: never under the pause menu, never beside another prompt, and while one is up the day
// stands still.
TEST(DayScene, DelayedPromptsWaitForThePauseAndForEachOther) {
    Game h{onDevice()};
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return promptUp(h); }, 6000));
    auto first = g.seats[0].occupied.lock();
    for (int n = 1; n <= 6; ++n)
        h.tap(h.centreOf(*promptPart(h, "sensor")));
    ASSERT_EQ(prompt(h), 7);
    const auto seven = g.tutorialTargets(7);
    h.drag(seven[0].x + seven[0].w / 2, seven[0].y + seven[0].h / 2, seven[1].x + 30, seven[1].y + 30);
    ASSERT_TRUE(first->isEating);

    bool broken = false;
    auto watch = [&](double ms) {
        for (double t = 0; t < ms; t += kFrame) {
            h.run(kFrame);
            if (promptUp(h) && !g.isPaused) broken = true; // a prompt over a running day
            if (shieldPanels(h) > 4) broken = true;        // two prompts at once
        }
    };
    // Someone else leaves while the burger is eaten: prompt 9 comes, and the eating stands still.
    g.promptLater(9, 300);
    watch(400);
    ASSERT_EQ(prompt(h), 9);
    watch(4000);
    EXPECT_TRUE(first->isEating);
    EXPECT_EQ(prompt(h), 9);
    // The store as asked, and back: the day goes on, the burger is eaten, and prompt 8 waits for
    // the pause menu opened just before it was due.
    h.tap(h.centreOf(*g.storeBtn));
    h.run(500);
    ASSERT_EQ(h.scene(), "enhance");
    h.backKey(500);
    ASSERT_EQ(h.scene(), "game");
    ASSERT_TRUE(h.runUntil([&] { return !first->isEating; }, 4000));
    h.backKey(600);
    ASSERT_EQ(h.overlay(), "gamePause");
    watch(3000);
    EXPECT_FALSE(promptUp(h));
    h.tap(h.engine->contentWidth() / 2 + 65, h.engine->contentHeight() / 2); // resume
    watch(1000);
    EXPECT_EQ(prompt(h), 8);
    EXPECT_FALSE(broken);
}

TEST(DayScene, TheSidePromptOnlyWhenASideIsWaitedFor) {
    Game h{onDevice()};
    for (int i = 1; i <= 12; ++i)
        if (i != 8) h.db().setTutorialRan(i);
    auto& g = h.startDay();
    g.promptLater(8, 400); // nobody sits yet, so nobody waits for a side
    h.run(1000);
    EXPECT_FALSE(promptUp(h));
    EXPECT_FALSE(g.isPaused);
}

// A player quick with the soda: it is on its way to the customer when the side prompt falls due.
// The prompt waits for the drag and then has nothing left to ask, so the day never stops under
// the player's finger and no prompt is left pointing at an empty seat.
TEST(DayScene, ASideOnItsWayWhenItsPromptIsDueLandsWithoutThePrompt) {
    Game h{onDevice()};
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return prompt(h) == 1; }, 5000));
    auto first = g.seats[0].occupied.lock();
    auto& d = *g.iBurgerDesk;
    h.tap(h.centreOf(*d.btmBunBox));
    for (const char* piece : {"patty", "cheese", "salad"})
        h.tap(h.container(piece));
    h.tap(h.centreOf(*d.topBunBox));
    h.tap(h.centreOf(*d.condiments().front()));
    ASSERT_EQ(prompt(h), 7);
    const eng::Vec2 board = h.centreOf(*d.prepBoard);
    h.drag(board.x, board.y, g.seats[0].x, 100);
    ASSERT_TRUE(h.runUntil([&] { return !first->isEating; }, 4000));
    ASSERT_EQ(first->getRequestedBurgerImgName(), "soda1");

    // The soda picked up at once and carried slowly past the prompt's 400 ms.
    const eng::Vec2 soda = h.centreOf(*d.sides().front());
    h.engine->injectTouch(eng::TouchPhase::Began, soda.x, soda.y);
    for (int i = 1; i <= 60; ++i) {
        h.run(kFrame);
        const float k = static_cast<float>(i) / 60;
        h.engine->injectTouch(eng::TouchPhase::Moved, soda.x + (g.seats[0].x - soda.x) * k,
                              soda.y + (100 - soda.y) * k);
        EXPECT_FALSE(promptUp(h)) << "frame " << i;
    }
    h.engine->injectTouch(eng::TouchPhase::Ended, g.seats[0].x, 100);
    h.run(1000);
    EXPECT_TRUE(h.db().isTutorialRan(8));
    EXPECT_FALSE(promptUp(h));
    EXPECT_FALSE(g.isPaused);
    ASSERT_TRUE(h.runUntil([&] { return g.totalCustomer == 1; }, 4000));
    EXPECT_FALSE(promptUp(h));
}

// Between the day's end and the report, the store, the pause button and the back key do nothing.
TEST(DayScene, TheHudIsOffOnceTheDayHasEnded) {
    Game h{onDevice()};
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return h.state->dayEnded; }, 200000));
    h.tap(h.centreOf(*g.storeBtn));
    h.tap(h.centreOf(*g.pauseBtn));
    h.backKey(20);
    h.run(100);
    EXPECT_EQ(h.scene(), "game");
    EXPECT_EQ(h.overlay(), "");
    ASSERT_TRUE(h.runUntil([&] { return h.scene() == "endOfDay"; }, 2000));
}

namespace {

// A later day with every prompt already done, so nothing interrupts.
GameScene& startPlainDay(Game& h, int day) {
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
    for (int d = 1; d < day; ++d)
        h.db().insertDailySales(0);
    return h.startDay();
}

void stack(Game& h, std::initializer_list<const char*> pieces) {
    auto& d = *h.day().iBurgerDesk;
    for (const char* p : pieces) {
        eng::Vec2 at;
        if (std::string(p) == "bun_bottom")
            at = h.centreOf(*d.btmBunBox);
        else if (std::string(p) == "bun_top")
            at = h.centreOf(*d.topBunBox);
        else
            at = h.container(p);
        h.tap(at.x, at.y);
    }
}

int maxTaken(GameScene& g) {
    int n = 0;
    for (const auto& s : g.seats)
        n += s.taken() ? 1 : 0;
    return n;
}

} // namespace

TEST(DayScene, StackingRefusalsThroughTheDesk) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    stack(h, {"cheese"}); // nothing before the bottom bun
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 0);
    stack(h, {"bun_bottom", "salad"}); // a patty must come second
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 1);
    stack(h, {"patty", "bun_top"});
    EXPECT_EQ(g.iBurgerDesk->getCurrentBurger(), "bun_bottom_patty_bun_top");
    EXPECT_EQ(g.iBurgerDesk->getBurgerPrice(), 25);
    stack(h, {"cheese"}); // complete: nothing more
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 3);

    // A piece dragged and dropped far from the board is not placed.
    h.db().setTutorialRan(1);
    const eng::Vec2 salad = h.container("salad");
    g.iBurgerDesk->removeBurger();
    stack(h, {"bun_bottom", "patty"});
    h.drag(salad.x, salad.y, salad.x + 10, salad.y - 100);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 2);
    const eng::Vec2 board = h.centreOf(*g.iBurgerDesk->prepBoard);
    h.drag(salad.x, salad.y, board.x, board.y);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 3);
}

TEST(DayScene, WrongBurgerMakesTheCustomerSweat) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    ASSERT_TRUE(h.runUntil([&] { return !g.friends.empty() && g.friends.front()->sitDown; }, 5000));
    auto f = g.friends.front();
    stack(h,
          {"bun_bottom", "patty", "salad", "patty", "bun_top"}); // never ordered on day 2 (4 layers at most)
    ASSERT_NE(f->getRequestedBurgerImgName(), g.iBurgerDesk->getCurrentBurger());
    const eng::Vec2 board = h.centreOf(*g.iBurgerDesk->prepBoard);
    h.drag(board.x, board.y, f->getX(), 100);
    ASSERT_TRUE(f->emotionSymbol);
    EXPECT_EQ(f->emotionSymbol->path, "media/game/friendsBody/sweat.png");
    EXPECT_FALSE(f->isEating);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 5); // still on the board
    EXPECT_EQ(g.totalOrdered, 0);

    // Between two seats (more than 50 points from both) nobody is served; the burger snaps back.
    f->setEmotion("");
    h.drag(board.x, board.y, (g.seats[0].x + g.seats[1].x) / 2, 100);
    EXPECT_FALSE(f->emotionSymbol);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 5);
    const auto& group = *g.iBurgerDesk->prepBoardBurgerGroup;
    EXPECT_FLOAT_EQ(group.x, g.iBurgerDesk->prepBoard->x);
    EXPECT_FLOAT_EQ(group.y, g.iBurgerDesk->prepBoard->y);
}

TEST(DayScene, ThrownAwayBurgerCostsByDay) {
    struct Case {
        int day;
        long long cost;
    };
    for (const Case c : {Case{1, 15}, Case{30, 33}}) {
        Game h{onDevice()};
        auto& g = startPlainDay(h, c.day);
        const long long before = h.db().getTotalCash();
        stack(h, {"bun_bottom", "patty"}); // half built: 15 G$ of layers
        const eng::Vec2 board = h.centreOf(*g.iBurgerDesk->prepBoard);
        const eng::Vec2 bin = h.centreOf(*g.iBurgerDesk->dustbin);
        h.drag(board.x, board.y, bin.x, bin.y + 10);
        EXPECT_EQ(g.dailyWasted, 1) << "day " << c.day;
        EXPECT_EQ(h.db().getTotalCash(), before - c.cost) << "day " << c.day;
        EXPECT_EQ(g.iBurgerDesk->stack().size(), 0);
    }
}

TEST(DayScene, NeverServedCustomerLeavesAtTheFourthExpiryAndTheDayEnds) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    ASSERT_TRUE(h.runUntil([&] { return !g.friends.empty() && g.friends.front()->sitDown; }, 5000));
    auto f = g.friends.front();
    const double period = f->patientIndex * 2000.0;
    h.run(period * 2 + 100);
    ASSERT_EQ(f->satisfactionLevel, 1);
    h.run(period);
    // At the expiry that finds level 1 the walk-in turns angry: head and symbol.
    ASSERT_TRUE(f->emotionSymbol);
    EXPECT_EQ(f->emotionSymbol->path, "media/game/friendsBody/angry.png");
    ASSERT_EQ(f->headGroup->numChildren(), 1);
    const auto* head = dynamic_cast<const eng::Image*>(f->headGroup->child(0).get());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(
        head->path.rfind("media/game/friendsBody/angryHead/angry" + *f->view->get<std::string>("sex"), 0),
        0u);
    EXPECT_EQ(f->satisfactionLevel, 0);
    EXPECT_TRUE(f->sitDown);
    ASSERT_TRUE(h.runUntil([&] { return !f->sitDown; }, period + 200));
    EXPECT_EQ(f->getTotalPrice(), 0);
    EXPECT_EQ(g.totalCustomer, 1);
    EXPECT_EQ(g.dailyEarning, 0);
    EXPECT_EQ(maxTaken(g), 1); // still walking out
    // The clock ran out long ago; once the seat is free the report follows within 1.5 s.
    ASSERT_TRUE(h.runUntil([&] { return maxTaken(g) == 0; }, 3000));
    ASSERT_TRUE(h.runUntil([&] { return h.engine->scenes().currentName() == "endOfDay"; }, 1600));
    EXPECT_EQ(h.db().getDay(), 3);
}

TEST(DayScene, PauseDuringAHintOpensNoOverlay) {
    Game h{onDevice()};
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return g.tutorial.tutMask != nullptr; }, 5000));
    const eng::Vec2 pause = h.centreOf(*g.pauseBtn);
    h.tap(pause.x, pause.y);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(100);
    EXPECT_EQ(h.engine->scenes().overlayName(), "");
    EXPECT_FALSE(h.engine->quitRequested());
    EXPECT_TRUE(g.isPaused);
}

TEST(DayScene, PauseOverlayResumesAndAbandons) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    h.run(2000);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(600); // down, and settled
    ASSERT_EQ(h.engine->scenes().overlayName(), "gamePause");
    const int ticks = g.iTimer->currentTime;
    h.engine->injectKey("back", eng::KeyPhase::Down); // changes nothing while paused
    h.run(3000);
    EXPECT_EQ(h.engine->scenes().overlayName(), "gamePause");
    EXPECT_EQ(g.iTimer->currentTime, ticks);
    const float W = h.engine->contentWidth(), H = h.engine->contentHeight();
    h.tap(W / 2 + 65, H / 2); // resume
    h.run(400);
    EXPECT_EQ(h.engine->scenes().overlayName(), "");
    EXPECT_FALSE(g.isPaused);
    h.run(2100);
    EXPECT_EQ(g.iTimer->currentTime, ticks + 2);

    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(600);               // down, and settled
    h.tap(W / 2 - 65, H / 2); // home
    h.run(600);
    EXPECT_EQ(h.engine->scenes().currentName(), "mainMenu");
    EXPECT_EQ(h.engine->scenes().cached("game"), nullptr);
    EXPECT_EQ(h.db().getDay(), 2); // the same day is played again
}

TEST(DayScene, StoreVisitContinuesTheSameDay) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    ASSERT_TRUE(h.runUntil([&] { return !g.friends.empty() && g.friends.front()->sitDown; }, 5000));
    h.run(1000);
    const int ticks = g.iTimer->currentTime;
    auto* scene = &g;
    const eng::Vec2 store = h.centreOf(*g.storeBtn);
    h.tap(store.x, store.y);
    h.run(500);
    ASSERT_EQ(h.engine->scenes().currentName(), "enhance");
    EXPECT_TRUE(h.db().isTutorialRan(9));
    h.run(5000);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(500);
    ASSERT_EQ(h.engine->scenes().currentName(), "game");
    EXPECT_EQ(&h.day(), scene);
    EXPECT_FALSE(g.isPaused);
    EXPECT_TRUE(h.state->handOver.empty());
    EXPECT_EQ(g.iTimer->currentTime, ticks);
    h.run(1000);
    EXPECT_EQ(g.iTimer->currentTime, ticks + 1);
}

TEST(DayScene, SeatingLimitsByDay) {
    struct Case {
        int day, most;
    };
    for (const Case c : {Case{5, 3}, Case{7, 4}, Case{9, 4}}) {
        Game h{onDevice()};
        auto& g = startPlainDay(h, c.day);
        int most = 0;
        for (int i = 0; i < 25 * 60; ++i) {
            h.run(1000.0 / 60);
            most = std::max(most, maxTaken(g));
        }
        EXPECT_EQ(most, c.most) << "day " << c.day;
    }
}

// What the main menu hands the ad helper when it is built (these days start without it).
void menuBuilt(Game& h) {
    h.state->ads().init({&h.db(), &h.engine->scenes(), "mainMenu"});
}

TEST(DayScene, AppResumePausesWithOverlayOnlyDuringADay) {
    Game h{onDevice()};
    menuBuilt(h);
    startPlainDay(h, 2);
    h.run(1000);
    h.engine->injectSystem(eng::SystemEventType::Resume);
    h.run(400);
    EXPECT_EQ(h.engine->scenes().overlayName(), "gamePause");
    EXPECT_EQ(h.chartboost->shows, 1); // "chartboost#revmob": the first service first
}

TEST(DayScene, AppResumeAfterTheReportDoesNothing) {
    Game h{onDevice()};
    menuBuilt(h);
    startPlainDay(h, 2);
    ASSERT_TRUE(h.runUntil([&] { return h.engine->scenes().currentName() == "endOfDay"; }, 90000));
    const int shownByReport = h.chartboost->shows; // the report asks for one when built
    EXPECT_EQ(shownByReport, 1);
    h.engine->injectSystem(eng::SystemEventType::Resume);
    h.run(400);
    EXPECT_EQ(h.engine->scenes().overlayName(), "");
    EXPECT_EQ(h.chartboost->shows, shownByReport);
}

TEST(DayScene, PendingTutorialNeverWaitsForSeatOne) {
    Game h{onDevice()};
    for (int d = 1; d < 3; ++d)
        h.db().insertDailySales(0); // day 3: two may sit
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return g.tutorial.tutMask != nullptr; }, 5000));
    auto first = g.seats[0].occupied.lock();
    ASSERT_TRUE(first);
    // The player leaves the prompt (as its own touch would) without serving the burger.
    g.tutorial.tutMask->removeSelf();
    g.tutorial.tutMask.reset();
    g.resumeGame();
    ASSERT_TRUE(h.runUntil([&] { return maxTaken(g) == 2; }, 3500));
    EXPECT_EQ(g.seats[0].occupied.lock(), first);
    for (const auto& f : g.friends) {
        if (f->isSummoned) {
            EXPECT_EQ(f->orders.front().name(), OrderGenerator::tutorialBurger().name());
        }
    }
}

TEST(DayScene, MoneyMayFallBelowZeroAndIsStored) {
    Game h{onDevice()};
    h.db().saveTotalCash(10);
    auto& g = startPlainDay(h, 2);
    stack(h, {"bun_bottom", "patty"});
    const eng::Vec2 board = h.centreOf(*g.iBurgerDesk->prepBoard);
    const eng::Vec2 bin = h.centreOf(*g.iBurgerDesk->dustbin);
    h.drag(board.x, board.y, bin.x, bin.y + 10);
    // Day 2: floor(15 * 1.25 * 2 / 30) + 15 = 16.
    EXPECT_EQ(h.db().getTotalCash(), -6);
    EXPECT_EQ(g.iBank->bankText->text(), "-6");
    EXPECT_EQ(h.db().getTotalEarning(), -16);
}

TEST(DayScene, DayLengthCountsOperationTimeAndTheTable) {
    Game h{onDevice()};
    auto& db = h.db();
    db.addItem("operationtime_1", "operationtime");
    db.setUseItem("operationtime_1", true);
    db.addItem("operationtime_2", "operationtime"); // owned, not in use: no time
    db.addItem("customertable_3", "customertable");
    db.setUseItem("customertable_3", true);
    db.setUseItem("customertable_1", false);
    auto& g = h.startDay();
    EXPECT_EQ(g.iLevels->time, 10 + 20 + 3 * 2 + 3);
    EXPECT_EQ(g.iTimer->totalTime, g.iLevels->time);
}

TEST(DayScene, FreeCoinsFromThePauseMenuAndBackWithNewItemsShowingAtOnce) {
    Game h{onDevice()};
    auto& g = startPlainDay(h, 2);
    stack(h, {"bun_bottom", "patty"}); // half built before the visit
    h.run(2000);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(600); // down, and settled
    ASSERT_EQ(h.engine->scenes().overlayName(), "gamePause");
    // Music off in the overlay silences the day at once.
    h.tap(25, 65);
    EXPECT_FLOAT_EQ(h.engine->audio().getVolume(BGM_CHANNEL), 0.0f);
    const float W = h.engine->contentWidth(), H = h.engine->contentHeight();
    h.tap(W / 2 + 20 + 65, H / 2 + 55); // "getfree"
    h.run(500);
    ASSERT_EQ(h.engine->scenes().currentName(), "enhance");
    const int ticks = g.iTimer->currentTime;
    // Bought and equipped in the store: a new backdrop and pickles.
    auto& db = h.db();
    db.addItem("background_2", "background");
    db.setUseItem("background_2", true);
    db.setUseItem("background_1", false);
    db.addItem("ingredient_8", "ingredient");
    db.setUseItem("ingredient_8", true);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(500);
    ASSERT_EQ(h.engine->scenes().currentName(), "game");
    EXPECT_FALSE(g.isPaused);
    EXPECT_EQ(g.iTimer->currentTime, ticks);
    EXPECT_NE(h.container("pickle").x, -1000);
    EXPECT_EQ(g.iBurgerDesk->stack().size(), 2); // the half-built burger is still there
    bool newBackdrop = false;
    for (const auto& c : g.bgLayer->children())
        if (auto* img = dynamic_cast<eng::Image*>(c.get()))
            newBackdrop = img->path == "media/game/backgrounds/bg2.png";
    EXPECT_TRUE(newBackdrop);
}

TEST(DayScene, AppResumeAfterAbandoningAsksForAnAdOnly) {
    Game h{onDevice()};
    startPlainDay(h, 2);
    h.run(1000);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(600); // down, and settled
    const float W = h.engine->contentWidth(), H = h.engine->contentHeight();
    h.tap(W / 2 - 65, H / 2); // home
    h.run(600);
    ASSERT_EQ(h.engine->scenes().currentName(), "mainMenu");
    const int before = h.chartboost->shows; // the menu asks the second service for its own
    h.engine->injectSystem(eng::SystemEventType::Resume);
    h.run(400);
    EXPECT_NE(h.engine->scenes().overlayName(), "gamePause");
    EXPECT_EQ(h.chartboost->shows, before + 1);
}

// With every seat taken no order balloon hides under the store or pause button; the floating
// "THANKS" and the money never cross, and a new customer at the seat is not covered by the last
// one's money.
TEST(DayScene, BalloonsClearTheButtonsAndPaymentsKeepApart) {
    for (const Screen& screen : {Screen{480, 320, "iPhone4,1", 9}, Screen{1136, 640, "Desktop", 12}}) {
        Game h{onDevice(screen.w, screen.h, screen.model)};
        auto& g = startPlainDay(h, 9);
        ASSERT_TRUE(h.runUntil([&] { return maxTaken(g) == 4; }, 30000)) << screen.w;
        ASSERT_TRUE(h.runUntil(
            [&] {
                for (const auto& s : g.seats)
                    if (auto f = s.occupied.lock(); !f || !f->sitDown) return false;
                return true;
            },
            10000));
        for (const auto& s : g.seats) {
            auto f = s.occupied.lock();
            ASSERT_TRUE(f && f->balloon);
            const eng::Rect2 b = f->balloon->contentBounds();
            for (const auto& button : {g.storeBtn, g.pauseBtn}) {
                const eng::Rect2 both = eng::intersect(b, button->contentBounds());
                EXPECT_TRUE(both.w <= 0 || both.h <= 0) << screen.w << " seat at " << s.x;
            }
        }

        g.showPayment(g.seats[1].x, 120, 30, 3);
        for (double t = 0; t < 1600; t += kFrame) {
            h.run(kFrame);
            auto* thanks = h.find("thanks");
            auto* money = h.find("payment");
            if (!thanks || !money) continue;
            const eng::Rect2 both = eng::intersect(thanks->contentBounds(), money->contentBounds());
            EXPECT_TRUE(both.w <= 0 || both.h <= 0) << screen.w << " at " << t << " ms";
        }
    }
}

TEST(DayScene, ANewCustomerClearsTheLastOnesMoneyAtTheSeat) {
    Game h{onDevice()};
    auto& g = h.startDay(); // the first customer goes to seat 1 while the first burger is taught
    h.run(2500);
    g.showPayment(g.seats[0].x, 20, 3, 3);
    ASSERT_NE(h.find("payment"), nullptr);
    ASSERT_TRUE(h.runUntil([&] { return g.seats[0].taken(); }, 1000));
    h.run(200);
    EXPECT_EQ(h.find("payment"), nullptr);
    EXPECT_EQ(h.find("thanks"), nullptr);
}

namespace {

// The desktop's platform, remembering what the game last asked of the screen.
class ScreenWatch : public eng::Platform {
  public:
    ScreenWatch(std::unique_ptr<eng::Platform> inner, bool* on) : inner_(std::move(inner)), on_(on) {}
    const eng::DeviceInfo& device() const override { return inner_->device(); }
    std::string documentsDir() const override { return inner_->documentsDir(); }
    std::string cachesDir() const override { return inner_->cachesDir(); }
    bool openURL(const std::string& url) override { return inner_->openURL(url); }
    void keepScreenOn(bool on) override { *on_ = on; }

  private:
    std::unique_ptr<eng::Platform> inner_;
    bool* on_;
};

} // namespace

// A phone would dim and lock in the middle of a day: the screen is kept on while the day runs,
// and let go while it is paused or over.
TEST(DayScene, TheScreenStaysOnWhileTheDayRunsOnly) {
    bool on = false;
    auto o = onDevice();
    o.services = [&on](eng::Engine& e, BootOptions&) {
        eng::LaunchOptions l = e.options();
        e.setPlatform(std::make_unique<ScreenWatch>(eng::makeDesktopPlatform(l, 480, 320), &on));
    };
    Game h{o};
    EXPECT_FALSE(on); // the menus
    startPlainDay(h, 2);
    h.run(1000);
    EXPECT_TRUE(on);
    h.engine->injectKey("back", eng::KeyPhase::Down);
    h.run(600);
    EXPECT_FALSE(on);
    const float W = h.engine->contentWidth(), H = h.engine->contentHeight();
    h.tap(W / 2 + 65, H / 2); // resume
    h.run(400);
    EXPECT_TRUE(on);
    ASSERT_TRUE(h.runUntil([&] { return h.scene() == "endOfDay"; }, 90000));
    EXPECT_FALSE(on);
}
