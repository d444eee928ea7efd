#include <gtest/gtest.h>

#include <fstream>

#include "game/datas/DayRules.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly;
using testsupport::Game;
using testsupport::onDevice;

namespace {

// A signed-in player with one friend; its photo is cached, fails, or never answers.
class FakeSession : public svc::SocialSession {
  public:
    enum class Photo { Cached, Fails, Silent } photo = Photo::Cached;
    std::string dir;
    int requests = 0;
    bool isLogin() const override { return true; }
    std::optional<svc::FriendInfo> getRandomFriend() override {
        return svc::FriendInfo{"1001", "Ann O'Neil"};
    }
    void getFriendImage(const std::string& id,
                        std::function<void(const svc::FriendImageResult&)> done) override {
        ++requests;
        if (photo == Photo::Cached)
            done({false, id + ".png"});
        else if (photo == Photo::Fails)
            done({true, {}});
        else
            pending = std::move(done);
    }
    std::optional<svc::FriendInfo> getFriendData(const std::string& id) override {
        return svc::FriendInfo{id, "Ann O'Neil"};
    }
    std::string cachesDir() const override { return dir; }
    std::function<void(const svc::FriendImageResult&)> pending;
};

} // namespace

TEST(Roster, FriendsWithCachedPhotosBecomeCustomersAtOnce) {
    Game h{onDevice()};
    auto session = std::make_shared<FakeSession>();
    session->dir = h.dir.string();
    h.state->fbUtil = session;
    h.db().insertFriendRow("1001", "Ann O'Neil", std::nullopt, std::nullopt, std::nullopt);
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
    auto& g = h.startDay();
    ASSERT_EQ(g.friends.size(), 10u);
    for (const auto& f : g.friends) {
        EXPECT_EQ(f->getFbId(), "1001");
        EXPECT_FALSE(f->view->has("head"));
    }
}

TEST(Roster, FailedPhotosGiveOneWalkInEach) {
    Game h{onDevice()};
    auto session = std::make_shared<FakeSession>();
    session->photo = FakeSession::Photo::Fails;
    h.state->fbUtil = session;
    auto& g = h.startDay();
    EXPECT_EQ(session->requests, 10);
    ASSERT_EQ(g.friends.size(), 10u);
    for (const auto& f : g.friends)
        EXPECT_TRUE(f->getFbId().empty());
}

TEST(Roster, LateAnswerAfterTheDayIsGoneIsDropped) {
    Game h{onDevice()};
    auto session = std::make_shared<FakeSession>();
    session->photo = FakeSession::Photo::Silent;
    h.state->fbUtil = session;
    h.startDay();
    auto late = session->pending;
    h.engine->scenes().gotoScene("mainMenu", effect("fade", 400)); // discards the day
    h.run(600);
    ASSERT_EQ(h.engine->scenes().cached("game"), nullptr);
    late({false, "1001.png"}); // must not crash or touch the gone scene
    h.run(100);
}

TEST(Roster, PayingFriendSpendingGrows) {
    Game h{onDevice()};
    auto session = std::make_shared<FakeSession>();
    session->dir = h.dir.string();
    h.state->fbUtil = session;
    h.db().insertFriendRow("1001", "Ann", std::nullopt, std::nullopt, std::nullopt);
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return !g.friends.empty() && g.friends.front()->sitDown; }, 5000));
    auto f = g.friends.front();
    long long price = 0;
    for (const auto& o : f->orders)
        price += o.price;
    const size_t orders = f->orders.size();
    for (size_t i = 0; i < orders; ++i) {
        f->eat(g.view(), nullptr);
        h.run(3100);
    }
    ASSERT_TRUE(h.runUntil([&] { return g.totalCustomer == 1; }, 2000));
    const long long paid = price + dayRules::tip(3, 0, price);
    EXPECT_EQ(h.db().getFriendData("1001")->spending, paid);
    EXPECT_EQ(g.dailyEarning, paid);
}
