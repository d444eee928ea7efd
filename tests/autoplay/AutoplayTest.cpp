// The built-in player on the real game: whole days played through touches, checked against the
// save as a file would tell; and its shopping rules on their own.
#include <gtest/gtest.h>

#include "game/autoplay/Autoplayer.hpp"
#include "game/autoplay/StorePlan.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly::autoplay;
using testsupport::Game;

namespace {

// Every error logged while alive.
struct ErrorLog {
    // Each message is copied into a string, because the sink receives it as a view that need not
    // outlast the call.
    std::vector<std::string> lines;
    eng::LogSink previous;
    ErrorLog() {
        // The sink captures this object's address, so the log must stay where it was built until
        // the destructor puts the earlier sink back.
        previous = eng::setLogSink([this](eng::LogLevel level, std::string_view m) {
            if (level == eng::LogLevel::Error) lines.emplace_back(m);
        });
    }
    ~ErrorLog() { eng::setLogSink(previous); }
};

// The fixed seed and clock give each run the same starting conditions; the tests differ in screen
// and model.
testsupport::GameOptions device(int w, int h, const char* model) {
    testsupport::GameOptions o;
    o.pixelWidth = w;
    o.pixelHeight = h;
    o.model = model;
    o.seed = 2024;
    o.now = testsupport::localNoon(2024, 3, 1);
    return o;
}

// Plays from the start screen until the player is done; false when it ran out of time.
bool play(Game& g, Autoplayer& p, double maxGameMs) {
    p.start();
    // The limit is game time in milliseconds, not wall time.
    return g.runUntil([&] { return p.finished(); }, maxGameMs);
}

} // namespace

TEST(Autoplay, PlaysFiveDaysOnBothScreenShapesAndTheSaveAgreesEveryDay) {
    struct Shape {
        int w, h;
        const char* model;
        // Expected width in content units: 1136 pixels at two pixels per unit give 568, while 480
        // at one per unit stay 480.
        float contentWidth;
    } shapes[] = {{480, 320, "iPhone4,1", 480}, {1136, 640, "iPhone5,2", 568}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.model);
        // Built before the game, so errors logged while the game starts up are caught too.
        ErrorLog errors;
        Game g(device(shape.w, shape.h, shape.model));
        ASSERT_EQ(g.engine->contentWidth(), shape.contentWidth);
        Autoplayer player(*g.state, 5);
        std::vector<std::string> mismatches;
        // The callback holds references to the game and the mismatch list, both declared outside
        // it and alive for the whole run. It collects text instead of asserting, so one bad day
        // does not hide the next.
        player.onDay = [&](const DayRecord& r) {
            // What the file says at this moment: the cash, and the day's takings as stored.
            if (g.db().getTotalCash() != r.cash)
                mismatches.push_back("day " + std::to_string(r.day) + ": save has cash " +
                                     std::to_string(g.db().getTotalCash()) + ", report " +
                                     std::to_string(r.cash));
            // By the time a day is reported the save has already moved on: after day 1 it must say
            // day 2, with day 1's takings in the row returned here.
            const auto sales = g.db().getTopDaysSales(1);
            if (sales.empty() || sales.front().sales != r.earned || g.db().getDay() != r.day + 1)
                mismatches.push_back("day " + std::to_string(r.day) + ": stored sales or day differ");
        };
        // Thirty minutes of game time for all five days. A timeout ends the test here, since the
        // checks below need complete records.
        ASSERT_TRUE(play(g, player, 30 * 60 * 1000.0)) << "still on " << g.scene();
        EXPECT_EQ(player.problem(), "");
        // The streamed message is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(mismatches.empty()) << mismatches.front();
        ASSERT_EQ(player.records().size(), 5u);
        int served = 0, lost = 0;
        size_t bought = 0;
        for (size_t i = 0; i < player.records().size(); ++i) {
            const DayRecord& r = player.records()[i];
            EXPECT_EQ(r.day, static_cast<long long>(i + 1));
            EXPECT_GT(r.earned, 0) << "day " << r.day;
            // Tips are counted inside the day's earnings, so they can never exceed them.
            EXPECT_GE(r.earned, r.tips);
            served += r.served;
            lost += r.lost;
            bought += r.bought.size();
        }
        // At least four customers served for each one lost, summed over the five days: 20 served
        // allows 5 lost.
        EXPECT_GE(served, 4 * lost) << served << " served, " << lost << " lost";
        EXPECT_GT(bought, 0u);
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    }
}

TEST(Autoplay, ABurgerNobodyCanHaveGoesInTheBin) {
    auto o = device(960, 640, "iPhone3,1");
    o.settleMs = 500; // past the first screen's fade
    Game g(o);
    for (int i = 1; i <= 12; ++i)
        g.db().setTutorialRan(i);
    auto& day = g.startDay();
    // Salad under cheese: day 1 orders four pieces at most, and cheese only on a patty.
    for (const char* piece : {"bun_bottom", "patty", "salad", "cheese"})
        ASSERT_TRUE(day.iBurgerDesk->placePiece(piece, 1));
    // Read after the pieces are placed and before the player starts, so the drop checked below
    // does not include anything placing them cost.
    const long long cash = g.db().getTotalCash();
    Autoplayer player(*g.state, 1);
    player.start();
    // The wait ends as soon as waste is counted; the desk must already be empty and the cash lower
    // at that point.
    ASSERT_TRUE(g.runUntil([&] { return day.dailyWasted > 0; }, 2000));
    EXPECT_TRUE(day.iBurgerDesk->stack().pieces().empty());
    EXPECT_LT(g.db().getTotalCash(), cash);
    ASSERT_TRUE(g.runUntil([&] { return player.finished(); }, 10 * 60 * 1000.0));
    // Exactly one: having binned the planted burger, the player must waste nothing else for the
    // rest of the day.
    EXPECT_EQ(player.records().at(0).waste, 1);
}

TEST(Autoplay, ADayPausedByTheAppComingBackIsResumedFromThePauseOverlay) {
    Game g(device(1136, 640, "iPhone5,2"));
    Autoplayer player(*g.state, 1);
    player.start();
    // inDay() is tested first so that day() is asked for only while a day is on. The wait ends
    // with customers present and something ordered, so the pause falls in the middle of service.
    ASSERT_TRUE(g.runUntil([&] { return g.inDay() && !g.day().friends.empty() && g.day().totalOrdered > 0; },
                           5 * 60 * 1000.0));
    g.engine->injectSystem(eng::SystemEventType::Suspend); // the window lost and regained focus
    g.engine->injectSystem(eng::SystemEventType::Resume);
    g.run(100);
    EXPECT_EQ(g.overlay(), "gamePause");
    // The test sends no touch to close the overlay, so the day can finish only if the player
    // resumes it.
    ASSERT_TRUE(g.runUntil([&] { return player.finished(); }, 10 * 60 * 1000.0));
    EXPECT_EQ(player.problem(), "");
    EXPECT_EQ(player.records().at(0).lost, 0);
}

// --- Shopping ------------------------------------------------------------------------------

namespace {

// The trailing false is the login flag; a test that needs a sign-in item sets it afterwards.
KnownItem item(std::string id, std::string type, long long price, std::optional<int> orderPrice,
               std::optional<int> effect, bool owned, bool inUse) {
    return {std::move(id), std::move(type), price, orderPrice, effect, owned, inUse, false};
}

// A new save's store: the starting items, and a few things for sale.
StorePlan starting() {
    // In use here are one patty and two ingredients, with two sauces, two sides at 3 each, and a
    // plate and mat of effect 0. The cases below are worked out against these prices.
    StorePlan p(9);
    p.see(item("patty_1", "patty", 0, 5, {}, true, true));
    p.see(item("ingredient_4", "ingredient", 0, 3, {}, true, true));
    p.see(item("ingredient_10", "ingredient", 100, 2, {}, true, true));
    p.see(item("condiment_1", "condiment", 0, 1, {}, true, true));
    p.see(item("condiment_2", "condiment", 0, 2, {}, true, true));
    p.see(item("soda_1", "soda", 0, 3, {}, true, true));
    p.see(item("fries_1", "fries", 0, 3, {}, true, true));
    p.see(item("plate_1", "plate", 0, {}, 0, true, true));
    p.see(item("mat_1", "mat", 0, {}, 0, true, true));
    return p;
}

} // namespace

TEST(StorePlan, BuysTheCheapestThingThatEarnsMoreAndNothingThatOnlyLooksNice) {
    StorePlan p = starting();
    p.see(item("mat_2", "mat", 50, {}, 1, false, false));                // looks only
    p.see(item("background_2", "background", 60, {}, {}, false, false)); // looks only
    p.see(item("sundae_1", "sundae", 300, 2, {}, false, false));         // cheaper than the other sides
    p.see(item("plate_2", "plate", 500, {}, 1, false, false));
    p.see(item("operationtime_1", "operationtime", 400, {}, {}, false, false));
    KnownItem tomato = item("ingredient_13", "ingredient", 0, 4, {}, false, false);
    // At price 0 it would otherwise be the cheapest candidate of all.
    tomato.login = true; // only signing in unlocks it
    p.see(tomato);
    // All are affordable at 10000. With the looks, the sundae and the sign-in item ruled out, 400
    // for time beats 500 for the plate.
    EXPECT_EQ(p.next(10000), (StoreMove{StoreMove::Buy, "operationtime_1", "operationtime", 400}));
    // The second argument names items to pass over; what remains is the plate at 500, more than
    // the 450 in hand.
    EXPECT_EQ(p.next(450, {"operationtime_1"}), std::nullopt); // the plate is out of reach
    EXPECT_EQ(p.next(399), std::nullopt);
}

TEST(StorePlan, PutsWhatItOwnsToItsBestUseWithinTheLimits) {
    struct Case {
        const char* what;
        std::vector<KnownItem> cards;
        int cap;
        std::optional<StoreMove> expected;
    };
    // In the first case the patty and two ingredients fill a cap of 3, so ingredient_10, paying 2,
    // comes off for a piece paying 6. Sauces do not count towards that cap, and have their own
    // limit of three. The sundae at 2 would pull the sides' average from 3 down to about 2.67.
    const Case cases[] = {
        {"a dearer piece bought at the cap: the cheapest non-patty makes room",
         {item("ingredient_8", "ingredient", 3500, 6, {}, true, false)},
         3,
         StoreMove{StoreMove::NotUse, "ingredient_10", "ingredient", 100}},
        {"room on the desk: the piece goes on",
         {item("ingredient_8", "ingredient", 3500, 6, {}, true, false)},
         9,
         StoreMove{StoreMove::Use, "ingredient_8", "ingredient", 3500}},
        {"the desk keeps a patty even when dearer pieces could fill it",
         {item("ingredient_4", "ingredient", 0, 3, {}, true, false),
          item("ingredient_10", "ingredient", 100, 2, {}, true, false),
          item("ingredient_1", "ingredient", 12000, 12, {}, true, true),
          item("ingredient_6", "ingredient", 8000, 10, {}, true, false)},
         2,
         std::nullopt},
        {"a third sauce goes on; a dearer fourth replaces the cheapest",
         {item("condiment_3", "condiment", 800, 5, {}, true, true),
          item("condiment_4", "condiment", 2000, 6, {}, true, false)},
         9,
         StoreMove{StoreMove::NotUse, "condiment_1", "condiment", 0}},
        {"a side granted by the daily reward is used when dearer",
         {item("soda_2", "soda", 800, 5, {}, true, false)},
         9,
         StoreMove{StoreMove::Use, "soda_2", "soda", 800}},
        {"a cheap first sundae would make side orders cheaper: left in the box",
         {item("sundae_1", "sundae", 300, 2, {}, true, false)},
         9,
         std::nullopt},
        {"extra time owned is always on",
         {item("operationtime_2", "operationtime", 1000, {}, {}, true, false)},
         9,
         StoreMove{StoreMove::Use, "operationtime_2", "operationtime", 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlan p = starting();
        p.setPieceCap(c.cap);
        for (const auto& k : c.cards)
            p.see(k);
        // With no cash, the answer can only be a rearrangement of things already owned, or
        // nothing.
        EXPECT_EQ(p.next(0), c.expected);
    }
}

TEST(StorePlan, AnItemIsWorthBuyingOnlyWhenItBeatsWhatIsInUse) {
    StorePlan p = starting();
    p.see(item("plate_2", "plate", 500, {}, 1, true, true));
    p.see(item("plate_1", "plate", 0, {}, 0, true, false));
    p.see(item("plate_3", "plate", 1000, {}, 2, false, false));
    p.see(item("condiment_3", "condiment", 800, 5, {}, false, false));
    EXPECT_EQ(p.next(5000)->itemId, "condiment_3"); // room for a third sauce, and cheaper
    // Seeing an id again replaces what the plan knew about it, which is how the test plays out a
    // purchase.
    p.see(item("condiment_3", "condiment", 800, 5, {}, true, true));
    EXPECT_EQ(p.next(5000)->itemId, "plate_3");
    p.see(item("plate_3", "plate", 1000, {}, 2, true, true));
    // The old plate is marked out of use along with the new one going in, so the plan sees a
    // single plate in use.
    p.see(item("plate_2", "plate", 500, {}, 1, true, false));
    // The sauces in use pay 1, 2 and 5, so one paying 1 merely ties with the cheapest and is not
    // bought, though 5000 would cover it.
    p.see(item("condiment_4", "condiment", 2000, 1, {}, false, false)); // no better than those in use
    EXPECT_EQ(p.next(5000), std::nullopt);
}
