// The scripted session (MoneySession.hpp) stopped at every write barrier in turn, as a kill would
// stop it, and with a full disk at every write in turn: the save must always hold a state the
// player could have seen, and a restart must pay nothing twice.
#include <chrono>
#include <fstream>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "faults/MoneySession.hpp"
#include "support/FaultVfs.hpp"
#include "support/LockHolder.hpp"

using faults::Ledger;
using faults::Money;
using testsupport::FaultVfs;
using testsupport::RawDb;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

void copyTree(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// What a clean run of the session saw: the money after every frame that wrote, and how many write
// barriers and writes it made from start to exit.
struct CleanRun {
    std::vector<Money> states;
    int syncs = 0, writes = 0, writeLocks = 0;
    std::string error;
};

// Runs body in a forked child on the fault VFS; the child's exit status or signal.
int inChild(const std::function<void(FaultVfs&)>& setUp, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        eng::setLogSink([](eng::LogLevel, std::string_view) {});
        auto& vfs = FaultVfs::get();
        vfs.reset();
        vfs.makeDefault();
        setUp(vfs);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

CleanRun cleanRun(const fs::path& base, const fs::path& dir) {
    copyTree(base, dir);
    const fs::path out = dir.parent_path() / "clean.jsonl";
    inChild([](FaultVfs&) {},
            [&] {
                std::ofstream log(out);
                std::string error;
                int lastSyncs = -1;
                {
                    faults::Game g(faults::startOn(dir, faults::today()));
                    auto& vfs = FaultVfs::get();
                    faults::Session s(g, [&](faults::Game& game) {
                        if (vfs.syncs == lastSyncs || !game.db().isOpen() || game.db().inTransaction())
                            return;
                        lastSyncs = vfs.syncs;
                        log << nlohmann::json{{"money", faults::moneyOf(game.db()).toJson()}}.dump() << "\n";
                    });
                    error = s.play();
                }
                auto& vfs = FaultVfs::get();
                log << nlohmann::json{{"syncs", vfs.syncs},
                                      {"writes", vfs.writes},
                                      {"writeLocks", vfs.writeLocks},
                                      {"error", error}}
                           .dump()
                    << "\n";
                return 0;
            });
    CleanRun r;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.contains("money")) {
            r.states.push_back(Money::fromJson(j["money"]));
        } else {
            r.syncs = j["syncs"];
            r.writes = j["writes"];
            r.writeLocks = j["writeLocks"];
            r.error = j["error"];
        }
    }
    return r;
}

Ledger ledgerFor(const Money& base, const CleanRun& clean) {
    grubbly::Catalog catalog{grubbly::ItemTypes::standard(), grubbly::Translator("en")};
    return Ledger(base, clean.states, catalog.find(faults::kBought)->unlockPrice);
}

struct Fixture {
    TempDir root;
    fs::path base = root.path / "base";
    Money baseMoney;
    CleanRun clean;
    Ledger ledger;
    Fixture() {
        faults::prepareBase(base);
        baseMoney = faults::moneyOnFile(base);
        clean = cleanRun(base, root.path / "clean");
        ledger = ledgerFor(baseMoney, clean);
    }
};

// The settings record as the file holds it, read beside the game on the real VFS (no write, no
// barrier of its own).
nlohmann::json settingsOnFile(const fs::path& dataDir) {
    sqlite3* db = nullptr;
    nlohmann::json j;
    const auto path = (dataDir / "Documents" / "data.db").string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT settings FROM settingsTable WHERE id = 1", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            j = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), nullptr,
                                      false);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return j;
}

bool toastShows(faults::Game& g, const std::string& text) {
    std::function<bool(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
        if (auto* t = dynamic_cast<const eng::Text*>(&o); t && t->text() == text) return true;
        if (auto* grp = dynamic_cast<const eng::Group*>(&o))
            for (const auto& c : grp->children())
                if (walk(*c)) return true;
        return false;
    };
    return walk(g.engine->toastLayer());
}

size_t countOf(const std::vector<std::string>& lines, std::string_view needle) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// A session that meets a fault (set up on the VFS by the caller; `met` says once it has come).
// Returns what went wrong, as the player or a maintainer reading the log would see it; empty when
// nothing did.
std::vector<std::string> faultySession(const fs::path& dir, const Money& base,
                                       const std::function<bool()>& met, bool* memoryOnly = nullptr) {
    std::vector<std::string> problems;
    std::vector<std::string> lines;
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
    auto& vfs = FaultVfs::get();
    size_t read = 0;
    int writesSeen = -1;
    Money before = base;
    bool checked = false;
    std::string error;
    {
        faults::Game g(faults::startOn(dir, faults::today()));
        const std::string saveFailed = g.state->i18n(grubbly::dbManager::saveFailedKey);
        faults::Session session(g, [&](faults::Game& game) {
            auto& db = game.db();
            // Only a write changes the save (and what a frame logged waits for the next one).
            if (!db.isOpen() || db.inTransaction() || (vfs.writes == writesSeen && (checked || !met())))
                return;
            writesSeen = vfs.writes;
            const std::vector<std::string> frame(lines.begin() + static_cast<long>(read), lines.end());
            read = lines.size();
            const Money now = faults::moneyOf(db);
            // A success in the log is a change in the save.
            size_t added = 0;
            for (const auto& [id, used] : now.items)
                added += before.owns(id) ? 0 : 1;
            if (countOf(frame, "Success add item") != added)
                problems.push_back("an item logged as added that is not");
            if (countOf(frame, "insert daily sales: 0") !=
                now.days.size() - std::min(now.days.size(), before.days.size()))
                problems.push_back("a day logged as stored that is not");
            const bool claimedNow = now.lastRun == faults::kTodayRun && before.lastRun != faults::kTodayRun;
            const bool claimLogged = countOf(frame, "daily reward: streak day") > 0;
            if (claimLogged != claimedNow) problems.push_back("the reward logged unlike it was stored");
            if (met() && !checked && !db.isMemoryOnly()) {
                checked = true;
                // A write that failed is told to the player, and what the game holds is what the file holds.
                const bool failedWrite = countOf(frame, "save: ") > 0;
                if (failedWrite && !toastShows(game, saveFailed))
                    problems.push_back("a failed write not told");
                const auto file = settingsOnFile(dir);
                for (const char* k : {"totalCash", "totalEarning", "rewardDay", "rewards", "lastRun",
                                      "isFacebookLiked", "isAdRemoved"})
                    if (file.value(k, nlohmann::json()) != db.settings().value(k, nlohmann::json()))
                        problems.push_back(std::string("after the failure the game holds another ") + k +
                                           " than the file");
            }
            before = now;
        });
        error = session.play();
        if (memoryOnly) *memoryOnly = g.db().isMemoryOnly();
    }
    if (!error.empty()) problems.push_back("the session stopped: " + error);
    return problems;
}

} // namespace

TEST(MoneyFaults, KillAtEveryWriteBarrierLeavesAStateThePlayerSaw) {
    const auto started = std::chrono::steady_clock::now();
    Fixture f;
    ASSERT_EQ(f.clean.error, "");
    ASSERT_FALSE(f.clean.states.empty());
    const Ledger& l = f.ledger;
    // The clean session did all it was meant to, and every state it showed adds up.
    ASSERT_TRUE(l.claimed(l.end));
    ASSERT_FALSE(l.granted.empty());
    ASSERT_TRUE(l.end.liked);
    ASSERT_TRUE(l.end.inUse(faults::kBought));
    ASSERT_TRUE(l.end.adRemoved); // the coin pack
    ASSERT_EQ(l.end.days.size(), f.baseMoney.days.size() + 2);
    ASSERT_GT(l.end.spending.at(faults::kFriend), 0); // the customers were the friend
    ASSERT_GT(l.end.earning, f.baseMoney.earning);
    EXPECT_EQ(l.check(f.baseMoney), "");
    for (const auto& m : f.clean.states)
        EXPECT_EQ(l.check(m), "") << m.str();
    ASSERT_GT(f.clean.syncs, 10);

    int killed = 0;
    for (int n = 1; n <= f.clean.syncs; ++n) {
        SCOPED_TRACE("killed at write barrier " + std::to_string(n) + " of " + std::to_string(f.clean.syncs));
        const fs::path dir = f.root.path / "killed";
        copyTree(f.base, dir);
        const int status = inChild(
            [n](FaultVfs& vfs) {
                vfs.onSync = [n](int at) {
                    if (at == n) raise(SIGKILL);
                };
            },
            [&] {
                faults::Game g(faults::startOn(dir, faults::today()));
                faults::Session(g, {}).play();
                return 3; // never reached barrier n
            });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ++killed;

        {
            RawDb raw(dir / "Documents" / "data.db");
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        }
        const Money left = faults::moneyOnFile(dir);
        EXPECT_EQ(l.check(left), "") << left.str();
        EXPECT_TRUE(l.saw(left)) << "never seen by the player: " << left.str();

        {
            // The coin pack's credit, its flag and its transaction id land together.
            RawDb raw(dir / "Documents" / "data.db");
            EXPECT_EQ(raw.one("SELECT COUNT(*) FROM purchaseTable"), left.adRemoved ? "1" : "0");
        }
        // The restart: the reward is due only if it was not yet paid, and is paid once.
        EXPECT_EQ(faults::restartChecks(l, dir, left), "");
    }
    EXPECT_EQ(killed, f.clean.syncs);
    std::cout << "[ faults ] " << killed << " kill points (every write barrier of the session), "
              << f.clean.states.size() << " distinct money states, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
}

TEST(MoneyFaults, FullDiskAtEveryWriteChangesNothingHalfAndTellsThePlayer) {
    const auto started = std::chrono::steady_clock::now();
    Fixture f;
    ASSERT_EQ(f.clean.error, "");
    const Ledger& l = f.ledger;
    ASSERT_GT(f.clean.writes, f.clean.syncs);
    int failed = 0;
    for (int w = 1; w <= f.clean.writes; ++w) {
        SCOPED_TRACE("write " + std::to_string(w) + " of " + std::to_string(f.clean.writes) + " failed");
        const fs::path dir = f.root.path / "full";
        copyTree(f.base, dir);
        const fs::path out = f.root.path / "full.json";
        const int status =
            inChild(
                [](FaultVfs&) {},
                [&] {
                    FaultVfs::get().failWriteAt = w;
                    const auto problems =
                        faultySession(dir, f.baseMoney, [] { return FaultVfs::get().failed > 0; });
                    std::ofstream(out)
                        << nlohmann::json{{"problems", problems}, {"failed", FaultVfs::get().failed}}.dump();
                    return 0;
                });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        std::ifstream in(out);
        const auto report = nlohmann::json::parse(in);
        EXPECT_EQ(report["problems"], nlohmann::json::array());
        failed += report["failed"].get<int>();

        {
            RawDb raw(dir / "Documents" / "data.db");
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        }
        const Money m = faults::moneyOnFile(dir);
        EXPECT_EQ(l.consistent(m), "") << m.str();
        // Every stored day carries the payments made in it, and every payment its friend's spending.
        const long long grew = m.earning - f.baseMoney.earning;
        if (m.days.size() == l.end.days.size()) {
            EXPECT_TRUE(grew == l.sales(m) - l.waste() || grew == l.sales(m)) << m.str();
            EXPECT_EQ(l.spent(m), l.sales(m)) << m.str();
        }
        EXPECT_EQ(faults::restartChecks(l, dir, m), "");
    }
    EXPECT_EQ(failed, f.clean.writes); // each run met its one full-disk write
    std::cout << "[ faults ] " << f.clean.writes << " full-disk points (every write of the session), "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
}

// Another process holds the save for 0.6 s just as the game asks for its write lock, at every such
// moment of the session in turn (each transaction's begin, each lone write; the first ones are the
// start's, which then plays on the memory copy): what could not begin changes nothing, the player
// hears of it, the game holds what the file holds, and a restart pays nothing twice.
TEST(MoneyFaults, ALockAtEveryTransactionBeginChangesNothingHalf) {
    const auto started = std::chrono::steady_clock::now();
    Fixture f;
    ASSERT_EQ(f.clean.error, "");
    const Ledger& l = f.ledger;
    ASSERT_GT(f.clean.writeLocks, f.clean.syncs / 2);
    int memoryRuns = 0;
    for (int n = 1; n <= f.clean.writeLocks; ++n) {
        SCOPED_TRACE("locked at write lock " + std::to_string(n) + " of " +
                     std::to_string(f.clean.writeLocks));
        const fs::path dir = f.root.path / "locked";
        copyTree(f.base, dir);
        const fs::path out = f.root.path / "locked.json";
        const int status = inChild([](FaultVfs&) {},
                                   [&] {
                                       std::unique_ptr<testsupport::LockHolder> holder;
                                       FaultVfs::get().onWriteLock = [&](int at) {
                                           if (at == n)
                                               holder = std::make_unique<testsupport::LockHolder>(
                                                   dir / "Documents" / "data.db", 600);
                                       };
                                       bool memory = false;
                                       const auto problems = faultySession(
                                           dir, f.baseMoney, [&] { return holder != nullptr; }, &memory);
                                       std::ofstream(out) << nlohmann::json{
                                           {"problems", problems},
                                           {"held", holder && holder->held()},
                                           {"memory", memory}}.dump();
                                       return 0;
                                   });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        std::ifstream in(out);
        const auto report = nlohmann::json::parse(in);
        EXPECT_TRUE(report["held"].get<bool>());
        EXPECT_EQ(report["problems"], nlohmann::json::array());
        {
            RawDb raw(dir / "Documents" / "data.db");
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        }
        const Money m = faults::moneyOnFile(dir);
        EXPECT_EQ(l.consistent(m), "") << m.str();
        if (report["memory"].get<bool>()) {
            ++memoryRuns;
            EXPECT_EQ(m, f.baseMoney) << "a run on the memory copy changed the file";
        }
        {
            RawDb raw(dir / "Documents" / "data.db");
            EXPECT_EQ(raw.one("SELECT COUNT(*) FROM purchaseTable"), m.adRemoved ? "1" : "0");
        }
        EXPECT_EQ(faults::restartChecks(l, dir, m), "");
    }
    EXPECT_GT(memoryRuns, 0); // the start's own locks: the memory copy was met too
    std::cout << "[ faults ] " << f.clean.writeLocks << " lock points (every write lock of the session), "
              << memoryRuns << " of them played on the memory copy, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
}

// The whole session on the memory copy (another process holds the save through the start), with a
// coin purchase the store still holds from an earlier run: nothing of the run reaches the file, the
// store is asked for no pack and finishes nothing unpaid; the next start credits the purchase once.
TEST(MoneyFaults, AMemoryCopyRunLeavesItsPurchasesToTheStore) {
    Fixture f;
    ASSERT_EQ(f.clean.error, "");
    const fs::path dir = f.root.path / "memory";
    copyTree(f.base, dir);
    const fs::path out = f.root.path / "memory.json";
    {
        testsupport::LockHolder other(dir / "Documents" / "data.db", 120000, true);
        ASSERT_TRUE(other.held());
        const int status =
            inChild([](FaultVfs&) {},
                    [&] {
                        faults::Game g(faults::startOn(dir, faults::today()));
                        faults::plantPendingCoin(g, dir);
                        const std::string error = faults::Session(g, {}).play();
                        std::ofstream(out)
                            << nlohmann::json{{"error", error}, {"memory", g.db().isMemoryOnly()}}.dump();
                        return 0;
                    });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    std::ifstream in(out);
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["error"], "");
    EXPECT_TRUE(report["memory"].get<bool>());
    const Money m = faults::moneyOnFile(dir);
    EXPECT_EQ(m, f.baseMoney);
    EXPECT_TRUE(faults::pendingCoin(dir))
        << "the store was told a purchase was done that the save never paid";
    EXPECT_EQ(faults::restartChecks(f.ledger, dir, m), "");
}

// A sync the disk refuses (EIO at one fdatasync of the session, each in turn), then a kill at the
// next frame: what the file holds after the kill is exactly what the game showed after the failure.
TEST(MoneyFaults, AFailedSyncThenAKillLeavesWhatTheGameShowed) {
    const auto started = std::chrono::steady_clock::now();
    Fixture f;
    ASSERT_EQ(f.clean.error, "");
    const Ledger& l = f.ledger;
    int killed = 0;
    for (int n = 1; n <= f.clean.syncs; ++n) {
        SCOPED_TRACE("sync " + std::to_string(n) + " of " + std::to_string(f.clean.syncs) + " failed");
        const fs::path dir = f.root.path / "unsynced";
        copyTree(f.base, dir);
        const fs::path out = f.root.path / "shown.json";
        fs::remove(out);
        const int status =
            inChild([n](FaultVfs& vfs) { vfs.failSyncAt = n; },
                    [&] {
                        faults::Game g(faults::startOn(dir, faults::today()));
                        auto& vfs = FaultVfs::get();
                        faults::Session s(g, [&](faults::Game& game) {
                            if (!vfs.syncsFailed || !game.db().isOpen() || game.db().inTransaction()) return;
                            {
                                std::ofstream shown(out);
                                shown << faults::moneyOf(game.db()).toJson().dump();
                            }
                            raise(SIGKILL);
                        });
                        s.play();
                        return 3; // the failure came after the last frame (the closing checkpoint)
                    });
        {
            RawDb raw(dir / "Documents" / "data.db");
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        }
        const Money left = faults::moneyOnFile(dir);
        EXPECT_EQ(l.consistent(left), "") << left.str();
        if (WIFSIGNALED(status)) {
            ++killed;
            std::ifstream in(out);
            const Money shown = Money::fromJson(nlohmann::json::parse(in));
            EXPECT_EQ(left, shown) << "shown " << shown.str() << "\nleft " << left.str();
            EXPECT_TRUE(l.saw(left)) << left.str();
        }
        EXPECT_EQ(faults::restartChecks(l, dir, left), "");
    }
    EXPECT_GT(killed, f.clean.syncs / 2);
    std::cout << "[ faults ] " << f.clean.syncs << " failed-sync points, " << killed
              << " killed right after, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
}
