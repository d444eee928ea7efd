// Every change that moves money or an item together with another write, on its own: one commit
// when the disk takes it, nothing at all (in the file and in the game) when it does not, and the
// player told.
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "game/datas/IBank.hpp"
#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/coin.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/purchaseHelper.hpp"
#include "game/helpers/rewardHelper.hpp"
#include "game/overlays/confirmResetRules.hpp"
#include "game/overlays/followReward.hpp"
#include "game/scenes/endOfDayRules.hpp"
#include "services/FakePurchases.hpp"
#include "support/FaultVfs.hpp"
#include "support/LockHolder.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using testsupport::FaultVfs;
using testsupport::LogCapture;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

struct Save {
    TempDir dir;
    std::vector<std::string> notices, toasts;
    std::unique_ptr<dbManager> db;
    Catalog catalog{ItemTypes::standard(), Translator("en")};
    // gameWaits: the game's own waits for another process's lock (a begin gives up after about 0.4 s).
    explicit Save(bool gameWaits = false) {
        FaultVfs::get().reset();
        SaveOptions o;
        o.vfs = FaultVfs::name;
        if (!gameWaits) {
            o.busyTimeoutMs = 20;
            o.retryPauseMs = 5;
        }
        db = std::make_unique<dbManager>(
            dir.path, 4000, o, [] { return static_cast<std::time_t>(1777716000); }, // 2 May 2026
            [this](const std::string& t) { toasts.push_back(t); });
        db->setSaveProblemHook([this](const std::string& k) { notices.push_back(k); });
    }
    // Everything the file holds, and the game's own record.
    std::vector<std::string> onFile() {
        RawDb raw(dir.db());
        std::vector<std::string> all;
        for (const char* q :
             {"SELECT settings FROM settingsTable", "SELECT itemId, inUse FROM itemTable ORDER BY itemId",
              "SELECT day, sales FROM dailySalesTable", "SELECT id, spending FROM friendsTable",
              "SELECT transactionId, value FROM purchaseTable"})
            for (auto& r : raw.rows(q))
                all.push_back(std::move(r));
        return all;
    }
};

// change returns true only when the whole change took effect, so the same function serves the good
// run and the failing one. setUp may be left empty, and callers test it before calling; its writes
// are kept out of what is measured.
struct Case {
    const char* what;
    std::function<void(Save&)> setUp;
    std::function<bool(Save&)> change;
};

const DateRecord kToday{2026, 5, 2};

// A coin pack reported by the store: true when it was paid and the store told it is done (a
// failed credit leaves the transaction unfinished, for the store to report again).
bool coinPackReported(Save& s) {
    // Builds a new shop and store on every call, so the retry after a failed write does not lean
    // on objects left from the first attempt. The cash is read before the report, and all four
    // effects must hold together for a true result.
    static const Translator en("en");
    eng::Engine engine(eng::LaunchOptions{});
    auto store = std::make_shared<svc::ScriptedPurchaseService>();
    purchaseHelper shop(engine, store, en, "Android");
    const auto packs = coinPacks("com.example.grubbly");
    shop.initStore({{packs, {}}}, *s.db);
    const long long cash = s.db->getTotalCash();
    const auto t = store->report(svc::TransactionState::Purchased, shop.productIdentifier(packs.back()));
    store->deliver();
    return store->isFinished(t.identifier) && s.db->isTransactionCredited(t.identifier) &&
           s.db->isAdRemoved() && s.db->getTotalCash() == cash + packs.back().value;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"daily claim of an item (streak day 4)",
         [](Save& s) {
             // Three days claimed and a last run on 1 May, the day before kToday, make this claim
             // the fourth of the streak.
             s.db->setRewardDay(3);
             s.db->setLastRun({2026, 5, 1});
         },
         [](Save& s) { return rewardHelper::claimDailyReward(*s.db, s.catalog, kToday, {}).has_value(); }},
        {"daily claim of an ingredient put in use (streak day 5)",
         [](Save& s) {
             s.db->setRewardDay(4);
             s.db->setLastRun({2026, 5, 1});
         },
         [](Save& s) {
             // The callback puts the item in use from inside the claim, so its write has to join
             // the claim's commit; a commit of its own would make the sync count 2.
             return rewardHelper::claimDailyReward(
                        *s.db, s.catalog, kToday,
                        [](const std::string& id, dbManager& db) { db.setUseItem(id, true); })
                 .has_value();
         }},
        {"daily claim of money",
         {},
         [](Save& s) { return rewardHelper::claimDailyReward(*s.db, s.catalog, kToday, {}).has_value(); }},
        {"a purchase",
         {},
         [](Save& s) { return inventory::buy(*s.db, *s.catalog.find("mug_3")) == inventory::Bought::Ok; }},
        {"a grant put in use",
         {},
         [](Save& s) {
             return inventory::grant(*s.db, *s.catalog.find("ingredient_5"),
                                     [](const std::string& id, dbManager& db) { db.setUseItem(id, true); });
         }},
        {"the like reward",
         {},
         [](Save& s) { return followReward::claimReward(*s.db, SocialFollow::FacebookLike); }},
        {"the follow reward",
         {},
         [](Save& s) { return followReward::claimReward(*s.db, SocialFollow::TwitterFollow); }},
        {"the day's post reward", {}, [](Save& s) { return s.db->setPost("twitter"); }},
        {"a payment into the bank",
         {},
         [](Save& s) {
             // 4000 plus 27.5 is expected to read 4027: the half is not kept in the total.
             auto parent = eng::newGroup();
             IBank bank(*parent, *s.db, 0);
             return bank.addCash(27.5) && bank.totalCash == 4027;
         }},
        {"a burger in the bin",
         {},
         [](Save& s) {
             auto parent = eng::newGroup();
             IBank bank(*parent, *s.db, 0);
             return bank.removeCash(12) && bank.totalCash == 3988;
         }},
        {"the end of a day", [](Save& s) { s.db->addTotalEarning(120); },
         [](Save& s) {
             // The outcome is read from the day counter, which moves from 1 to 2 only if the day
             // was closed.
             endOfDay::DayResults r;
             r.dailyEarning = 120;
             endOfDay::finishDay(*s.db, r, {}, {});
             return s.db->getDay() == 2;
         }},
        {"a coin pack from the store (its money, the end of ads, the transaction id)", {}, coinPackReported},
        {"a new game",
         [](Save& s) {
             // Gives the reset something to undo in several places: an item, a day's sales, the
             // cash and an unlocked mark in the catalog. A reset that stopped halfway would then
             // show.
             s.db->addItem("patty_2", "patty");
             s.db->insertDailySales(50);
             s.db->saveTotalCash(123);
             s.catalog.find("patty_2")->unlocked = true;
         },
         [](Save& s) {
             HandOverSlot handOver;
             const bool reset = confirmResetRules::confirmReset(*s.db, s.catalog, handOver, {});
             const bool raised = handOver.take({HandOver::Kind::reset}).has_value();
             // The menu starts a first day only over a reset that happened, and the marks follow the save.
             return reset && raised && !s.catalog.find("patty_2")->unlocked;
         }},
    };
    return all;
}

} // namespace

TEST(AtomicChanges, EachIsOneCommit) {
    for (const auto& c : cases()) {
        Save s;
        if (c.setUp) c.setUp(s);
        // Taken after setUp, because opening the save and preparing it sync the file too; the
        // difference belongs to the change alone.
        const int before = FaultVfs::get().syncs;
        EXPECT_TRUE(c.change(s)) << c.what;
        EXPECT_EQ(FaultVfs::get().syncs - before, 1) << c.what;
        EXPECT_TRUE(s.notices.empty()) << c.what;
    }
}

// Runs each change once on a spare save to count its writes, then repeats it on a new save for
// every one of them with that write failing. A change of three writes is thus tried three times,
// failing at the first, the second and the third.
TEST(AtomicChanges, AFullDiskAtAnyOfItsWritesChangesNothingAndTellsThePlayer) {
    auto& vfs = FaultVfs::get();
    for (const auto& c : cases()) {
        int writes = 0;
        {
            // The inner scope closes the spare save before the next one is opened and resets the
            // shared fault layer.
            Save twin;
            if (c.setUp) c.setUp(twin);
            const int before = vfs.writes;
            c.change(twin);
            writes = vfs.writes - before;
        }
        // With a count of 0 the loop below would not run and the case would pass without testing
        // anything.
        ASSERT_GT(writes, 0) << c.what;
        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE(std::string(c.what) + ", write " + std::to_string(k) + " of " +
                         std::to_string(writes));
            Save s;
            if (c.setUp) c.setUp(s);
            // The state before the change, on disk and in memory, is taken after setUp and before
            // the fault is armed, so neither step can use up the failing write.
            const auto file = s.onFile();
            const auto record = s.db->settings();
            std::map<std::string, bool> marks;
            for (const auto& type : s.catalog.types())
                for (const auto& e : s.catalog.table(type)->list)
                    marks[e->itemId] = e->unlocked;
            // The target is a running number, not an offset: with 40 writes already made and k at
            // 3, it is write 43 that fails.
            vfs.failWriteAt = vfs.writes + k;
            LogCapture log;
            EXPECT_FALSE(c.change(s));
            // Shows that the fault was really hit; without it, the unchanged state below would
            // prove little.
            EXPECT_EQ(vfs.failed, 1);
            EXPECT_EQ(s.onFile(), file);
            // Compared apart from the file, because a rolled-back transaction does not by itself
            // undo what the game holds in memory.
            EXPECT_EQ(s.db->settings(), record);
            // No entry says "owned" for an item the save does not hold (lookups may mark what it does).
            std::set<std::string> owned;
            for (const auto& r : s.db->getAllItems())
                owned.insert(r.itemId);
            // An unlocked entry is accepted if it was unlocked before the change or the save owns
            // the item; anything else is a mark left by the failed change.
            for (const auto& type : s.catalog.types())
                for (const auto& e : s.catalog.table(type)->list)
                    EXPECT_TRUE(!e->unlocked || marks[e->itemId] || owned.count(e->itemId)) << e->itemId;
            // Comparing the whole list also catches a second notice for the same failure.
            EXPECT_EQ(s.notices, std::vector<std::string>{dbManager::saveFailedKey});
            EXPECT_TRUE(s.toasts.empty()); // no "You are rewarded" for a reward not kept
            // Lines that report success must not be logged for a change that was undone.
            EXPECT_FALSE(log.contains("Success add item"));
            EXPECT_FALSE(log.contains("insert daily sales: 0"));
            EXPECT_FALSE(log.contains("daily reward: streak day"));
            // And the same change goes through once the disk has room again.
            s.notices.clear();
            // Uses the same save on purpose: a transaction left open or a half-updated record from
            // the failed attempt would show up here.
            EXPECT_TRUE(c.change(s));
            EXPECT_TRUE(s.notices.empty());
        }
    }
}

// Another process holds the save a little longer than a begin waits: the change fails whole, in
// the file and in the game, even though its writes would find the file free again by then.
TEST(AtomicChanges, ALockHeldAtItsBeginChangesNothingAndTellsThePlayer) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        Save s(true);
        if (c.setUp) c.setUp(s);
        const auto file = s.onFile();
        const auto record = s.db->settings();
        LogCapture log;
        {
            testsupport::LockHolder other(s.dir.db(), 470);
            ASSERT_TRUE(other.held());
            EXPECT_FALSE(c.change(s));
        }
        EXPECT_EQ(s.onFile(), file);
        EXPECT_EQ(s.db->settings(), record);
        EXPECT_EQ(s.notices, std::vector<std::string>{dbManager::saveFailedKey});
        EXPECT_TRUE(s.toasts.empty());
        EXPECT_FALSE(log.contains("Success add item"));
        EXPECT_FALSE(log.contains("insert daily sales: 0"));
        EXPECT_FALSE(log.contains("daily reward: streak day"));
        s.notices.clear();
        EXPECT_TRUE(c.change(s));
        EXPECT_TRUE(s.notices.empty());
    }
}
