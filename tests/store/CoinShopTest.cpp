// The coin shop played like a player would, against the scripted store (and the desktop sandbox
// store across restarts): what a purchase credits, what each report does, and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/widgets/Alert.hpp"
#include "game/SessionState.hpp"
#include "game/config/format.hpp"
#include "game/config/limits.hpp"
#include "game/scenes/game.hpp"
#include "game/scenes/inAppPurchase.hpp"
#include "services/DesktopPurchases.hpp"
#include "support/GameHarness.hpp"
#include "support/LockHolder.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using svc::TransactionState;
using testsupport::Game;

namespace {

constexpr long long kStart = 4000;

testsupport::GameOptions device(std::optional<std::filesystem::path> dir = std::nullopt) {
    testsupport::GameOptions o;
    o.now = 1767000000;
    o.settleMs = 1000;
    o.dataDir = std::move(dir);
    return o;
}

struct Shop : Game {
    explicit Shop(testsupport::GameOptions o = device()) : Game(std::move(o)) {
        db().saveTotalCash(kStart);
        for (int i = 1; i <= 12; ++i)
            db().setTutorialRan(i); // no prompts over the day or the store
    }
    InAppPurchaseScene* shop() { return current<InAppPurchaseScene>(); }

    // A day running for a while, then the pause menu's buy-coin choice.
    GameScene& fromPausedDay() {
        auto& day = startDay();
        run(2500);
        backKey(600); // the pause menu down, and settled
        EXPECT_EQ(overlay(), "gamePause");
        EXPECT_TRUE(tapNamed("buyCoin"));
        run(500);
        EXPECT_EQ(scene(), "inAppPurchase");
        return day;
    }
    void openShop() {
        go("inAppPurchase", nullptr, 400);
        ASSERT_NE(shop(), nullptr);
    }
    // A tap on the pack's panel, the strip scrolled so it shows.
    void tapPack(const std::string& itemId) {
        auto* s = shop();
        ASSERT_NE(s, nullptr);
        for (const auto& p : s->panels)
            if (p->name == "pack_" + itemId) {
                s->strip->scrollTo(std::max(0.f, p->x - 200), 0);
                run(50);
                tap(centreOf(*p), 30, 30);
                return;
            }
        FAIL() << "no pack " << itemId;
    }
    std::string product(int n) const {
        return state->purchaseHelper->productIdentifier(coinPacks(state->keys.PACKAGEID)[6 - n]);
    }
    // The texts on the toast layer, newest last.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& g : engine->toastLayer().children())
            if (auto* group = dynamic_cast<eng::Group*>(g.get()))
                for (const auto& c : group->children())
                    if (auto* t = dynamic_cast<eng::Text*>(c.get())) out.push_back(t->text());
        return out;
    }
    bool toastShown(const std::string& key) const {
        const auto t = toasts();
        return std::find(t.begin(), t.end(), state->i18n(key)) != t.end();
    }
    std::string shownCash() { return shop() ? shop()->cashText->text() : "<no shop>"; }
};

} // namespace

// The way through the pause menu: coin_3 adds G$200,000 exactly once, however often the store
// reports it, ends advertising, and both ways back resume the day where it stopped.
TEST(CoinShop, BuyingCoin3FromAPausedDayCreditsOnceAndTheDayResumes) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "quit button");
        Shop g;
        auto& day = g.fromPausedDay();
        const int clock = day.iTimer->currentTime;
        EXPECT_EQ(g.shop()->returnTarget, "game");
        EXPECT_EQ(g.store->inits, 1);
        EXPECT_EQ(g.shownCash(), "4,000");

        g.tapPack("coin_3");
        ASSERT_EQ(g.store->purchased, std::vector<std::string>{g.product(3)});
        ASSERT_NE(g.state->purchaseHelper->loadingMessage(), nullptr);
        EXPECT_TRUE(g.toastShown("inapploading"));
        g.run(3000);
        EXPECT_NE(g.state->purchaseHelper->loadingMessage(), nullptr); // stays until the store answers
        ASSERT_TRUE(g.store->answer(TransactionState::Purchased));
        g.run(100);
        EXPECT_EQ(g.db().getTotalCash(), kStart + 200000);
        EXPECT_EQ(g.shownCash(), "204,000");
        EXPECT_TRUE(g.db().isAdRemoved());
        EXPECT_EQ(g.state->purchaseHelper->loadingMessage(), nullptr);
        const auto t = g.store->reported.back();
        EXPECT_TRUE(g.store->isFinished(t.identifier));
        EXPECT_TRUE(g.db().isTransactionCredited(t.identifier));

        // The same transaction again (a store that was not told in time) pays nothing more.
        g.store->replay(t);
        g.run(100);
        EXPECT_EQ(g.db().getTotalCash(), kStart + 200000);
        EXPECT_EQ(g.store->finished.size(), 2u);

        if (byBackKey)
            g.backKey(20);
        else
            ASSERT_TRUE(g.tapNamed("shopQuit", 30, 20));
        ASSERT_EQ(g.scene(), "game");
        EXPECT_EQ(&g.day(), &day);
        EXPECT_FALSE(day.isPaused);
        EXPECT_EQ(day.iTimer->currentTime, clock);
        EXPECT_EQ(day.iBank->totalCash, kStart + 200000);
        g.run(2100);
        EXPECT_GT(day.iTimer->currentTime, clock);
    }
}

TEST(CoinShop, WhatEachReportDoes) {
    struct Case {
        TransactionState state;
        long long credited;
        const char* toast; // nullptr: none
    } cases[] = {
        {TransactionState::Purchased, 20000, nullptr},
        {TransactionState::Restored, 20000, nullptr}, // credited like a purchase
        {TransactionState::Cancelled, 0, "transactioncancelled"},
        {TransactionState::Failed, 0, "transactionfailed"},
        {TransactionState::Refunded, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(svc::toString(c.state));
        Shop g;
        g.openShop();
        g.tapPack("coin_1");
        ASSERT_TRUE(g.store->answer(c.state));
        g.run(100);
        EXPECT_EQ(g.db().getTotalCash(), kStart + c.credited);
        EXPECT_EQ(g.shownCash(), formatPrice(kStart + c.credited));
        EXPECT_EQ(g.db().isAdRemoved(), c.credited > 0);
        EXPECT_EQ(g.state->purchaseHelper->loadingMessage(), nullptr);
        EXPECT_FALSE(g.toastShown("inapploading"));
        if (c.toast) {
            EXPECT_TRUE(g.toastShown(c.toast));
        }
        EXPECT_TRUE(g.store->isFinished(g.store->reported.back().identifier)); // every state is finished
    }
    // A product the game does not sell: finished, nothing paid.
    Shop g;
    g.openShop();
    const auto t = g.store->report(TransactionState::Purchased, "com.other.cash9");
    g.run(100);
    EXPECT_EQ(g.db().getTotalCash(), kStart);
    EXPECT_FALSE(g.db().isAdRemoved());
    EXPECT_TRUE(g.store->isFinished(t.identifier));
}

// The listener outlives the shop: a report that comes after the player has left (and the store
// has discarded the shop) is still paid, once, and the running day's next payment adds to it.
TEST(CoinShop, LateReportIsCreditedOnceAfterTheShopHasGone) {
    Shop g;
    auto& day = g.fromPausedDay();
    g.tapPack("coin_4");
    g.backKey(600);
    ASSERT_EQ(g.scene(), "game");
    g.tap(Game::centreOf(*day.storeBtn), 30, 500);
    ASSERT_EQ(g.scene(), "enhance"); // which discards the shop
    ASSERT_EQ(g.engine->scenes().cached("inAppPurchase"), nullptr);
    g.backKey(600);
    ASSERT_EQ(g.scene(), "game");
    ASSERT_FALSE(day.isPaused);

    ASSERT_TRUE(g.store->answer(TransactionState::Purchased));
    g.run(100);
    EXPECT_EQ(g.db().getTotalCash(), kStart + 400000);
    day.iBank->addCash(30); // a customer pays
    EXPECT_EQ(g.db().getTotalCash(), kStart + 400000 + 30);
    g.store->replay(g.store->reported.back());
    g.store->report(TransactionState::Restored, g.product(4), g.store->reported.back().identifier);
    g.run(100);
    EXPECT_EQ(g.db().getTotalCash(), kStart + 400000 + 30);
    // The shop built afresh shows it, and the store was started only once in the run.
    g.go("inAppPurchase", nullptr, 400);
    EXPECT_EQ(g.shownCash(), "404,030");
    EXPECT_EQ(g.store->inits, 1);
}

TEST(CoinShop, LoadingMessageGoesWithAReportOrTheNextPurchase) {
    Shop g;
    g.openShop();
    g.tapPack("coin_1");
    auto first = g.state->purchaseHelper->loadingMessage();
    ASSERT_NE(first, nullptr);
    g.tapPack("coin_2");
    auto second = g.state->purchaseHelper->loadingMessage();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->removed());
    const auto shown = g.toasts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), g.state->i18n("inapploading")), 1);
    ASSERT_TRUE(g.store->answer(TransactionState::Cancelled)); // the first purchase's answer
    g.run(50);
    EXPECT_TRUE(second->removed());
    EXPECT_EQ(g.state->purchaseHelper->loadingMessage(), nullptr);
}

TEST(CoinShop, PanelsInOrderWithPricesAndBadges) {
    Shop g;
    g.openShop();
    auto* s = g.shop();
    ASSERT_EQ(s->panels.size(), 6u);
    EXPECT_FLOAT_EQ(s->strip->scrollWidth(), 882);
    EXPECT_FLOAT_EQ(s->strip->width(), g.engine->actualContentWidth() + 10);
    struct Row {
        const char* itemId;
        const char* value;
        const char* price;
        const char* badge; // nullptr: none
    } rows[] = {{"coin_6", "G$1,600,000", "USD19.99", "75"}, {"coin_5", "G$800,000", "USD12.99", "68"},
                {"coin_4", "G$400,000", "USD9.99", "50"},    {"coin_3", "G$200,000", "USD4.99", "50"},
                {"coin_2", "G$60,000", "USD1.99", "34"},     {"coin_1", "G$20,000", "USD0.99", nullptr}};
    auto text = [](eng::Group& g, const std::string& name) -> std::string {
        for (const auto& c : g.children()) {
            if (auto* t = dynamic_cast<eng::Text*>(c.get()); t && t->name == name) return t->text();
            if (auto* sub = dynamic_cast<eng::Group*>(c.get());
                sub && (sub->name == "buy" || sub->name == "badge"))
                for (const auto& cc : sub->children())
                    if (auto* t = dynamic_cast<eng::Text*>(cc.get()); t && t->name == name) return t->text();
        }
        return "<none>";
    };
    for (int i = 0; i < 6; ++i) {
        auto& p = *s->panels[i];
        SCOPED_TRACE(rows[i].itemId);
        EXPECT_EQ(p.name, std::string("pack_") + rows[i].itemId);
        EXPECT_FLOAT_EQ(p.x, 147.f * (i + 1) - 73.5f);
        EXPECT_EQ(text(p, "value"), rows[i].value);
        EXPECT_EQ(text(p, "price"), rows[i].price);
        EXPECT_EQ(text(p, "discount"), rows[i].badge ? rows[i].badge : "<none>");
    }
    // The product ids are the same on both store platforms: <PACKAGEID>.cash<N>.
    for (const auto& pack : s->packs)
        EXPECT_EQ(pack.productIds.at("Android"), pack.productIds.at("iPhone OS"));
}

// A thousand of the largest pack, on top of more than 2^31: still exact, also after a restart.
TEST(CoinShop, AThousandLargestPacksStayExact) {
    testsupport::TempDir dir;
    const long long start = (1LL << 31) + 7;
    {
        Shop g(device(dir.path));
        g.db().saveTotalCash(start);
        g.openShop();
        for (int i = 0; i < 1000; ++i)
            g.store->report(TransactionState::Purchased, g.product(6));
        g.run(50);
        EXPECT_EQ(g.db().getTotalCash(), start + 1000 * 1600000LL);
        EXPECT_EQ(g.shownCash(), formatPrice(start + 1000 * 1600000LL));
        EXPECT_EQ(g.store->finished.size(), 1000u);
    }
    Game again(device(dir.path));
    EXPECT_EQ(again.db().getTotalCash(), start + 1000 * 1600000LL);
    static_assert(1000 * 1600000LL + (1LL << 31) < kMaxMoney);
}

namespace {

// The sandbox store with its finishing cut off, as if the game were killed just after crediting.
struct NeverFinishes : svc::PurchaseService {
    std::shared_ptr<svc::DesktopPurchaseService> inner;
    bool isAvailable(const std::string& s) const override { return inner->isAvailable(s); }
    void init(const std::string& n, std::vector<svc::StoreProduct> p, svc::TransactionListener l) override {
        inner->init(n, std::move(p), std::move(l));
    }
    void purchase(const std::vector<std::string>& ids) override { inner->purchase(ids); }
    void finishTransaction(const svc::Transaction&) override {}
};

} // namespace

// The sandbox store keeps a purchase until the game finishes it and reports it again at the next
// start. A run that ends before the credit is paid then; one that ends after it is not paid twice.
TEST(CoinShop, SandboxPurchaseSurvivesAnEndAtEitherSideOfTheCredit) {
    for (const bool credited : {false, true}) {
        SCOPED_TRACE(credited ? "ended after the credit" : "ended before the credit");
        testsupport::TempDir dir;
        std::shared_ptr<svc::DesktopPurchaseService> sandbox;
        {
            auto o = device(dir.path);
            o.services = [&](eng::Engine& e, grubbly::BootOptions& s) {
                sandbox =
                    std::make_shared<svc::DesktopPurchaseService>(e, svc::DesktopPurchaseOptions{true, {}});
                auto cut = std::make_shared<NeverFinishes>();
                cut->inner = sandbox;
                s.store = cut;
            };
            Shop g(o);
            g.openShop();
            g.tapPack("coin_3");
            auto alert = sandbox->currentAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->buttonLabel(1), "Buy");
            const eng::Rect2 b = alert->buttonBounds(1);
            g.tap(b.x + b.w / 2, b.y + b.h / 2, 16, 0); // Buy: the sandbox keeps the purchase now
            if (credited) g.run(100);                   // the report arrives and is paid
            EXPECT_EQ(g.db().getTotalCash(), kStart + (credited ? 200000 : 0));
        }
        // The next start: the sandbox reports the purchase again once the shop starts the store.
        auto o = device(dir.path);
        o.services = [](eng::Engine& e, grubbly::BootOptions& s) {
            s.store = std::make_shared<svc::DesktopPurchaseService>(e, svc::DesktopPurchaseOptions{true, {}});
        };
        {
            Game again(o);
            EXPECT_EQ(again.db().getTotalCash(), kStart + (credited ? 200000 : 0));
            again.go("inAppPurchase", nullptr, 400);
            EXPECT_EQ(again.db().getTotalCash(), kStart + 200000);
            EXPECT_TRUE(again.db().isAdRemoved());
        }
        // Now finished: a third start pays nothing.
        Game third(o);
        third.go("inAppPurchase", nullptr, 400);
        EXPECT_EQ(third.db().getTotalCash(), kStart + 200000);
    }
}

// A run that plays on the memory copy (the save held by another process at start) can keep no
// coins: it asks the store for none, and a purchase the store reports stays the store's until a
// start that can save pays it, once.
TEST(CoinShop, OnARunThatCannotBeSavedPurchasesWaitForTheSave) {
    testsupport::TempDir dir;
    auto sandboxed = [&](std::shared_ptr<svc::DesktopPurchaseService>* keep) {
        auto o = device(dir.path);
        o.services = [keep](eng::Engine& e, grubbly::BootOptions& s) {
            auto store =
                std::make_shared<svc::DesktopPurchaseService>(e, svc::DesktopPurchaseOptions{true, {}});
            if (keep) *keep = store;
            s.store = store;
        };
        return o;
    };
    const auto pending = [&] {
        return testsupport::readAll(dir.path / "Documents" / "sandbox-store.json").find("unfinished") !=
                   std::string::npos &&
               testsupport::readAll(dir.path / "Documents" / "sandbox-store.json").find("cash3") !=
                   std::string::npos;
    };
    {
        // Bought, and the run ended before the credit.
        std::shared_ptr<svc::DesktopPurchaseService> sandbox;
        auto o = device(dir.path);
        o.services = [&](eng::Engine& e, grubbly::BootOptions& s) {
            sandbox = std::make_shared<svc::DesktopPurchaseService>(e, svc::DesktopPurchaseOptions{true, {}});
            auto cut = std::make_shared<NeverFinishes>();
            cut->inner = sandbox;
            s.store = cut;
        };
        Shop g(o);
        g.openShop();
        g.tapPack("coin_3");
        auto alert = sandbox->currentAlert();
        ASSERT_NE(alert, nullptr);
        const eng::Rect2 b = alert->buttonBounds(1);
        g.tap(b.x + b.w / 2, b.y + b.h / 2, 16, 0);
    }
    ASSERT_TRUE(pending());
    {
        testsupport::LockHolder other(dir.path / "Documents" / "data.db", 60000, true);
        ASSERT_TRUE(other.held());
        std::shared_ptr<svc::DesktopPurchaseService> sandbox;
        Shop g(sandboxed(&sandbox));
        ASSERT_TRUE(g.db().isMemoryOnly());
        g.openShop();
        g.run(100);
        EXPECT_TRUE(g.toastShown("coinslater"));
        EXPECT_EQ(g.db().getTotalCash(), kStart);
        EXPECT_FALSE(g.db().isAdRemoved());
        g.run(2500);
        g.tapPack("coin_1");
        g.run(50);
        EXPECT_EQ(sandbox->currentAlert(), nullptr); // no purchase asked for
        EXPECT_TRUE(g.toastShown("coinsneedsave"));
    }
    EXPECT_TRUE(pending()); // still the store's
    Game again(sandboxed(nullptr));
    ASSERT_FALSE(again.db().isMemoryOnly());
    const long long before = again.db().getTotalCash();
    again.go("inAppPurchase", nullptr, 400);
    EXPECT_EQ(again.db().getTotalCash(), before + 200000);
    EXPECT_FALSE(pending());
}
