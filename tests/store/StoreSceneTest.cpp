// The store driven like a player would: the real boot, virtual time and touches at the positions
// the parts are drawn at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/Engine.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/commonFunctions.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/ILevels.hpp"
#include "game/datatables/catalog.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/enhance.hpp"
#include "game/scenes/game.hpp"
#include "support/FaultVfs.hpp"
#include "support/GameHarness.hpp"
#include "support/SocialFakes.hpp"

using namespace grubbly;

namespace {

testsupport::GameOptions screen(bool tall) {
    testsupport::GameOptions o;
    o.pixelWidth = tall ? 1136 : 960;
    o.now = 1767000000;
    o.settleMs = 1000;
    return o;
}

// One game, booted on an ordinary (960x640) or a tall (1136x640) screen, with the store's ways
// in as a player uses them.
struct World : testsupport::Game {
    explicit World(bool tall = false, bool storePromptsDone = true) : Game(screen(tall)) {
        // The first start's daily reward is not what these tests are about: start from the
        // starting money.
        db().saveTotalCash(4000);
        if (storePromptsDone) { // prompts cover the cards
            db().setTutorialRan(10);
            db().setTutorialRan(11);
        }
    }
    void tapAt(eng::Vec2 p) { tap(p, 16, 100); }
    EnhanceScene* store() { return current<EnhanceScene>(); }
    ConfirmBuyOverlay* confirm() { return overlayScene<ConfirmBuyOverlay>(); }

    void openTab(const std::string& id) {
        for (const auto& t : store()->scrollTab->tabs())
            if (t.id == id) {
                store()->scrollTab->view()->scrollTo(0, std::max(0.f, t.group->y - 100));
                run(50);
                tapAt(centreOf(*t.group));
                return;
            }
        FAIL() << "no tab " << id;
    }
    // Taps the item's card on the store's current page set, turning the slider to its page.
    void tapCard(const std::string& itemId) {
        auto* s = store();
        ASSERT_NE(s, nullptr);
        for (size_t i = 0; i < s->cards.size(); ++i)
            if (s->cards[i]->item->itemId == itemId) {
                s->slider->gotoPage(static_cast<int>(i / 6) + 1, false);
                run(50);
                tapAt(centreOf(*s->cards[i]->view));
                run(500); // zoomed in, and settled: a tap at once would be taken for a stray one
                return;
            }
        FAIL() << "no card " << itemId;
    }
    // Card, then the confirmation's action button.
    void choose(const std::string& itemId) {
        tapCard(itemId);
        ASSERT_NE(confirm(), nullptr) << itemId;
        ASSERT_NE(confirm()->actionButton, nullptr) << itemId;
        tapAt(centreOf(*confirm()->actionButton));
        run(300);
    }
    // Every text shown by a toast right now.
    std::string toasts() {
        std::string all;
        std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
            if (o.kind() == eng::Kind::Text) all += static_cast<const eng::Text&>(o).text() + "|";
            if (auto* g = dynamic_cast<const eng::Group*>(&o))
                for (const auto& c : g->children())
                    walk(*c);
        };
        walk(engine->toastLayer());
        return all;
    }
    void clearToasts() { engine->toastLayer().removeAll(); }
};

} // namespace

TEST(StoreScene, OpensOnTheIngredientPageCheapestFirstSixToAPage) {
    World w;
    w.go("enhance");
    auto* s = w.store();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->currentPage, "ingredient");
    ASSERT_EQ(s->cards.size(), 30u); // 25 ingredients and 5 patties
    for (size_t i = 1; i < s->cards.size(); ++i)
        EXPECT_LE(s->cards[i - 1]->item->unlockPrice, s->cards[i]->item->unlockPrice);
    EXPECT_EQ(s->slider->pageCount(), 5);
    // Two rows of three, 100 apart across and 90 down.
    auto a = World::centreOf(*s->cards[0]->view), b = World::centreOf(*s->cards[1]->view),
         d = World::centreOf(*s->cards[3]->view);
    EXPECT_NEAR(b.x - a.x, 100, 0.5);
    EXPECT_NEAR(d.y - a.y, 90, 0.5);
    EXPECT_NEAR(d.x, a.x, 0.5);
    EXPECT_EQ(s->cashText->text(), "4,000");

    // Arrows turn one page, never past the ends.
    w.tapAt(World::centreOf(*s->leftArrow));
    w.run(500);
    EXPECT_EQ(s->slider->currentPage(), 1);
    for (int i = 0; i < 6; ++i) {
        w.tapAt(World::centreOf(*s->rightArrow));
        w.run(500);
    }
    EXPECT_EQ(s->slider->currentPage(), 5);
}

TEST(StoreScene, CardLooks) {
    World w;
    w.go("enhance");
    auto* s = w.store();
    ICard* login = s->findCard("ingredient_13");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->currentState, CardState::lock);
    EXPECT_NE(login->lock, nullptr);
    EXPECT_EQ(login->priceText->text(), "Login");

    ICard* pickle = s->findCard("ingredient_8");
    EXPECT_EQ(pickle->currentState, CardState::price);
    EXPECT_NE(pickle->buyBanner, nullptr);
    EXPECT_EQ(pickle->priceText->text(), "G$3,500");
    // Not owned: nothing is written and the look stays.
    pickle->setInUse(true, w.db());
    EXPECT_EQ(pickle->currentState, CardState::price);
    EXPECT_FALSE(w.owns("ingredient_8"));

    ICard* cheese = s->findCard("ingredient_4");
    EXPECT_EQ(cheese->currentState, CardState::inUse);
    EXPECT_TRUE(cheese->inUseTick->isVisible);
    cheese->setInUse(false, w.db());
    EXPECT_EQ(cheese->currentState, CardState::notUse);
    EXPECT_EQ(cheese->priceText->alpha, 0);
    EXPECT_FALSE(cheese->inUseTick->isVisible);
    EXPECT_FALSE(w.inUse("ingredient_4"));
    cheese->setInUse(true, w.db());
    EXPECT_EQ(cheese->priceText->alpha, 1);
    EXPECT_TRUE(cheese->inUseTick->isVisible);
    EXPECT_TRUE(w.inUse("ingredient_4"));
}

TEST(StoreScene, IngredientLimitOnBothScreenShapes) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "tall" : "ordinary");
        World w(tall);
        const int limit = tall ? 12 : 9;
        // Own every ingredient; fill the desk up to the limit (patty_1, cheese and salad are in use).
        for (int i = 1; i <= 25; ++i)
            w.db().addItem("ingredient_" + std::to_string(i), "ingredient");
        int inUse = 1; // patty_1
        for (int i = 1; inUse < limit; ++i) {
            w.db().setUseItem("ingredient_" + std::to_string(i), true);
            ++inUse;
        }
        w.db().saveTotalCash(1000000);
        w.go("enhance");
        const std::string next = "ingredient_" + std::to_string(limit); // owned, out of use
        ASSERT_FALSE(w.inUse(next));
        w.choose(next);
        EXPECT_FALSE(w.inUse(next));
        EXPECT_EQ(w.store()->findCard(next)->currentState, CardState::notUse);
        EXPECT_NE(w.toasts().find(std::to_string(limit) + " pieces"), std::string::npos) << w.toasts();

        // Buying a patty at the limit: bought, out of use, and told.
        w.clearToasts();
        w.choose("patty_3");
        EXPECT_TRUE(w.owns("patty_3"));
        EXPECT_FALSE(w.inUse("patty_3"));
        EXPECT_NE(w.toasts().find(std::to_string(limit) + " pieces"), std::string::npos);

        // Room again after one goes out.
        w.choose("ingredient_1");
        EXPECT_FALSE(w.inUse("ingredient_1"));
        w.choose(next);
        EXPECT_TRUE(w.inUse(next));
    }
}

TEST(StoreScene, TheLastPattyStaysInUse) {
    World w;
    w.go("enhance");
    w.choose("patty_1");
    EXPECT_TRUE(w.inUse("patty_1"));
    EXPECT_NE(w.toasts().find("patty"), std::string::npos);
}

TEST(StoreScene, CondimentsTwoToThree) {
    World w;
    w.go("enhance");
    w.openTab("condiment");
    ASSERT_EQ(w.store()->currentPage, "condiment");
    w.choose("condiment_1");
    EXPECT_TRUE(w.inUse("condiment_1"));
    EXPECT_FALSE(w.toasts().empty());

    w.clearToasts();
    w.choose("condiment_3"); // bought for 800 and in use: three now
    EXPECT_TRUE(w.inUse("condiment_3"));
    EXPECT_EQ(w.db().getTotalCash(), 3200);

    w.clearToasts();
    w.choose("condiment_4"); // bought for 2,000 while three are in use: kept out, no toast
    EXPECT_TRUE(w.owns("condiment_4"));
    EXPECT_FALSE(w.inUse("condiment_4"));
    EXPECT_EQ(w.toasts(), "");
    EXPECT_EQ(w.store()->findCard("condiment_4")->currentState, CardState::notUse);

    w.choose("condiment_4"); // USE with three in use: refused, with the toast
    EXPECT_FALSE(w.inUse("condiment_4"));
    EXPECT_NE(w.toasts().find("3"), std::string::npos);

    w.choose("condiment_1"); // with three in use one may go
    EXPECT_FALSE(w.inUse("condiment_1"));
}

TEST(StoreScene, BuyingASodaSwapsTheOneInUseAndOkKeepsIt) {
    World w;
    w.go("enhance");
    w.openTab("soda");
    w.choose("soda_2");
    EXPECT_TRUE(w.inUse("soda_2"));
    EXPECT_FALSE(w.inUse("soda_1"));
    EXPECT_EQ(w.store()->findCard("soda_1")->currentState, CardState::notUse);
    EXPECT_EQ(w.confirm(), nullptr);
    w.choose("soda_2"); // "OK"
    EXPECT_TRUE(w.inUse("soda_2"));
    w.choose("soda_1"); // "USE"
    EXPECT_TRUE(w.inUse("soda_1"));
    EXPECT_FALSE(w.inUse("soda_2"));
}

// A quick second tap on the button that closed the pop-up is swallowed, not taken by the card
// the pop-up uncovered.
TEST(StoreScene, ADoubleTapOnThePopUpsButtonStaysWithIt) {
    World w;
    w.go("enhance");
    w.tapCard("ingredient_8");
    ASSERT_NE(w.confirm(), nullptr);
    const eng::Vec2 buy = World::centreOf(*w.confirm()->actionButton);
    w.tap(buy, 16, 100);
    w.tap(buy, 16, 300);
    EXPECT_EQ(w.confirm(), nullptr);
    EXPECT_EQ(w.overlay(), "");
    EXPECT_TRUE(w.owns("ingredient_8"));
    EXPECT_EQ(w.db().getTotalCash(), 500);
}

// Each tab's badge says what the cash buys of its type now: after a purchase that leaves too
// little for a tab, its badge goes.
TEST(StoreScene, TabBadgesShowWhatTheCashBuysNow) {
    World w;
    w.db().saveTotalCash(4100);
    w.go("enhance");
    auto badges = [&] {
        std::map<std::string, int> shown;
        for (const auto& t : w.store()->scrollTab->tabs())
            for (const auto& c : t.group->children())
                if (c->name == "affordCount" && !c->removed()) shown[t.id] += *c->get<int>("count");
        return shown;
    };
    auto expected = [&] {
        std::map<std::string, int> want;
        for (const auto& t : w.store()->scrollTab->tabs())
            if (int n = commonFunctions::affordableCount(t.id, w.db(), w.catalog()); n > 0) want[t.id] = n;
        return want;
    };
    EXPECT_EQ(badges(), expected());
    EXPECT_GT(badges()["condiment"], 0);
    w.choose("ingredient_8"); // the pickle, 3,500
    ASSERT_EQ(w.db().getTotalCash(), 600);
    EXPECT_EQ(badges(), expected());
    EXPECT_EQ(badges().count("condiment"), 0u);
}

TEST(StoreScene, ExactCashAndFreeItems) {
    World w;
    // No shop item is free out of the box; make the first sundae free for this test.
    w.catalog().find("sundae_1")->unlockPrice = 0; // this game's catalogue only
    w.db().saveTotalCash(1000);
    w.go("enhance");
    w.openTab("sundae");
    ASSERT_FALSE(w.owns("sundae_1"));
    EXPECT_EQ(w.store()->findCard("sundae_1")->currentState, CardState::notUse);
    w.tapCard("sundae_1");
    ASSERT_NE(w.confirm(), nullptr);
    ASSERT_NE(w.confirm()->actionButton, nullptr);
    w.tapAt(World::centreOf(*w.confirm()->actionButton));
    w.run(300);
    EXPECT_TRUE(w.inUse("sundae_1"));
    EXPECT_EQ(w.db().getTotalCash(), 1000);

    w.choose("sundae_2"); // 1,000: all the player has
    EXPECT_TRUE(w.inUse("sundae_2"));
    EXPECT_FALSE(w.inUse("sundae_1"));
    EXPECT_EQ(w.db().getTotalCash(), 0);
    EXPECT_EQ(w.store()->cashText->text(), "0");

    // Short of money: the coin buttons instead of a buy button; nothing is taken.
    w.tapCard("sundae_3");
    ASSERT_NE(w.confirm(), nullptr);
    EXPECT_EQ(w.confirm()->actionButton, nullptr);
    ASSERT_NE(w.confirm()->getFreeButton, nullptr);
    w.tapAt(World::centreOf(*w.confirm()->getFreeButton));
    w.run(300);
    EXPECT_EQ(w.store()->currentPage, "free");
    EXPECT_FALSE(w.owns("sundae_3"));
}

TEST(StoreScene, ClosingWithoutAChoiceChangesNothing) {
    World w;
    w.go("enhance");
    w.tapCard("ingredient_8");
    ASSERT_NE(w.confirm(), nullptr);
    w.tapAt(World::centreOf(*w.confirm()->closeArea));
    w.run(300);
    EXPECT_EQ(w.confirm(), nullptr);
    EXPECT_FALSE(w.owns("ingredient_8"));
    EXPECT_EQ(w.db().getTotalCash(), 4000);
    EXPECT_TRUE(w.state->handOver.empty());

    // The back key with a pop-up open closes the pop-up first; the next one leaves the store.
    w.tapCard("ingredient_8");
    ASSERT_NE(w.confirm(), nullptr);
    w.backKey(300);
    EXPECT_EQ(w.confirm(), nullptr);
    EXPECT_EQ(w.scene(), "enhance");
    EXPECT_FALSE(w.owns("ingredient_8"));
    EXPECT_TRUE(w.state->handOver.empty());
    w.backKey(400);
    EXPECT_NE(w.scene(), "enhance");
}

TEST(StoreScene, OperatingTimeAddsTenSecondsToTheNextDay) {
    World w;
    w.db().saveTotalCash(600);
    ILevels before(w.db(), w.catalog());
    before.loadDifficulty();
    w.go("enhance");
    w.openTab("operationtime");
    w.choose("operationtime_1");
    EXPECT_TRUE(w.inUse("operationtime_1"));
    ILevels after(w.db(), w.catalog());
    after.loadDifficulty();
    EXPECT_EQ(after.time, before.time + 10);
    w.choose("operationtime_1"); // NOT USE
    EXPECT_FALSE(w.inUse("operationtime_1"));
}

TEST(StoreScene, FromARunningDayThroughTheCoinShopAndBack) {
    World w;
    for (int i = 1; i <= 9; ++i)
        w.db().setTutorialRan(i); // the first day's walkthrough
    w.db().setTutorialRan(10);
    w.go("game");
    w.run(5000);
    auto* day = dynamic_cast<GameScene*>(w.engine->scenes().current());
    ASSERT_NE(day, nullptr);
    w.tapAt(World::centreOf(*day->storeBtn));
    w.run(600);
    ASSERT_NE(w.store(), nullptr);
    const int clockAtVisit = day->iTimer->currentTime;
    EXPECT_EQ(w.store()->returnTarget, "game");

    w.store()->openPage("sundae");
    w.tapAt(World::centreOf(*w.store()->buyCoinButton));
    w.run(600);
    EXPECT_EQ(w.engine->scenes().currentName(), "inAppPurchase");
    w.run(5000);
    w.engine->injectKey("back", eng::KeyPhase::Down);
    w.engine->injectKey("back", eng::KeyPhase::Up);
    w.run(600);
    ASSERT_NE(w.store(), nullptr) << w.engine->scenes().currentName();
    EXPECT_EQ(w.store()->returnTarget, "game");
    EXPECT_EQ(w.store()->currentPage, "ingredient"); // the coin button opened it before leaving

    // Short of money on another page: BUY COIN, then back, finds that page as it was.
    w.openTab("sundae");
    w.tapCard("sundae_6");
    ASSERT_NE(w.confirm(), nullptr);
    ASSERT_NE(w.confirm()->buyCoinButton, nullptr);
    w.tapAt(World::centreOf(*w.confirm()->buyCoinButton));
    w.run(600);
    EXPECT_EQ(w.engine->scenes().currentName(), "inAppPurchase");
    w.engine->injectKey("back", eng::KeyPhase::Down);
    w.engine->injectKey("back", eng::KeyPhase::Up);
    w.run(600);
    ASSERT_NE(w.store(), nullptr);
    EXPECT_EQ(w.store()->currentPage, "sundae");
    EXPECT_EQ(w.store()->slider->currentPage(), 1);
    w.openTab("ingredient");

    // Buy the pickle and see it on the desk when the day continues.
    w.choose("ingredient_8");
    EXPECT_TRUE(w.inUse("ingredient_8"));
    w.engine->injectKey("back", eng::KeyPhase::Down);
    w.engine->injectKey("back", eng::KeyPhase::Up);
    w.run(600);
    ASSERT_EQ(w.engine->scenes().current(), day);
    EXPECT_FALSE(day->isPaused);
    EXPECT_EQ(day->iTimer->currentTime, clockAtVisit);
    bool pickleOnDesk = false;
    for (const auto& c : day->iBurgerDesk->containers())
        pickleOnDesk |= c->name == "pickle";
    EXPECT_TRUE(pickleOnDesk);
    // The store button's badge counts what the smaller purse can still buy.
    const auto* badge = day->storeBtn->get<std::weak_ptr<eng::Group>>("affordCount");
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->expired());
    EXPECT_EQ(*badge->lock()->get<int>("count"),
              commonFunctions::affordableCount(std::nullopt, w.db(), w.catalog()));
    EXPECT_LT(*badge->lock()->get<int>("count"), 22);
    w.run(2500);
    EXPECT_GT(day->iTimer->currentTime, clockAtVisit);
}

TEST(StoreScene, TutorialsTenFromTheDayOnlyAndElevenAfterTheFirstPurchase) {
    World w(false, false);
    for (int i = 1; i <= 9; ++i)
        w.db().setTutorialRan(i);

    w.go("enhance"); // from the menu: no prompt
    EXPECT_FALSE(w.db().isTutorialRan(10));
    EXPECT_EQ(w.store()->tutorial.tutMask, nullptr);
    w.choose("ingredient_8");
    w.run(500);
    EXPECT_TRUE(w.db().isTutorialRan(11));
    EXPECT_NE(w.store()->tutorial.tutMask, nullptr);

    w.go("game");
    w.run(1000);
    auto* day = dynamic_cast<GameScene*>(w.engine->scenes().current());
    ASSERT_NE(day, nullptr);
    w.tapAt(World::centreOf(*day->storeBtn));
    w.run(600);
    ASSERT_NE(w.store(), nullptr);
    EXPECT_TRUE(w.db().isTutorialRan(10));
    EXPECT_NE(w.store()->tutorial.tutMask, nullptr);
}

// The prompt after the first purchase points at the free coins: a touch elsewhere does nothing,
// and one tap on them takes the prompt away and opens them, as the prompt says.
TEST(StoreScene, TheFreeCoinsPromptLeadsToTheFreeCoinsInOneTap) {
    for (bool tall : {false, true}) {
        World w(tall, false);
        for (int i = 1; i <= 9; ++i)
            w.db().setTutorialRan(i);
        w.go("enhance");
        w.choose("ingredient_8");
        w.run(500);
        auto* s = w.store();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->tutorial.promptUp()) << tall;
        ASSERT_EQ(s->tutorial.shown, 11);

        w.tapAt(World::centreOf(*s->cards.front()->view)); // on the shield
        EXPECT_EQ(w.confirm(), nullptr) << tall;
        EXPECT_TRUE(s->tutorial.promptUp()) << tall;

        w.tap(World::centreOf(*s->getFreeButton), 16, 400);
        EXPECT_FALSE(s->tutorial.promptUp()) << tall;
        EXPECT_EQ(s->currentPage, "free") << tall;
        EXPECT_EQ(w.overlay(), "") << tall;
    }
}

TEST(StoreScene, LogInUnlocksTheSignInIngredient) {
    struct Case {
        bool ownInfoOk, friendsOk, unlocked;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ownInfoOk) + std::to_string(c.friendsOk));
        World w;
        auto fakes = testsupport::useSocialFakes(w);
        // Anything not answered is an error.
        if (c.ownInfoOk) fakes.network->answer("GET", "me", R"({"id":"100001","name":"Pat"})");
        if (c.friendsOk) fakes.network->answer("GET", "me/friends", R"({"data":[]})");
        auto analytics = std::make_shared<svc::RecordingAnalytics>();
        w.state->services.analytics = analytics;
        w.go("enhance");
        w.choose("ingredient_13");
        w.run(200);
        EXPECT_EQ(fakes.network->callsOf("login").size(), c.ownInfoOk ? 2u : 1u);
        EXPECT_EQ(w.owns("ingredient_13"), c.unlocked);
        EXPECT_EQ(w.inUse("ingredient_13"), c.unlocked); // room on the desk: in use at once
        EXPECT_EQ(w.store()->findCard("ingredient_13")->currentState,
                  c.unlocked ? CardState::inUse : CardState::lock);
        const bool logged = std::find(analytics->events.begin(), analytics->events.end(),
                                      "Facebook login from store") != analytics->events.end();
        EXPECT_EQ(logged, c.unlocked);
        EXPECT_EQ(w.db().getTotalCash(), 4000);
    }
}

// With the disk full every store change fails whole: the cards, the tabs and the cash show what
// the save holds, and the player hears of it.
TEST(StoreScene, AChangeTheSaveCannotTakeLeavesTheStoreAsTheSaveHolds) {
    auto& vfs = testsupport::FaultVfs::get();
    vfs.reset();
    vfs.makeDefault();
    struct Restore {
        ~Restore() { testsupport::FaultVfs::get().restoreDefault(); }
    } restore;
    World w;
    auto fakes = testsupport::useSocialFakes(w);
    fakes.network->answer("GET", "me", R"({"id":"100001","name":"Pat"})");
    fakes.network->answer("GET", "me/friends", R"({"data":[]})");
    w.db().addItem("soda_2", "soda");
    w.go("enhance");
    const std::string told = w.state->i18n(dbManager::saveFailedKey);

    vfs.failWrites = true;
    w.openTab("soda");
    w.choose("soda_2"); // "USE": the swap
    EXPECT_TRUE(w.inUse("soda_1"));
    EXPECT_FALSE(w.inUse("soda_2"));
    EXPECT_EQ(w.store()->findCard("soda_1")->currentState, CardState::inUse);
    EXPECT_EQ(w.store()->findCard("soda_2")->currentState, CardState::notUse);
    EXPECT_NE(w.toasts().find(told), std::string::npos);

    w.choose("soda_3"); // a purchase (the run of failures has been told once)
    EXPECT_FALSE(w.owns("soda_3"));
    EXPECT_EQ(w.db().getTotalCash(), 4000);
    EXPECT_EQ(w.store()->findCard("soda_3")->currentState, CardState::price);
    EXPECT_EQ(w.store()->cashText->text(), "4,000");

    w.openTab("ingredient");
    w.choose("ingredient_13"); // unlocked by signing in
    EXPECT_FALSE(w.owns("ingredient_13"));
    EXPECT_EQ(w.store()->findCard("ingredient_13")->currentState, CardState::lock);
    EXPECT_FALSE(w.catalog().find("ingredient_13")->unlocked);

    vfs.failWrites = false; // room again: the same taps go through
    w.choose("ingredient_13");
    EXPECT_TRUE(w.inUse("ingredient_13"));
    EXPECT_EQ(w.store()->findCard("ingredient_13")->currentState, CardState::inUse);
}

TEST(StoreScene, SwipeTurnsThePageAndBackLeadsToTheMenu) {
    World w;
    w.go("mainMenu");
    w.go("enhance");
    auto* s = w.store();
    const float y = s->gridCenterY(), x = s->gridCenterX();
    w.engine->injectTouch(eng::TouchPhase::Began, x + 100, y);
    for (int i = 1; i <= 10; ++i) {
        w.engine->step(16);
        w.engine->injectTouch(eng::TouchPhase::Moved, x + 100 - 20.f * i, y);
    }
    w.engine->injectTouch(eng::TouchPhase::Ended, x - 100, y);
    w.run(800);
    EXPECT_EQ(s->slider->currentPage(), 2);
    EXPECT_EQ(w.confirm(), nullptr); // a swipe is no tap on a card

    w.tapAt(World::centreOf(*s->backButton));
    w.run(600);
    EXPECT_EQ(w.engine->scenes().currentName(), "mainMenu");
    EXPECT_TRUE(w.state->handOver.empty());
}
