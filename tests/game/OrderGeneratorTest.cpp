/*
 * Draws orders from seeded random numbers and checks them against the rules a burger must keep. An
 * order is either a side or a burger, whose pieces run from the bottom bun up to the top bun,
 * followed by the condiments; numStack is where the stack ends and the condiments begin. Since the
 * draws vary, the tests repeat them hundreds of times and check each burger, while the fixed seeds
 * make a failure repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/datas/OrderGenerator.hpp"

using namespace grubbly;

namespace {

OrderPiece piece(const std::string& img, const std::string& type, int price) {
    OrderPiece p;
    p.imgName = img;
    p.type = type;
    p.price = price;
    return p;
}

AvailableItems startingItems() {
    AvailableItems a;
    a.fillings = {piece("patty", "patty", 5), piece("cheese", "ingredient", 3),
                  piece("salad", "ingredient", 2)};
    a.sides = {piece("soda1", "soda", 3), piece("fries1", "fries", 3)};
    a.condiments = {piece("sauce1", "condiment", 1), piece("sauce2", "condiment", 2)};
    return a;
}

// Checks every rule a drawn burger must keep.
void expectWellFormed(const Order& o, int maxStack) {
    // Bun, patty and bun are the least a burger can have. The height is asserted because the
    // indexing below relies on it; a failed ASSERT leaves this helper only, not the calling test.
    ASSERT_GE(o.numStack, 3);
    ASSERT_LE(o.numStack, maxStack);
    EXPECT_EQ(o.pieces.front().imgName, "bun_bottom");
    EXPECT_EQ(o.pieces[1].type, "patty");
    EXPECT_EQ(o.pieces[static_cast<size_t>(o.numStack - 1)].imgName, "bun_top");
    // Covers the free layers between the first patty and the top bun. No piece may lie on its
    // like, and cheese needs the piece named "patty" right below: patty, cheese, salad passes,
    // while patty, salad, cheese does not.
    for (int i = 2; i < o.numStack - 1; ++i) {
        const auto& p = o.pieces[static_cast<size_t>(i)];
        const auto& below = o.pieces[static_cast<size_t>(i - 1)];
        EXPECT_NE(p.imgName, below.imgName);
        if (p.imgName == "cheese") {
            EXPECT_EQ(below.imgName, "patty");
        }
    }
    ASSERT_LE(o.condimentCount(), 2);
    // Condiments start at index numStack, so a stack of 4 has them at 4 and 5. The cheaper comes
    // first, and equal prices pass because the same sauce may be drawn twice.
    if (o.condimentCount() == 2) {
        EXPECT_LE(o.pieces[static_cast<size_t>(o.numStack)].price,
                  o.pieces[static_cast<size_t>(o.numStack + 1)].price);
    }
    int sum = 0;
    for (const auto& p : o.pieces)
        sum += p.price;
    EXPECT_EQ(o.price, sum);
}

} // namespace

TEST(OrderGenerator, TutorialOrdersAreFixed) {
    eng::Random r(7);
    AvailableItems a = startingItems();
    // The tutorial ignores this list: the first order still has patty, cheese and salad. Its
    // prices are fixed as well, the soda costing 5 although the list says 3.
    a.fillings = {piece("fish", "patty", 10)}; // whatever is in use
    auto orders = OrderGenerator::generate(a, 4, true, r);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].name(), "bun_bottom_patty_cheese_salad_bun_top_sauce1");
    EXPECT_EQ(orders[0].numStack, 5);
    EXPECT_EQ(orders[0].price, 20);
    EXPECT_EQ(orders[1].name(), "soda1");
    EXPECT_EQ(orders[1].price, 5);
}

TEST(OrderGenerator, StartingItemsOnDayOneKeepTheRules) {
    eng::Random r(42);
    std::set<int> heights;
    bool sawTwoSameSauces = false;
    for (int n = 0; n < 500; ++n) {
        auto orders = OrderGenerator::generate(startingItems(), 4, false, r);
        ASSERT_GE(orders.size(), 1u);
        ASSERT_LE(orders.size(), 3u);
        for (const auto& o : orders) {
            // A side has no stack, so it must skip the burger checks.
            if (o.isSide()) {
                EXPECT_TRUE(o.name() == "soda1" || o.name() == "fries1");
                EXPECT_EQ(o.price, 3);
                continue;
            }
            expectWellFormed(o, 4);
            heights.insert(o.numStack);
            // Indexes 3 and 4 are both sauces only when the stack is 3 high. At height 4, index 3
            // is the top bun, which never equals a sauce, so there is no false hit.
            if (o.condimentCount() == 2 && o.pieces[3].imgName == o.pieces[4].imgName)
                sawTwoSameSauces = true;
            if (o.numStack == 4) {
                const auto& mid = o.pieces[2].imgName;
                EXPECT_TRUE(mid == "cheese" || mid == "salad" || mid == "patty") << mid;
            }
        }
    }
    // Both heights allowed by a limit of 4 must have turned up, so the generator can't settle on
    // one.
    EXPECT_EQ(heights, (std::set<int>{3, 4}));
    EXPECT_TRUE(sawTwoSameSauces);
}

TEST(OrderGenerator, TallDaysAndSeveralPatties) {
    eng::Random r(3);
    AvailableItems a = startingItems();
    // With two patties in use either may be the first layer, but cheese is still accepted only on
    // "patty", not on the fish.
    a.fillings.insert(a.fillings.begin(), piece("fish", "patty", 10));
    for (int n = 0; n < 300; ++n)
        for (const auto& o : OrderGenerator::generate(a, 10, false, r))
            if (!o.isSide()) {
                expectWellFormed(o, 10);
            }
}

TEST(OrderGenerator, SingleFillingGivesBunPattyBun) {
    eng::Random r(5);
    AvailableItems a = startingItems();
    // A second patty would repeat the piece below, so the burger closes at 3 although 10 is
    // allowed.
    a.fillings = {piece("patty", "patty", 5)};
    for (int n = 0; n < 100; ++n)
        for (const auto& o : OrderGenerator::generate(a, 10, false, r))
            if (!o.isSide()) {
                EXPECT_EQ(o.numStack, 3);
            }
}

TEST(OrderGenerator, ImpossibleLayerEndsTheBurgerInsteadOfLooping) {
    // One non-beef patty and cheese only: nothing may lie on the fish but the top bun.
    eng::Random r(11);
    AvailableItems a = startingItems();
    // At index 2 both candidates fail: fish would repeat, and cheese needs "patty" below.
    // Redrawing until something fitted would never return.
    a.fillings = {piece("fish", "patty", 10), piece("cheese", "ingredient", 3)};
    for (int n = 0; n < 100; ++n)
        for (const auto& o : OrderGenerator::generate(a, 10, false, r))
            if (!o.isSide()) {
                EXPECT_EQ(o.numStack, 3);
                expectWellFormed(o, 10);
            }
}
