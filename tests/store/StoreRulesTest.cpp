/*
 * Checks the store's decisions directly on hand-built catalogue entries, with no engine, scene or
 * saved game. The card tests cover the first look and the picture sizes, the confirmation tests
 * the button a pop-up offers, and the rule tests whether a piece may go in or out of use. Each
 * rule gets a whole page plus one entry of that page, because its answer depends on how many
 * others are in use. The last test covers the slot that carries a choice from one scene to
 * another.
 */
#include <gtest/gtest.h>

#include "game/HandOver.hpp"
#include "game/datas/storeRules.hpp"

using namespace grubbly;
using namespace grubbly::storeRules;

namespace {

// Builds one entry from just the fields these rules are tested on. Ownership and use are set
// independently, so a caller has to keep the pair sensible itself.
std::shared_ptr<CatalogEntry> entry(const std::string& type, bool owned, bool inUse, long long price = 100,
                                    std::optional<std::string> method = {}) {
    auto e = std::make_shared<CatalogEntry>();
    // The counter is shared by all calls, so no two entries have the same itemId, even within one
    // page of equal types.
    static int n = 0;
    e->itemId = type + "_" + std::to_string(++n);
    e->type = type;
    e->unlocked = owned;
    e->inUse = inUse;
    e->unlockPrice = price;
    e->unlockMethod = std::move(method);
    return e;
}

// A page of `patties` patties and `others` ingredients in use, plus one owned ingredient out of use.
Entries piecePage(int patties, int others) {
    // The order matters to the callers: patties come first, so front() is a patty in use when
    // there is at least one, and back() is the single piece out of use. The number in use is
    // patties + others.
    Entries page;
    for (int i = 0; i < patties; ++i)
        page.push_back(entry("patty", true, true));
    for (int i = 0; i < others; ++i)
        page.push_back(entry("ingredient", true, true));
    page.push_back(entry("ingredient", true, false));
    return page;
}

} // namespace

// Price alone does not decide the look. At price 0 and not owned, a soda looks owned, a plain
// ingredient shows its price, and an ingredient with an unlock method shows the lock.
TEST(CardLook, FirstStateByOwnershipUseAndUnlockMethod) {
    struct Case {
        std::string type;
        bool owned, inUse;
        long long price;
        std::optional<std::string> method;
        CardState state;
    } cases[] = {
        {"ingredient", true, true, 100, {}, CardState::inUse},
        {"patty", true, false, 100, {}, CardState::notUse},
        {"ingredient", false, false, 0, "login", CardState::lock},
        {"ingredient", false, false, 0, {}, CardState::price}, // a free piece still shows its price
        {"operationtime", false, false, 500, {}, CardState::price},
        {"operationtime", true, false, 500, {}, CardState::notUse},
        {"soda", true, true, 800, {}, CardState::inUse},
        {"soda", true, false, 800, {}, CardState::notUse},
        {"soda", false, false, 0, {}, CardState::notUse}, // free accessory looks like an owned one
        {"mug", false, false, 800, {}, CardState::price},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " owned=" + std::to_string(c.owned) + " price=" + std::to_string(c.price));
        EXPECT_EQ(firstState(*entry(c.type, c.owned, c.inUse, c.price, c.method)), c.state);
    }
}

// Scales are target size over picture size, so a 260x92 mat gets 50/260 and ends up 50 wide. A
// customer table goes by width alone and may grow: 40 wide gives 80/40 = 2, although the picture
// is 120 high.
TEST(CardLook, PictureScale) {
    struct Case {
        std::string type;
        double w, h;
        float scale;
    } cases[] = {
        {"soda", 35.4, 75, 50 / 75.f},        // tall picture: 50 high
        {"mat", 260, 92, 50 / 260.f},         // wide picture: 50 wide
        {"mug", 70, 70, 50 / 70.f},           // square above 50: 50 high
        {"cutlery", 34, 47, 1},               // small: as it is
        {"background", 95, 78.85, 90 / 95.f}, // room pictures get 90
        {"operationtime", 100, 85, 90 / 100.f},
        {"background", 70, 70, 50 / 70.f}, // square up to 90 keeps the first rule
        {"background", 120, 120, 90 / 120.f},
        {"customertable", 85, 85, 80 / 85.f}, // always 80 wide
        {"customertable", 40, 120, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(pictureScale(c.type, c.w, c.h), c.scale);
    }
    // The pop-up fits the longer side to 85: the width for 260x92, the height for 43x94.
    EXPECT_FLOAT_EQ(popupScale(260, 92), 85 / 260.f);
    EXPECT_FLOAT_EQ(popupScale(43, 94), 85 / 94.f);
    EXPECT_FLOAT_EQ(popupScale(180, 180), 1); // large squares are shown at catalogue size
}

// Cash matters only for the pieces not owned here: the owned condiment still offers USE without
// enough of it, while the plate changes from Buy to Coins.
TEST(Confirmation, ActionButtonTable) {
    struct Case {
        std::string type;
        bool owned, inUse, enough;
        std::optional<std::string> method;
        ConfirmAction action;
        std::string label;
    } cases[] = {
        {"patty", true, true, true, {}, ConfirmAction::NotUse, "NOT USE"},
        {"condiment", true, false, false, {}, ConfirmAction::Use, "USE"},
        {"operationtime", true, true, true, {}, ConfirmAction::NotUse, "NOT USE"},
        {"soda", true, true, true, {}, ConfirmAction::Ok, "OK"},
        {"background", true, false, true, {}, ConfirmAction::Use, "USE"},
        {"ingredient", false, false, true, "login", ConfirmAction::Login, "Login"},
        {"plate", false, false, true, {}, ConfirmAction::Buy, "G$1,500"},
        {"plate", false, false, false, {}, ConfirmAction::Coins, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // One price serves all rows, which is why the Buy row expects G$1,500.
        auto e = entry(c.type, c.owned, c.inUse, 1500, c.method);
        ConfirmChoice got = confirmChoice(*e, c.enough, Translator("en"));
        EXPECT_EQ(got.action, c.action);
        // The login wording is not pinned to the table's label; it only has to be there.
        if (c.action != ConfirmAction::Login)
            EXPECT_EQ(got.label, c.label);
        else
            EXPECT_FALSE(got.label.empty());
    }
}

// The comparison includes equality: 1500 buys a plate at 1500 and 1499 does not. A free item
// passes with an empty purse and is still labelled with its price.
TEST(Confirmation, EnoughCashAtExactlyThePriceAndForFreeItems) {
    auto plate = entry("plate", false, false, 1500);
    EXPECT_TRUE(isEnoughCash(*plate, 1500));
    EXPECT_FALSE(isEnoughCash(*plate, 1499));
    auto free = entry("mug", false, false, 0);
    EXPECT_TRUE(isEnoughCash(*free, 0));
    EXPECT_EQ(confirmChoice(*free, true, Translator("en")).label, "G$0");
}

TEST(IngredientRule, LimitIsNineOrTwelveOnATallScreen) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "ordinary");
        const int limit = tall ? 12 : 9;
        // One short of the limit: 1 patty + 7 others makes 8 in use on an ordinary screen, 1 + 10
        // makes 11 on a tall one, so one more fits.
        Entries below = piecePage(1, limit - 2);
        EXPECT_EQ(ingredientRule(below, *below.back(), tall).kind, UseDecision::PutInUse);
        // Exactly at the limit, patties included: 1 + 8 = 9, or 1 + 11 = 12. The refusal carries
        // the limit as a number for its message.
        Entries full = piecePage(1, limit - 1);
        UseDecision d = ingredientRule(full, *full.back(), tall);
        EXPECT_EQ(d.kind, UseDecision::ShowNotUse);
        EXPECT_EQ(d.toast, "removeingredient");
        EXPECT_EQ(d.toastValue, limit);
    }
    // Nine fit on an ordinary screen only while fewer than nine are in use: ten is never reached.
    Entries nine = piecePage(2, 7);
    // 2 + 7 = 9 in use would be full on an ordinary screen, but is below the tall screen's 12.
    EXPECT_EQ(ingredientRule(nine, *nine.back(), true).kind, UseDecision::PutInUse);
}

// Choosing a piece already in use asks to take it out. The patties in use are counted apart from
// the other ingredients, so three others do not make up for the last patty.
TEST(IngredientRule, TheLastPattyStays) {
    Entries one = piecePage(1, 3);
    UseDecision d = ingredientRule(one, *one.front(), false);
    EXPECT_EQ(d.kind, UseDecision::Keep);
    EXPECT_EQ(d.toast, "need1patty");
    Entries two = piecePage(2, 3);
    EXPECT_EQ(ingredientRule(two, *two.front(), false).kind, UseDecision::TakeOutOfUse);
    // Every ingredient that is not a patty may go.
    Entries onlyCheese = piecePage(1, 1);
    // Index 1 is the ingredient right after the single patty, and the only one of its kind in use.
    EXPECT_EQ(ingredientRule(onlyCheese, *onlyCheese[1], false).kind, UseDecision::TakeOutOfUse);
}

// Condiments have a lower bound of two as well as an upper bound of three, so the same page is
// tried from both ends: front() is in use, back() is not.
TEST(CondimentRule, TwoToThree) {
    auto page = [](int inUse) {
        Entries p;
        for (int i = 0; i < inUse; ++i)
            p.push_back(entry("condiment", true, true));
        p.push_back(entry("condiment", true, false));
        return p;
    };
    Entries two = page(2);
    UseDecision d = condimentRule(two, *two.front(), false);
    EXPECT_EQ(d.kind, UseDecision::Keep);
    EXPECT_EQ(d.toast, "need2condiments");
    EXPECT_EQ(condimentRule(two, *two.back(), false).kind, UseDecision::PutInUse);

    Entries three = page(3);
    EXPECT_EQ(condimentRule(three, *three.front(), false).kind, UseDecision::TakeOutOfUse);
    // The same page is used again after the decision to take one out. It still counts three in
    // use, since the rule only returns a decision and leaves the entries for the caller to change.
    d = condimentRule(three, *three.back(), false);
    EXPECT_EQ(d.kind, UseDecision::ShowNotUse);
    EXPECT_EQ(d.toast, "removecondiment");
    EXPECT_EQ(d.toastValue, 3);
    // Bought while three are in use: kept out of use without a word.
    d = condimentRule(three, *three.back(), true);
    // The last argument marks a fresh purchase. It changes only the message here, not the
    // decision.
    EXPECT_EQ(d.kind, UseDecision::ShowNotUse);
    EXPECT_TRUE(d.toast.empty());
}

// The slot holds one hand-over at a time: giving again replaces the earlier one, and a take that
// does not list its kind leaves it in place for the right taker.
TEST(HandOver, OnlyTheKindsATakerAsksForAreTakenAndCleared) {
    using Kind = HandOver::Kind;
    HandOverSlot slot;
    EXPECT_FALSE(slot.take({Kind::successPurchase}));

    slot.give(HandOver::item(Kind::choosen, "soda_2"));
    slot.give(HandOver::item(Kind::successPurchase, "soda_3")); // the later decision stands
    EXPECT_FALSE(slot.take({Kind::resumeGame, Kind::endGame})); // meant for the store, not the day
    // The order of the listed kinds does not bring the earlier choice back; soda_3 is all that is
    // left, and taking it empties the slot.
    auto h = slot.take({Kind::successPurchase, Kind::choosen});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, Kind::successPurchase);
    EXPECT_EQ(h->itemId, "soda_3");
    EXPECT_TRUE(slot.empty());

    slot.give(HandOver::coins(CoinChoice::freeCoin));
    h = slot.take({Kind::getCoin});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->coin, CoinChoice::freeCoin);
}
