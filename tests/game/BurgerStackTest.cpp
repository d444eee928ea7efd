/*
 * Checks how BurgerStack builds one burger: which piece may come next, where it lands, and the
 * resulting name and price. Each test feeds a fresh stack in order, because whether a piece is
 * accepted depends on those already placed. An accepted piece returns its position, a refused one
 * an empty optional.
 */
#include <gtest/gtest.h>

#include "game/datas/BurgerStack.hpp"

using grubbly::BurgerStack;

namespace {
// Reduces the returned position to placed or refused; the last argument is true for a patty alone.
bool add(BurgerStack& b, const std::string& n, int price = 3) {
    return b.tryAdd(n, price, n == "patty").has_value();
}
} // namespace

TEST(BurgerStack, OrderOfPiecesIsEnforced) {
    BurgerStack b;
    EXPECT_FALSE(add(b, "patty"));
    EXPECT_FALSE(add(b, "bun_top"));
    EXPECT_TRUE(add(b, "bun_bottom", 10));
    EXPECT_FALSE(add(b, "cheese")); // a patty must come second
    EXPECT_FALSE(add(b, "bun_bottom"));
    EXPECT_TRUE(add(b, "patty", 5));
    EXPECT_FALSE(add(b, "bun_bottom"));
    EXPECT_TRUE(add(b, "patty", 5)); // more patties are fine
    EXPECT_TRUE(add(b, "bun_top", 10));
    EXPECT_TRUE(b.isComplete());
    EXPECT_FALSE(add(b, "cheese")); // complete accepts nothing
    EXPECT_EQ(b.currentBurger(), "bun_bottom_patty_patty_bun_top");
    // 10 + 5 + 5 + 10: the refused pieces in between added nothing.
    EXPECT_EQ(b.price(), 30);
}

TEST(BurgerStack, ThreePieceBurgerAndPositions) {
    BurgerStack b;
    EXPECT_EQ(b.tryAdd("bun_bottom", 10, false)->y, 20);
    EXPECT_EQ(b.tryAdd("patty", 5, true)->y, 0);
    auto top = b.tryAdd("bun_top", 10, false);
    EXPECT_EQ(top->y, -20);
    EXPECT_EQ(b.price(), 25);
    EXPECT_EQ(b.height(), -20);
    EXPECT_EQ(b.currentBurger(), "bun_bottom_patty_bun_top");
}

TEST(BurgerStack, AfterTwelvePiecesOnlyTheTopBun) {
    BurgerStack b;
    add(b, "bun_bottom");
    add(b, "patty");
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(add(b, i % 2 ? "cheese" : "salad"));
    EXPECT_EQ(b.size(), 12);
    EXPECT_FALSE(add(b, "salad"));
    EXPECT_FALSE(add(b, "patty"));
    auto top = b.tryAdd("bun_top", 10, false);
    ASSERT_TRUE(top);
    // Twelve pieces lie below, so y is 20 - 180 = -160, an average step of 15 against 20 in the
    // three-piece burger.
    EXPECT_EQ(top->y, 20 - 15 * 12);
    EXPECT_EQ(b.size(), BurgerStack::maxPieces);
}

TEST(BurgerStack, CondimentsCheaperFirstAtMostTwoOnlyWhenComplete) {
    BurgerStack b;
    add(b, "bun_bottom");
    add(b, "patty");
    EXPECT_FALSE(b.tryAddCondiment("sauce1", 1)); // before the top bun
    add(b, "bun_top");
    auto first = b.tryAddCondiment("sauce2", 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, -20);
    EXPECT_EQ(first->y, -40);
    auto second = b.tryAddCondiment("sauce1", 1);
    ASSERT_TRUE(second);
    // The cheaper sauce came second, so it trades places with the first and leads in the name.
    EXPECT_TRUE(second->swapped);
    EXPECT_FALSE(b.tryAddCondiment("sauce1", 1));
    EXPECT_EQ(b.currentBurger(), "bun_bottom_patty_bun_top_sauce1_sauce2");
    EXPECT_EQ(b.price(), 9); // three pieces at 3 each; sauces add nothing
}

TEST(BurgerStack, ClearKeepsTheNameUntilTheNextBottomBun) {
    BurgerStack b;
    EXPECT_TRUE(b.currentBurger().empty());
    add(b, "bun_bottom");
    add(b, "patty");
    b.clear();
    EXPECT_EQ(b.size(), 0);
    EXPECT_EQ(b.price(), 0);
    EXPECT_FALSE(b.isComplete());
    // A bottom bun is refused once pieces lie on the board, so accepting it shows the order was
    // reset too.
    EXPECT_TRUE(add(b, "bun_bottom"));
    EXPECT_EQ(b.currentBurger(), "bun_bottom");
}
