// The save when its file misbehaves in ways that are not damage: a transaction that meets
// another process's lock at its begin, a sync the disk refused, tables missing under a current
// version number, an empty file from a stopped first start, a file the system lets us only read,
// locks that fail inside SQLite.
#include <fstream>

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/coin.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/purchaseHelper.hpp"
#include "services/FakePurchases.hpp"
#include "support/FaultVfs.hpp"
#include "support/LockHolder.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;
using testsupport::FaultVfs;
using testsupport::LockHolder;
using testsupport::LogCapture;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

SaveOptions quick(bool faulty = false) {
    SaveOptions o;
    o.busyTimeoutMs = 20;
    o.retryPauseMs = 5;
    if (faulty) {
        o.vfs = FaultVfs::name;
        FaultVfs::get().reset();
    }
    return o;
}

struct Notices {
    std::vector<std::string> keys;
    dbManager::ToastHook hook() {
        return [this](const std::string& k) { keys.push_back(k); };
    }
};

// What the file holds, read by another connection.
std::vector<std::string> onFile(const fs::path& db) {
    RawDb raw(db);
    std::vector<std::string> all;
    for (const char* q :
         {"SELECT settings FROM settingsTable", "SELECT itemId, inUse FROM itemTable ORDER BY itemId",
          "SELECT day, sales FROM dailySalesTable", "SELECT transactionId FROM purchaseTable"})
        for (auto& r : raw.rows(q))
            all.push_back(std::move(r));
    return all;
}

} // namespace

TEST(SaveRecovery, ATransactionThatCannotBeginWritesNothingEvenOnceTheLockHasGone) {
    TempDir dir;
    Notices notices;
    dbManager db(dir.path, 4000, quick());
    db.setSaveProblemHook(notices.hook());
    const auto before = onFile(dir.db());
    {
        LockHolder other(dir.db(), 150); // another process in the middle of its own write
        ASSERT_TRUE(other.held());
        dbManager::Transaction t(db);
        EXPECT_FALSE(t.ok());
        other.wait(); // gone before the writes come: each would commit alone if it ran
        db.addCash(20000);
        db.setAdRemoved();
        db.recordTransaction("t-1", "com.example.cash1", 20000);
        db.addItem("mug_2", "mug");
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(onFile(dir.db()), before);
    EXPECT_EQ(db.getTotalCash(), 4000);
    EXPECT_FALSE(db.isAdRemoved());
    EXPECT_FALSE(db.isTransactionCredited("t-1"));
    EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::saveFailedKey});
    // The same transaction goes through now.
    EXPECT_TRUE(
        db.transaction([&] { return db.addCash(20000) && db.recordTransaction("t-1", "x.cash1", 1); }));
    EXPECT_EQ(dbManager(dir.path, 4000).getTotalCash(), 24000);
}

TEST(SaveRecovery, APackCreditThatMeetsALockStaysWithTheStoreAndIsPaidOnceLater) {
    TempDir dir;
    // The game's own waits: a begin gives up after about 0.4 s; the other process holds a little
    // longer, so the credit's writes would find the file free again.
    SaveOptions o;
    dbManager db(dir.path, 4000, o);
    eng::Engine engine(eng::LaunchOptions{});
    auto store = std::make_shared<svc::ScriptedPurchaseService>();
    const Translator en("en");
    purchaseHelper shop(engine, store, en, "Android");
    const auto packs = coinPacks("com.example.grubbly");
    shop.initStore({{packs, {}}}, db);
    const auto t = store->report(svc::TransactionState::Purchased, shop.productIdentifier(packs.back()));
    {
        LockHolder other(dir.db(), 470);
        ASSERT_TRUE(other.held());
        store->deliver();
    }
    EXPECT_FALSE(store->isFinished(t.identifier));
    EXPECT_FALSE(db.isTransactionCredited(t.identifier));
    EXPECT_FALSE(db.isAdRemoved());
    EXPECT_EQ(RawDb(dir.db()).one("SELECT COUNT(*) FROM purchaseTable"), "0");
    // Reported again (as the store does at the next start): paid once, and finished.
    store->replay(t);
    store->deliver();
    EXPECT_TRUE(store->isFinished(t.identifier));
    EXPECT_EQ(db.getTotalCash(), 4000 + packs.back().value);
    store->replay(t);
    store->deliver();
    EXPECT_EQ(dbManager(dir.path, 4000).getTotalCash(), 4000 + packs.back().value);
}

TEST(SaveRecovery, AfterAFailedSyncTheGameHoldsWhatTheFileHolds) {
    Catalog catalog{ItemTypes::standard(), Translator("en")};
    auto& vfs = FaultVfs::get();
    struct Case {
        const char* what;
        std::function<bool(dbManager&)> change;
    };
    const std::vector<Case> cases = {
        {"a purchase (one transaction)",
         [&](dbManager& db) { return inventory::buy(db, *catalog.find("mug_3")) == inventory::Bought::Ok; }},
        {"a lone write", [](dbManager& db) { return db.setTutorialRan(7); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Notices notices;
        LogCapture log;
        std::vector<std::string> seen;
        {
            dbManager db(dir.path, 4000, quick(true));
            db.setSaveProblemHook(notices.hook());
            vfs.failSyncAt = vfs.syncs + 1; // the change's commit: written, but its sync says EIO
            const bool changed = c.change(db);
            EXPECT_EQ(vfs.syncsFailed, 1) << c.what;
            // Whatever the game says, it says what the file holds; and the file holds what a kill
            // (and the next start) would find.
            seen = {db.settings().dump(), std::to_string(db.getAllItems().size())};
            EXPECT_TRUE(changed) << c.what << ": the change reached the file";
            EXPECT_TRUE(notices.keys.empty()) << c.what;
            EXPECT_TRUE(db.addCash(1)) << c.what; // and the save goes on working
            seen[0] = db.settings().dump();
        }
        dbManager again(dir.path, 4000);
        EXPECT_EQ(again.settings().dump(), seen[0]) << c.what;
        EXPECT_EQ(std::to_string(again.getAllItems().size()), seen[1]) << c.what;
    }
}

TEST(SaveRecovery, MissingTablesAreMadeWhateverTheVersionSays) {
    TempDir dir;
    { dbManager db(dir.path, 4000); }
    {
        RawDb raw(dir.db());
        ASSERT_EQ(raw.exec("DROP TABLE purchaseTable; DROP TABLE couponTable"), SQLITE_OK);
        ASSERT_EQ(raw.one("PRAGMA user_version"), "3");
    }
    LogCapture log;
    dbManager db(dir.path, 4000);
    EXPECT_FALSE(db.movedAside());
    EXPECT_FALSE(db.isTransactionCredited("t-1"));
    EXPECT_TRUE(
        db.transaction([&] { return db.addCash(20000) && db.recordTransaction("t-1", "x.cash1", 1); }));
    EXPECT_TRUE(db.isTransactionCredited("t-1"));
    EXPECT_FALSE(log.contains("SQL logic error"));
    EXPECT_EQ(RawDb(dir.db()).one("SELECT COUNT(*) FROM couponTable"), "0");
}

TEST(SaveRecovery, AnEmptyFileFromAStoppedFirstStartIsStartedAfresh) {
    TempDir dir;
    { std::ofstream(dir.db()); } // what a kill before the first write leaves
    LogCapture log;
    dbManager db(dir.path, 4000);
    EXPECT_FALSE(db.movedAside());
    EXPECT_FALSE(db.isMemoryOnly());
    EXPECT_EQ(db.getTotalCash(), 4000);
    EXPECT_EQ(db.getAllItems().size(), 17u);
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

TEST(SaveRecovery, AFileTheSystemLetsUsOnlyReadPlaysOnTheMemoryCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    for (const bool leftOverLog : {false, true}) {
        SCOPED_TRACE(leftOverLog ? "with the log of the last run beside it" : "a plain file");
        TempDir dir;
        const auto mnt = dir.path / "disk";
        fs::create_directories(mnt);
        if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
        struct Unmount {
            fs::path p;
            ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
        } unmount{mnt};
        const auto docs = mnt / "docs";
        {
            dbManager db(docs, 4000);
            db.saveTotalCash(4321);
        }
        if (leftOverLog) {
            // A run that ended without its closing checkpoint (a kill) leaves both files.
            RawDb raw(docs / "data.db");
            sqlite3_db_config(raw.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(raw.exec("UPDATE settingsTable SET settings = settings"), SQLITE_OK);
        }
        ASSERT_EQ(fs::exists(docs / "data.db-wal"), leftOverLog);
        ASSERT_EQ(mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        Notices notices;
        LogCapture log;
        dbManager db(docs, 4000, quick());
        db.setSaveProblemHook(notices.hook());
        EXPECT_TRUE(db.isMemoryOnly());
        EXPECT_FALSE(db.movedAside());
        EXPECT_GE(db.getTotalCash(), 4321); // the player's own game, not a fresh one
        EXPECT_TRUE(db.addCash(5));         // every change works, in memory
        EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::memoryOnlyKey});
    }
}

// A reader's lock whose release failed (EIO at one fcntl call): given more tries at once; and
// if it stays stuck (here: four failures in a row), SQLite's "locking protocol" after its own
// retries costs one new connection, never every later write.
TEST(SaveRecovery, ALockThatCouldNotBeReleasedCostsAtMostOneNewConnection) {
    auto& vfs = FaultVfs::get();
    for (const int lost : {1, 4}) {
        SCOPED_TRACE(std::to_string(lost) + " failed releases in a row");
        TempDir dir;
        Notices notices;
        LogCapture log;
        dbManager db(dir.path, 4000, quick(true));
        db.setSaveProblemHook(notices.hook());
        // An exclusive hold of a reader's mark (taken to move it), released after the first write.
        db.addCash(1);
        vfs.loseReadUnlockAt = vfs.readUnlocks + 1;
        vfs.readUnlocksLost = lost;
        for (int i = 1; i <= 6; ++i) {
            EXPECT_TRUE(db.addCash(1)) << i;
            EXPECT_TRUE(db.transaction([&] {
                return db.addTotalEarning(1) && db.addItem("mug_" + std::to_string(i), "mug");
            })) << i;
        }
        EXPECT_TRUE(notices.keys.empty());
        size_t renewed = 0;
        for (const auto& l : log.lines)
            renewed += l.find("opening it again") != std::string::npos;
        EXPECT_EQ(renewed, lost == 1 ? 0u : 1u);
        dbManager again(dir.path, 4000, quick());
        EXPECT_EQ(again.getTotalCash(), 4007);
        EXPECT_EQ(again.getTotalEarning(), 6);
        EXPECT_EQ(again.getItemsByType("mug").size(), 6u); // mug_1 was owned already
    }
}
