/*
 * Starts days against scripted social services and checks who the customers are: stored friends
 * when their photo can be had, walk-ins with an empty id otherwise. Each test fills the save
 * before startDay, since the customers are made from it there. Virtual time then passes through
 * run and runUntil, which lets a test place a network answer before or after the day's end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/datas/DayRules.hpp"
#include "support/GameHarness.hpp"
#include "support/SocialFakes.hpp"

using namespace grubbly;
using testsupport::cachedFriend;
using testsupport::Game;
using testsupport::onDevice;
using testsupport::useSocialFakes;

namespace {

// Marks hints 1 to 12 as already shown, so none interrupts the day; call it before startDay.
void skipPrompts(Game& h) {
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
}

} // namespace

TEST(Roster, FriendsWithCachedPhotosBecomeCustomersAtOnce) {
    Game h{onDevice()};
    auto fakes = useSocialFakes(h);
    cachedFriend(h, "1001", "Ann O'Neil");
    skipPrompts(h);
    auto& g = h.startDay();
    ASSERT_EQ(g.friends.size(), 10u);
    for (const auto& f : g.friends) {
        // The only stored friend fills all ten places, so ids may repeat within a day.
        EXPECT_EQ(f->getFbId(), "1001");
        EXPECT_FALSE(f->view->has("head"));
        ASSERT_TRUE(f->friendData);
        EXPECT_EQ(f->friendData->name.value_or(""), "Ann O'Neil");
    }
    EXPECT_TRUE(fakes.network->callsOf("download").empty());
}

TEST(Roster, FailedPhotosOrUnsafeIdsGiveOneWalkInEach) {
    // The second id would climb out of its folder if it were used as a file name.
    for (const std::string id : {"1001", "../../Documents/data.db"}) {
        SCOPED_TRACE(id);
        Game h{onDevice()};
        auto fakes = useSocialFakes(h);
        fakes.network->photoFails = true;
        h.db().insertFriends({{id, "Ann", std::nullopt, std::nullopt, std::nullopt}});
        auto& g = h.startDay();
        h.run(100);
        // A safe id is asked for once by the ten customers made together (and fails); an unsafe
        // one never reaches the network.
        EXPECT_EQ(fakes.network->callsOf("download").size(), id == "1001" ? 1u : 0u);
        // A customer whose photo fails keeps its place, so the count stays at ten.
        ASSERT_EQ(g.friends.size(), 10u);
        for (const auto& f : g.friends)
            EXPECT_TRUE(f->getFbId().empty());
    }
}

TEST(Roster, LateAnswerAfterTheDayIsGoneIsDropped) {
    Game h{onDevice()};
    auto fakes = useSocialFakes(h);
    // Keeps the photo request unanswered until release, after the day has been discarded.
    fakes.network->holdPhotos = true;
    h.db().insertFriends({{"1001", "Ann", std::nullopt, std::nullopt, std::nullopt}});
    h.startDay();
    h.engine->scenes().gotoScene("mainMenu", effect("fade", 400)); // discards the day
    h.run(600);
    ASSERT_EQ(h.engine->scenes().cached("game"), nullptr);
    fakes.network->release(); // must not crash or touch the gone scene
    h.run(100);
    h.run(3000); // nor the wait running out
}

TEST(Roster, PayingFriendSpendingGrows) {
    Game h{onDevice()};
    useSocialFakes(h);
    cachedFriend(h, "1001", "Ann");
    skipPrompts(h);
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return !g.friends.empty() && g.friends.front()->sitDown; }, 5000));
    auto f = g.friends.front();
    long long price = 0;
    for (const auto& o : f->orders)
        price += o.price;
    // Counted before the loop, so the number of meals does not depend on what eat does to the
    // list.
    const size_t orders = f->orders.size();
    for (size_t i = 0; i < orders; ++i) {
        f->eat(g.view(), nullptr);
        h.run(3100);
    }
    ASSERT_TRUE(h.runUntil([&] { return g.totalCustomer == 1; }, 2000));
    const long long paid = price + dayRules::tip(3, 0, price);
    // With one customer served, the friend's spending and the day's earning are the same sum, tip
    // included.
    EXPECT_EQ(h.db().getFriendData("1001")->spending, paid);
    EXPECT_EQ(g.dailyEarning, paid);
}
