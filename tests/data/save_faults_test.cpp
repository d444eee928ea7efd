// The save against what a real disk and a curious player do to it: hand-edited values, files cut
// short, a full disk, another process holding the lock, writes that fail half-way through.
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/config/limits.hpp"
#include "game/dbManager.hpp"
#include "support/FaultVfs.hpp"
#include "support/TestSupport.hpp"

using grubbly::dbManager;
using grubbly::kMaxDay;
using grubbly::kMaxMoney;
using grubbly::SaveOptions;
using testsupport::FaultVfs;
using testsupport::LogCapture;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

// Reads the whole file in binary, so that two calls can show that a save was not changed by a
// single byte. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// nested(3) is "[[[]]]": well-formed JSON whose only trouble is its depth, which can exhaust the
// stack of a recursive parser.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Quick waits: these tests meet locks on purpose.
SaveOptions quick() {
    SaveOptions o;
    o.busyTimeoutMs = 20;
    o.retryPauseMs = 5;
    return o;
}

// The fault VFS is one shared object, so switches left on by an earlier test are reset here,
// before the save is opened through it. Call this once per test, ahead of setting any fault.
SaveOptions faulty() {
    SaveOptions o = quick();
    o.vfs = FaultVfs::name;
    FaultVfs::get().reset();
    return o;
}

// Collects the message keys the player would be shown. The hook keeps a pointer to this object, so
// it must stay in place and outlive the manager; the tests declare it before the dbManager for
// that reason.
struct Notices {
    std::vector<std::string> keys;
    dbManager::ToastHook hook() {
        return [this](const std::string& k) { keys.push_back(k); };
    }
};

} // namespace

// Each case creates a proper save, overwrites its settings record through a raw connection and
// opens it again. One bad field may cost that field or the reward streak, but not its neighbours.
TEST(SaveFaults, HostileSettingsAreRepairedFieldByField) {
    // The backslashes belong to the data: rewards and lastRun are JSON texts stored inside a JSON
    // string, so their quotes must be escaped once for the outer record.
    const std::string goodRewards =
        R"([{\"image\":\"media/store/coin1.png\",\"amount\":100,\"width\":76,\"height\":50}])";
    const std::string yesterday = R"({\"year\":2026,\"month\":3,\"day\":9})";
    struct Case {
        const char* what;
        std::string settings; // the record as a player's editor left it
        // What the manager must report after the repair. rewards is the number of earlier rewards
        // kept, and lastRun says whether the stored date survived.
        long long cash, earning, rewardDay;
        size_t rewards;
        bool lastRun;
    };
    // Numbers out of range are clamped to kMaxMoney on their own side of zero:
    // 18446744073709551615 would turn into -1 if it were squeezed into a signed 64-bit value. 12.6
    // rounds to 13 and -3.4 to -3. Cash of the wrong type falls back to the starting 4000, but
    // earnings fall back to 0. A bad reward day or list sets the day to 0 and empties the list,
    // while a good lastRun stays.
    const std::vector<Case> cases = {
        {"2^64-1 is not -1", R"({"totalCash":18446744073709551615})", kMaxMoney, 0, 0, 0, false},
        {"1e300 is not -9.2e18", R"({"totalCash":1e300,"totalEarning":1e300})", kMaxMoney, kMaxMoney, 0, 0,
         false},
        {"-1e300", R"({"totalCash":-1e300})", -kMaxMoney, 0, 0, 0, false},
        {"past a double: 1e400 and -1e400", R"({"totalCash":1e400,"totalEarning":-1e400})", kMaxMoney,
         -kMaxMoney, 0, 0, false},
        {"past a double: a 400-digit integer", R"({"totalCash":)" + std::string(400, '9') + "}", kMaxMoney, 0,
         0, 0, false},
        {"past a double in the streak restarts it, the rest stays",
         R"({"totalCash":1,"rewardDay":1e400,"name":"1e400","rewards":")" + goodRewards + R"("})", 1, 0, 0, 0,
         false},
        {"fractions round", R"({"totalCash":12.6,"totalEarning":-3.4})", 13, -3, 0, 0, false},
        {"cash of the wrong type restarts from the starting money",
         R"({"totalCash":"lots","totalEarning":[1]})", 4000, 0, 0, 0, false},
        {"a good streak stays",
         R"({"totalCash":1,"rewardDay":1,"rewards":")" + goodRewards + R"(","lastRun":")" + yesterday +
             R"("})",
         1, 0, 1, 1, true},
        {"a streak day out of range restarts the streak",
         R"({"totalCash":1,"rewardDay":7,"rewards":")" + goodRewards + R"(","lastRun":")" + yesterday +
             R"("})",
         1, 0, 0, 0, true},
        {"a reward with a wrongly typed field restarts the streak",
         R"({"totalCash":1,"rewardDay":1,"lastRun":")" + yesterday +
             R"(","rewards":"[{\"image\":\"x.png\",\"amount\":100,\"width\":\"wide\",\"height\":50}]"})",
         1, 0, 0, 0, true},
        {"an amount given as text restarts the streak",
         R"({"totalCash":1,"rewardDay":1,"rewards":"[{\"amount\":\"100\"}]"})", 1, 0, 0, 0, false},
        {"rewards that are not JSON", R"({"totalCash":1,"rewardDay":2,"rewards":"[{"})", 1, 0, 0, 0, false},
        {"rewards nested too deep", R"({"totalCash":1,"rewardDay":2,"rewards":")" + nested(10000) + R"("})",
         1, 0, 0, 0, false},
        {"a date that is no date",
         R"({"totalCash":1,"rewardDay":2,"lastRun":"{\"year\":1e300,\"month\":1,\"day\":1}"})", 1, 0, 0, 0,
         false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        { dbManager db(dir.path, 4000); }
        {
            RawDb raw(dir.db());
            sqlite3_stmt* s = nullptr;
            // The row with id 1 exists because the save was opened and closed once just before.
            // Binding the text keeps its quotes and backslashes exactly as written in the case.
            sqlite3_prepare_v2(raw.db, "UPDATE settingsTable SET settings = ? WHERE id = 1", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, c.settings.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE) << c.what;
            sqlite3_finalize(s);
        }
        dbManager db(dir.path, 4000);
        EXPECT_FALSE(db.movedAside()) << c.what; // one bad value never costs the whole save
        EXPECT_EQ(db.getTotalCash(), c.cash) << c.what;
        EXPECT_EQ(db.getTotalEarning(), c.earning) << c.what;
        EXPECT_EQ(db.getRewardDay(), c.rewardDay) << c.what;
        EXPECT_EQ(db.getPreviousRewards().size(), c.rewards) << c.what;
        EXPECT_EQ(db.getLastRun().has_value(), c.lastRun) << c.what;
        // Runs only for cases whose rewards survive; a kept reward must have a picture and a
        // positive width to be drawable.
        for (const auto& r : db.getPreviousRewards()) {
            EXPECT_TRUE(r.value("image", std::string()).size()) << c.what;
            EXPECT_GT(r.value("width", 0.0), 0) << c.what;
        }
        // Saturating sums from the clamped values: never a wrap.
        EXPECT_TRUE(db.addCash(kMaxMoney)) << c.what;
        EXPECT_LE(db.getTotalCash(), kMaxMoney) << c.what;
        // Whatever a case started with, this lands on the lower bound, so every case ends at the
        // same -kMaxMoney.
        EXPECT_TRUE(db.addCash(std::numeric_limits<long long>::min())) << c.what;
        EXPECT_EQ(db.getTotalCash(), -kMaxMoney) << c.what;
    }
}

// The counterpart of the repair test: here the record as a whole, or the file, cannot be read. The
// damaged file must be kept byte for byte under another name while a fresh save takes its place.
TEST(SaveFaults, DamagedBeyondRepairIsKeptAsideAndStartsFresh) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    auto setRecord = [](std::string text) {
        // The text is captured by value because the returned function runs later, when the
        // parameter of setRecord no longer exists.
        return [text](const std::filesystem::path& p) {
            RawDb raw(p);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw.db, "UPDATE settingsTable SET settings = ? WHERE id = 1", -1, &s, nullptr);
            sqlite3_bind_text(s, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_finalize(s);
        };
    };
    auto truncateTo = [](size_t n) {
        // The -wal and -shm files go first, as SQLite could otherwise bring back pages from a
        // leftover log and undo the truncation. Removing a file that is not there is not an error.
        return [n](const std::filesystem::path& p) {
            for (const char* extra : {"-wal", "-shm"})
                std::filesystem::remove(p.string() + extra);
            std::filesystem::resize_file(p, n);
        };
    };
    // The depth of 10,000 that only cost the streak in the repair test sat inside the rewards
    // string. Here the nesting belongs to the record itself, so none of its fields can be read.
    const std::vector<Case> cases = {
        {"settings nested 10,000 deep", setRecord(R"({"totalCash":5,"x":)" + nested(10000) + "}")},
        {"settings nested 100,000 deep", setRecord(nested(100000))},
        {"settings record of 2 MB",
         setRecord(R"({"totalCash":5,"name":")" + std::string(2 << 20, 'x') + "\"}")},
        {"truncated to 1 byte", truncateTo(1)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        {
            dbManager db(dir.path, 4000);
            db.addCash(1);
        }
        c.damage(dir.db());
        // Taken after the damage and before the reopening, so it is the damaged content that the
        // file moved aside must match.
        const std::string before = bytesOf(dir.db());
        LogCapture log;
        dbManager db(dir.path, 4000);
        ASSERT_TRUE(db.movedAside()) << c.what;
        EXPECT_EQ(bytesOf(*db.movedAside()), before) << c.what;
        // 4000 and not 4001: the coin added before the damage went aside with the old file, and
        // the new save starts from its seed of 17 items.
        EXPECT_EQ(db.getTotalCash(), 4000) << c.what;
        EXPECT_EQ(db.getAllItems().size(), 17u) << c.what;
        // The fresh save must be a real file again, not a stand-by in memory that would be lost on
        // exit.
        EXPECT_FALSE(db.isMemoryOnly()) << c.what;
    }
}

TEST(SaveFaults, DeletedSettingsRowGivesTheStartingMoney) {
    TempDir dir;
    {
        dbManager db(dir.path, 4000);
        db.addItem("ingredient_1", "ingredient");
        db.insertDailySales(10);
    }
    RawDb(dir.db()).exec("DELETE FROM settingsTable");
    dbManager db(dir.path, 4000);
    EXPECT_FALSE(db.movedAside());
    EXPECT_EQ(db.getTotalCash(), 4000);
    // 17 starting items and the one added above.
    EXPECT_EQ(db.getAllItems().size(), 18u); // the rest of the save is kept
    // One day of sales is recorded, so the player is now on day 2.
    EXPECT_EQ(db.getDay(), 2);
    // The default is written back on opening, not just held in memory, and the new record contains
    // nothing but the cash.
    EXPECT_EQ(RawDb(dir.db()).one("SELECT settings FROM settingsTable WHERE id = 1"), "{\"totalCash\":4000}");
}

TEST(SaveFaults, DaysSalesAndSpendingStayInRange) {
    TempDir dir;
    {
        dbManager db(dir.path, 4000);
        db.insertFriendRow("1", "Ann", std::nullopt, std::nullopt, std::nullopt);
    }
    {
        RawDb raw(dir.db());
        // Adding one to the largest 64-bit day would overflow, so getDay has to clamp before or
        // instead of counting on.
        raw.exec("INSERT INTO dailySalesTable (day, sales) VALUES (9223372036854775807, 1e300)");
        raw.exec("UPDATE friendsTable SET spending = 9223372036854775807");
    }
    dbManager db(dir.path, 4000);
    EXPECT_EQ(db.getDay(), kMaxDay);
    EXPECT_EQ(db.getTopDaysSales(1).front().sales, kMaxMoney);
    // The sum is held at kMaxMoney and the call still reports success, because reaching the limit
    // is not a failed write.
    EXPECT_TRUE(db.increaseSpending("1", 50));
    EXPECT_EQ(db.getFriendData("1")->spending, kMaxMoney);
    // SQLite turns an integer addition that overflows into a floating-point number. An integer
    // column value shows that the clamping came before the sum.
    EXPECT_EQ(RawDb(dir.db()).one("SELECT typeof(spending) FROM friendsTable"), "integer");

    RawDb(dir.db()).exec(
        "DELETE FROM dailySalesTable; INSERT INTO dailySalesTable (day, sales) VALUES (-5, 1)");
    // The same open manager sees the new rows, so the day is read from the file and not
    // remembered. Counting on from day -5 would give -4, which is raised to 1.
    EXPECT_EQ(db.getDay(), 1); // never below the first day
}

TEST(SaveFaults, LockedFileIsLeftAloneAndTheRunPlaysInMemory) {
    TempDir dir;
    {
        dbManager db(dir.path, 4000);
        db.saveTotalCash(4321);
    }
    const std::string before = bytesOf(dir.db());
    RawDb holder(dir.db());
    // Exclusive mode keeps even readers out while the transaction is open. The update sets inUse
    // to itself, so it takes the write lock without altering any value.
    holder.exec("PRAGMA locking_mode=EXCLUSIVE");
    ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE; UPDATE itemTable SET inUse = inUse"), SQLITE_OK);

    LogCapture log;
    Notices notices;
    {
        // Short waits, since this lock is not released until the manager has been destroyed. A
        // lock says nothing about damage, so the file must not be moved aside.
        dbManager db(dir.path, 4000, quick());
        EXPECT_FALSE(db.movedAside());
        EXPECT_TRUE(db.isMemoryOnly());
        EXPECT_TRUE(log.contains("database is locked"));
        EXPECT_TRUE(log.contains("left as it is"));
        EXPECT_EQ(db.getTotalCash(), 4321); // a copy of what the file held
        EXPECT_TRUE(db.addCash(5));         // plays on in memory
        // The hook is set only after the run has fallen back to memory and taken a change. The
        // player must still be told, and only once although another change follows.
        db.setSaveProblemHook(notices.hook());
        db.addCash(5);
    }
    EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::memoryOnlyKey}); // said once
    holder.exec("ROLLBACK");
    sqlite3_close(holder.db);
    // The handle was closed by hand on the line above, so the pointer is cleared to keep holder
    // from using or closing it again.
    holder.db = nullptr;
    EXPECT_EQ(bytesOf(dir.db()), before);
    dbManager again(dir.path, 4000);
    EXPECT_FALSE(again.isMemoryOnly());
    // The 10 coins added in memory are gone: changes of a memory-only run are not carried into the
    // file later.
    EXPECT_EQ(again.getTotalCash(), 4321);
}

TEST(SaveFaults, FullDiskLeavesAGoodSaveWhereItIs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tiny tmpfs";
    TempDir dir;
    const auto mnt = dir.path / "disk";
    std::filesystem::create_directories(mnt);
    // 256 KiB is room enough for the save but far less than the 1 MiB filler written below, which
    // therefore uses up all the space that is left.
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after dir, so it is destroyed first: the disk must be unmounted before TempDir
    // removes the folder it is mounted on. Being a destructor, it also runs when an ASSERT leaves
    // the test early. MNT_DETACH lets go of the mount even if something still has a file open
    // there.
    struct Unmount {
        std::filesystem::path p;
        ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const auto docs = mnt / "docs";
    {
        dbManager db(docs, 4000);
        db.saveTotalCash(4306);
        db.addItem("ingredient_1", "ingredient");
    }
    { std::ofstream(mnt / "filler") << std::string(1 << 20, 'x'); } // fills what is left
    const std::string before = bytesOf(docs / "data.db");

    LogCapture log;
    Notices notices;
    {
        dbManager db(docs, 4000, quick());
        db.setSaveProblemHook(notices.hook());
        EXPECT_FALSE(db.movedAside());
        EXPECT_EQ(db.getTotalCash(), 4306); // what the player had, whichever way the run goes on
        // Both outcomes are accepted, since opening may itself need space. On the file, two failed
        // writes give one saveFailedKey; in memory, the player gets memoryOnlyKey instead.
        if (!db.isMemoryOnly()) {
            EXPECT_FALSE(db.addItem("ingredient_2", "ingredient"));
            EXPECT_FALSE(db.addCash(-100));
            EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::saveFailedKey});
        } else {
            EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::memoryOnlyKey});
        }
    }
    // 13 is SQLite's code for a full disk; the log must not report such a result as a success.
    EXPECT_FALSE(log.contains("Success add item 13"));
    EXPECT_FALSE(log.contains("kept as"));
    EXPECT_EQ(bytesOf(docs / "data.db"), before);
    std::filesystem::remove(mnt / "filler");
    dbManager again(docs, 4000);
    EXPECT_FALSE(again.movedAside());
    EXPECT_EQ(again.getTotalCash(), 4306);
    // Two starting ingredients and ingredient_1. ingredient_2, refused while the disk was full,
    // must not turn up later.
    EXPECT_EQ(again.getItemsByType("ingredient").size(), 3u);
}

TEST(SaveFaults, FailedWritesSayFalseAndThePlayerHearsOnce) {
    TempDir dir;
    LogCapture log;
    Notices notices;
    // faulty() clears the switches while the save is being opened, so faults are turned on only
    // afterwards and the seeding goes through.
    dbManager db(dir.path, 4000, faulty());
    db.setSaveProblemHook(notices.hook());
    auto& vfs = FaultVfs::get();

    vfs.failWrites = true;
    EXPECT_FALSE(db.addItem("pickle_9", "ingredient"));
    EXPECT_FALSE(log.contains("Success add item"));
    EXPECT_TRUE(log.contains("adding item pickle_9 failed: database or disk is full (13)"));
    // The return value speaks of the file only. The cash itself changes in memory, which is why
    // the next line expects 4100 after a call that returned false.
    EXPECT_FALSE(db.addCash(100)); // kept in memory: the next write carries it
    EXPECT_EQ(db.getTotalCash(), 4100);
    EXPECT_FALSE(db.setTutorialRan(3));
    EXPECT_EQ(notices.keys.size(), 1u); // once for the whole run of failures

    vfs.failWrites = false;
    // A write that succeeds ends the run of failures, so the next failure is reported to the
    // player again.
    EXPECT_TRUE(db.setTutorialRan(4));
    // The settings are stored as one record, so saving the tutorial step also brings the 100 coins
    // that failed earlier into the file.
    EXPECT_EQ(RawDb(dir.db()).one("SELECT settings FROM settingsTable").find("\"totalCash\":4100") !=
                  std::string::npos,
              true);
    vfs.failWrites = true;
    EXPECT_FALSE(db.saveTotalCash(1));
    // Two notices for four failed calls: one for the first run of three, one for this new run.
    EXPECT_EQ(notices.keys, (std::vector<std::string>(2, dbManager::saveFailedKey)));
    vfs.failWrites = false;
    EXPECT_TRUE(db.getItemsByType("pickle_9").empty());
}

TEST(SaveFaults, SecondCopyOnTheFolderRetriesThenTellsThePlayer) {
    TempDir dir;
    Notices notices;
    dbManager db(dir.path, 4000, quick());
    db.setSaveProblemHook(notices.hook());
    RawDb other(dir.db()); // the other copy, in the middle of its own write
    // BEGIN IMMEDIATE takes the write lock at once, after db has been opened normally. Only its
    // writes are blocked, so it keeps working on the file and does not fall back to memory.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE; UPDATE itemTable SET inUse = inUse"), SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(db.addCash(250));
    EXPECT_TRUE(log.contains("database is locked"));
    EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::saveFailedKey});
    other.exec("COMMIT");
    EXPECT_TRUE(db.addCash(1)); // the lock has gone: the next write carries both changes
    dbManager again(dir.path, 4000);
    // 4000 + 250 + 1: the refused 250 stayed in memory and went out with the next change.
    EXPECT_EQ(again.getTotalCash(), 4251);
}

TEST(SaveFaults, TransactionsCommitOnceAndRollBackWhole) {
    TempDir dir;
    Notices notices;
    dbManager db(dir.path, 4000, faulty());
    db.setSaveProblemHook(notices.hook());
    auto& vfs = FaultVfs::get();

    // A purchase and its item: nested scopes, one commit, one fsync.
    const int syncs = vfs.syncs;
    EXPECT_TRUE(db.transaction([&] {
        dbManager::Transaction inner(db);
        const bool paid = db.addCash(-500);
        const bool owned = db.addItem("ingredient_1", "ingredient");
        // Committing an inner scope only agrees to the outcome. The transaction stays open, as the
        // next line checks, until the outermost scope commits, and that is the one sync counted
        // below.
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(db.inTransaction());
        return paid && owned;
    }));
    EXPECT_EQ(vfs.syncs - syncs, 1);
    EXPECT_EQ(db.getTotalCash(), 3500);

    // The item write fails: the money comes back, in memory and in the file, and the player hears.
    EXPECT_FALSE(db.transaction([&] {
        // The payment has to come first to show the rollback: it is already applied in the open
        // transaction when the item write fails, and returning that failure undoes both.
        db.addCash(-500);
        vfs.failWrites = true;
        return db.addItem("ingredient_2", "ingredient");
    }));
    vfs.failWrites = false;
    EXPECT_EQ(db.getTotalCash(), 3500);
    // Two starting ingredients and ingredient_1 from the first purchase; ingredient_2 was rolled
    // back.
    EXPECT_TRUE(db.getItemsByType("ingredient").size() == 3u);
    EXPECT_EQ(notices.keys, std::vector<std::string>{dbManager::saveFailedKey});

    // A caller that changes its mind (or throws) rolls back without bothering the player.
    EXPECT_FALSE(db.transaction([&] {
        db.addCash(-500);
        return false;
    }));
    // The exception must reach the caller after the rollback. The return type is spelled out
    // because a lambda that only throws would otherwise be deduced as returning void.
    EXPECT_THROW(db.transaction([&]() -> bool {
        db.addCash(-500);
        throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    {
        // The destructor of a scope that was not committed rolls back, so leaving early by any
        // path undoes the change.
        dbManager::Transaction t(db);
        db.addCash(-500);
    } // left without commit
    EXPECT_EQ(db.getTotalCash(), 3500);
    // Still the one notice from the failed item write; the three deliberate rollbacks since then
    // added none.
    EXPECT_EQ(notices.keys.size(), 1u);
    EXPECT_FALSE(db.inTransaction());

    // A nested scope that fails takes the whole transaction with it; operations that group their
    // own statements join the caller's.
    {
        dbManager::Transaction outer(db);
        db.addCash(-1);
        {
            dbManager::Transaction inner(db);
            // Marks the shared transaction as failed, not just this scope. The outer commit must
            // then refuse as well, and the coin taken before the inner scope comes back.
            inner.fail();
            EXPECT_FALSE(inner.commit());
        }
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(db.getTotalCash(), 3500);
    // resetGame groups its own statements and joins this transaction instead of opening a second
    // one. The 7 coins are added to the restored 4000, which gives 4007.
    EXPECT_TRUE(db.transaction([&] { return db.resetGame() && db.addCash(7); }));
    dbManager again(dir.path, 4000);
    EXPECT_EQ(again.getTotalCash(), 4007);
    EXPECT_EQ(again.getAllItems().size(), 17u);
}

TEST(SaveFaults, FaultVfsCanStandUnderASaveThatWasGivenNoOptions) {
    // How a test that boots the whole game reaches its save: the VFS as SQLite's default.
    TempDir dir;
    auto& vfs = FaultVfs::get();
    vfs.reset();
    // This applies to the whole process: until restoreDefault, a save opened without options goes
    // through the fault VFS. The block below closes its save before the default is put back.
    vfs.makeDefault();
    {
        dbManager db(dir.path, 4000);
        const int before = vfs.syncs;
        EXPECT_TRUE(db.addCash(1));
        EXPECT_EQ(vfs.syncs - before, 1); // one write barrier per acknowledged change
        vfs.failWrites = true;
        EXPECT_FALSE(db.addCash(1));
        // Writes work again before the manager closes, yet closing does not send the refused coin
        // after all, as the 4001 below shows.
        vfs.failWrites = false;
    }
    vfs.restoreDefault();
    EXPECT_EQ(dbManager(dir.path, 4000).getTotalCash(), 4001); // the failed change never reached the file
}

TEST(SaveFaults, UriLikeFolderNameIsAPlainFolder) {
    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    // The name has to be relative, because only a path that begins with "file:" can be mistaken
    // for an SQLite URI. Hence the change of working directory.
    std::filesystem::current_path(dir.path);
    {
        dbManager db("file:dd", 4000);
        db.addCash(1);
        EXPECT_FALSE(db.isMemoryOnly());
    }
    // The working directory belongs to the whole process, so it is put back before TempDir removes
    // the folder and other tests run.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "file:dd" / "data.db"));
    // A folder called dd would mean that the name had been read as a URI and its "file:" prefix
    // dropped.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "dd"));
}
