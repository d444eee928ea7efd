/*
 * Pins the formulas that turn the day number, owned items and satisfaction into difficulty, day
 * length, waste cost, tips and stars. They are called with plain numbers, so no game has to run.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/config/limits.hpp"
#include "game/datas/DayRules.hpp"

using namespace grubbly::dayRules;

TEST(DayRules, DifficultyTableBoundaries) {
    struct Row {
        long long day;
        int stack, customers;
    };
    // Rows sit on both sides of a step: customers rise at days 3, 5, 7 and 9, then stay at 5.
    const Row rows[] = {{1, 4, 1},  {2, 4, 1},  {3, 5, 2},  {4, 5, 2},  {5, 5, 3},   {6, 5, 3},
                        {7, 5, 4},  {8, 5, 4},  {9, 5, 5},  {10, 5, 5}, {11, 5, 5},  {17, 5, 5},
                        {18, 6, 5}, {32, 6, 5}, {33, 7, 5}, {77, 9, 5}, {78, 10, 5}, {500, 10, 5}};
    for (const auto& r : rows) {
        EXPECT_EQ(maxBurgerStack(r.day), r.stack) << "day " << r.day;
        EXPECT_EQ(maxCustomer(r.day), r.customers) << "day " << r.day;
    }
}

TEST(DayRules, DayLengthGrowsWithItemsTableAndDay) {
    EXPECT_EQ(dayTime(1, 0, 0), 23);
    EXPECT_EQ(dayTime(9, 0, 0), 23);
    EXPECT_EQ(dayTime(10, 0, 0), 33);
    EXPECT_EQ(dayTime(59, 0, 0), 73);
    EXPECT_EQ(dayTime(60, 0, 0), 83);
    EXPECT_EQ(dayTime(400, 0, 0), 83);
    EXPECT_EQ(dayTime(1, 1, 0), 33);
    // 83 for day 60, plus 6 * 10 for the second argument and 6 * 3 for the third.
    EXPECT_EQ(dayTime(60, 6, 6), 161);
}

TEST(DayRules, WasteCostByDay) {
    EXPECT_EQ(wasteCost(23, 1), 23); // under 24 G$ costs just the price on day 1
    // floor(24 * 1.25 * 1 / 30) is 1; a price of 23 gives 0.96, floored to 0.
    EXPECT_EQ(wasteCost(24, 1), 25);
    EXPECT_EQ(wasteCost(25, 1), 26);
    EXPECT_EQ(wasteCost(25, 30), 31 + 25); // floor(1.25 * P) + P
    EXPECT_EQ(wasteCost(0, 30), 0);
    // Days a hand-edited save can claim: the burger still costs, and nothing overflows.
    EXPECT_EQ(wasteCost(25, -1000), 0);
    EXPECT_EQ(wasteCost(25, std::numeric_limits<long long>::min()), 0);
    EXPECT_EQ(wasteCost(25, std::numeric_limits<long long>::max()), grubbly::kMaxMoney);
}

TEST(DayRules, TipBySatisfactionAndAccessories) {
    EXPECT_EQ(tip(3, 0, 40), 4);
    EXPECT_EQ(tip(2, 0, 40), 2);
    EXPECT_EQ(tip(1, 0, 40), 0);
    // Level 0 gets no tip even with ten accessories, while three at level 1 earn 3% of 40.
    EXPECT_EQ(tip(0, 10, 40), 0);
    EXPECT_EQ(tip(1, 3, 40), 2); // ceil(1.2)
    EXPECT_EQ(tip(3, 0, 25), 3); // the tutorial payment: 25 with a tip of 3
}

TEST(DayRules, StarsAreTheAverageRoundedDown) {
    EXPECT_EQ(stars(9, 3), 3);
    EXPECT_EQ(stars(5, 3), 1); // levels 3, 2, 0
    EXPECT_EQ(stars(0, 4), 0);
    EXPECT_EQ(stars(8, 3), 2);
    EXPECT_EQ(stars(0, 0), 0); // nobody came: no division by zero
}
