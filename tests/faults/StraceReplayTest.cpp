// The two halves of tests/faults/strace_kills.sh, which kills the real game at every write barrier
// of the session under strace: the recording of the session as a script (with the states a player
// sees on the way), and the check of every save those kills left. Both run only from that script
// (GRUBBLY_FAULT_SESSION_DIR names its working folder).
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "faults/MoneySession.hpp"

using faults::Ledger;
using faults::Money;
using testsupport::RawDb;

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> sessionDir() {
    const char* dir = std::getenv("GRUBBLY_FAULT_SESSION_DIR");
    if (!dir || !*dir) return std::nullopt;
    return fs::path(dir);
}

} // namespace

TEST(StraceReplay, RecordsTheSessionForTheRealGame) {
    const auto out = sessionDir();
    if (!out) GTEST_SKIP() << "run by tests/faults/strace_kills.sh";
    faults::prepareBase(*out / "base");
    fs::remove_all(*out / "recorded");
    fs::copy(*out / "base", *out / "recorded", fs::copy_options::recursive);

    // Text measured by the real game's fonts, as the game itself measures it.
    eng::Engine scratch(eng::LaunchOptions{});
    auto fonts = eng::makeHeadlessBackend(scratch, 960, 640);
    ASSERT_TRUE(fonts);
    std::ofstream seen(*out / "seen.jsonl");
    std::string last;
    {
        faults::Game g(faults::startOn(*out / "recorded", faults::today()));
        faults::Session s(g, [&](faults::Game& game) {
            if (!game.db().isOpen() || game.db().inTransaction()) return;
            const std::string now = faults::moneyOf(game.db()).toJson().dump();
            if (now == last) return;
            last = now;
            seen << now << "\n";
        });
        ASSERT_EQ(s.play(), "");
        std::ofstream(*out / "session.txt") << "# Recorded by StraceReplay.RecordsTheSessionForTheRealGame\n"
                                            << s.script();
    }
    std::ofstream(*out / "flags.txt") << faults::Session::flags() << "\n";
}

TEST(StraceReplay, EverySaveTheKillsLeftHoldsAStateThePlayerSaw) {
    const auto dir = sessionDir();
    if (!dir || !fs::exists(*dir / "killed")) GTEST_SKIP() << "run by tests/faults/strace_kills.sh";
    std::vector<Money> states;
    std::ifstream in(*dir / "seen.jsonl");
    for (std::string line; std::getline(in, line);)
        states.push_back(Money::fromJson(nlohmann::json::parse(line)));
    ASSERT_FALSE(states.empty());
    grubbly::Catalog catalog{grubbly::ItemTypes::standard(), grubbly::Translator("en")};
    const Ledger l(faults::moneyOnFile(*dir / "base"), states, catalog.find(faults::kBought)->unlockPrice);

    // The real game replayed the recorded session to the same end.
    const Money clean = faults::moneyOnFile(*dir / "clean");
    ASSERT_EQ(clean, l.end) << "the game no longer plays the recorded session the same way";
    ASSERT_TRUE(l.claimed(clean) && clean.liked && clean.inUse(faults::kBought) && clean.adRemoved);
    ASSERT_EQ(clean.days.size(), l.base.days.size() + 2);

    int checked = 0;
    for (const auto& entry : fs::directory_iterator(*dir / "killed")) {
        SCOPED_TRACE("killed at write barrier " + entry.path().filename().string());
        {
            RawDb raw(entry.path() / "Documents" / "data.db");
            ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
        }
        const Money left = faults::moneyOnFile(entry.path());
        EXPECT_EQ(l.check(left), "") << left.str();
        EXPECT_TRUE(l.saw(left)) << "never seen by the player: " << left.str();
        {
            RawDb raw(entry.path() / "Documents" / "data.db");
            EXPECT_EQ(raw.one("SELECT COUNT(*) FROM purchaseTable"), left.adRemoved ? "1" : "0");
        }
        EXPECT_EQ(faults::restartChecks(l, entry.path(), left), "");
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // Runs that met a fault they could take a different way from (a lock call that failed, a save
    // that could not be opened): whatever they left adds up, and a restart pays nothing twice.
    int faulted = 0;
    if (fs::exists(*dir / "faulted"))
        for (const auto& entry : fs::directory_iterator(*dir / "faulted")) {
            SCOPED_TRACE("faulted: " + entry.path().filename().string());
            {
                RawDb raw(entry.path() / "Documents" / "data.db");
                ASSERT_EQ(raw.one("PRAGMA integrity_check"), "ok");
            }
            const Money left = faults::moneyOnFile(entry.path());
            EXPECT_EQ(l.consistent(left), "") << left.str();
            EXPECT_EQ(faults::restartChecks(l, entry.path(), left), "");
            ++faulted;
        }
    std::cout << "[ faults ] " << checked << " saves left by strace kills checked, " << faulted
              << " left by other faults\n";
}
