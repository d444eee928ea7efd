/*
 * Checks the daily reward rules against a temporary save, with every date passed in so that no
 * result depends on the real clock. The first tests cover the pure rules: which streak day a start
 * counts as, and how much money a day is worth. The later ones run whole claims, where each claim
 * reads the last run date and reward day that the previous one stored, so the order of calls
 * within a test matters. They compare cash, ownership and the reward list before and after.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/datatables/catalog.hpp"
#include "game/helpers/rewardHelper.hpp"
#include "menus/MenusSupport.hpp"

using grubbly::DateRecord;
namespace rh = grubbly::rewardHelper;

namespace {

// Does no checking, which lets the streak table below build a date such as month 13, day 40.
DateRecord date(int y, int m, int d) {
    return DateRecord{y, m, d};
}

// Equips whatever it is given, so the tests see that the fifth day asks for it.
rh::Equip equipAll() {
    // Marking the item as in use leaves a trace in the save that inUse() can read back after a
    // claim.
    return [](const std::string& id, grubbly::dbManager& db) { db.setUseItem(id, true); };
}

} // namespace

TEST(RewardStreak, DecidesByCalendarDate) {
    struct Case {
        const char* what;
        std::optional<DateRecord> lastRun;
        DateRecord today;
        // The streak day stored by the last claim; 0 goes with a save that has never had one.
        long long rewardDay;
        // 0 means today's reward was already given; 1 to 5 is the streak day to give now.
        int expected;
    };
    // Only the exact next calendar date continues a streak: stored day 4 gives 5, while 5 wraps to
    // 1. A stored day outside the range, such as 42, or an impossible stored date also gives 1
    // instead of failing.
    const Case cases[] = {
        {"first start ever", std::nullopt, date(2026, 5, 10), 0, 1},
        {"same date again", date(2026, 5, 10), date(2026, 5, 10), 3, 0},
        {"next date goes on", date(2026, 5, 10), date(2026, 5, 11), 1, 2},
        {"next date after day 4", date(2026, 5, 10), date(2026, 5, 11), 4, 5},
        {"after day 5 the streak restarts", date(2026, 5, 10), date(2026, 5, 11), 5, 1},
        {"a missed date restarts", date(2026, 5, 10), date(2026, 5, 12), 3, 1},
        {"clock set back restarts", date(2026, 5, 10), date(2026, 5, 9), 3, 1},
        {"clock set back a year", date(2026, 5, 10), date(2025, 5, 11), 3, 1},
        {"over a month end", date(2026, 4, 30), date(2026, 5, 1), 2, 3},
        {"over a year end", date(2026, 12, 31), date(2027, 1, 1), 1, 2},
        {"over a leap day", date(2028, 2, 28), date(2028, 2, 29), 1, 2},
        {"leap day to March", date(2028, 2, 29), date(2028, 3, 1), 2, 3},
        {"28 Feb to 1 Mar, not a leap year", date(2027, 2, 28), date(2027, 3, 1), 1, 2},
        {"same day of another month", date(2026, 4, 11), date(2026, 5, 11), 1, 1},
        {"damaged stored day", date(2026, 5, 10), date(2026, 5, 11), 42, 1},
        {"stored date is not a date", date(2026, 13, 40), date(2026, 5, 11), 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rh::streakDay(c.lastRun, c.today, c.rewardDay), c.expected) << c.what;
}

TEST(RewardStreak, DaylightSavingChangeKeepsConsecutiveDates) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time-zone data";
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    auto at = [](int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        // -1 makes mktime work out whether summer time applies; a fixed value would shift some of
        // these times by an hour.
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    };
    // Spring forward (29 March): the next date is only 23 real hours later.
    const auto springBefore = at(2026, 3, 28, 23, 30);
    const auto springAfter = at(2026, 3, 29, 23, 30);
    EXPECT_EQ(springAfter - springBefore, 23 * 3600);
    // Dividing the 23 hours by 24 would give 0 days and look like the same date, so the streak has
    // to compare local dates.
    EXPECT_EQ(rh::streakDay(rh::localDate(springBefore), rh::localDate(springAfter), 1), 2);
    // Fall back (25 October): early on the 24th to late on the 25th is more than 48 real hours.
    const auto fallBefore = at(2026, 10, 24, 0, 10);
    const auto fallAfter = at(2026, 10, 25, 23, 50);
    // 00:10 to 23:50 the next day is 47 h 40 min on the clock, plus the repeated hour: 48 h 40
    // min. Counting in 24-hour blocks would give two days and break the streak.
    EXPECT_GT(fallAfter - fallBefore, 48 * 3600);
    EXPECT_EQ(rh::streakDay(rh::localDate(fallBefore), rh::localDate(fallAfter), 2), 3);
    // And a start 23 real hours later on the same date (short day) is the same date.
    EXPECT_EQ(rh::localDate(at(2026, 3, 29, 0, 30)), rh::localDate(at(2026, 3, 29, 23, 45)));
    // An unset TZ differs from an empty one, so the two cases are restored separately. The checks
    // above are EXPECTs, which carry on after a failure, so this is reached and later tests keep
    // their zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(RewardStreak, MultiplierByGameDay) {
    // The multiplier rises by one after every ten game days, as 1 + (day - 1) / 10 in whole
    // numbers: day 10 gives 1, day 11 gives 2, day 101 gives 11.
    const std::pair<long long, long long> cases[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {101, 11}};
    for (auto [day, m] : cases)
        EXPECT_EQ(rh::multiplier(day), m) << day;
    // The streak day comes first, then the game day: 100 for streak day 1 times 2 on game day 11
    // is 200.
    EXPECT_EQ(rh::moneyFor(1, 11), 200);
    EXPECT_EQ(rh::moneyFor(5, 1), 300);
}

TEST(RewardHelper, CheapestSearchesSkipOwnedFreeAndSignInItems) {
    menustest::Save save;
    // Fresh save: the cheapest side or accessory not owned is the first sundae.
    auto item = rh::getCheapItem(*save.db, save.catalog);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemId, "sundae_1");
    // Once it is owned, four items cost 500; the search order puts the mug first.
    save.db->addItem("sundae_1", "sundae");
    item = rh::getCheapItem(*save.db, save.catalog);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemId, "mug_2");

    auto ingredient = rh::getCheapIngredient(*save.db, save.catalog);
    ASSERT_TRUE(ingredient);
    EXPECT_GT(ingredient->unlockPrice, 0);
    EXPECT_FALSE(ingredient->unlockMethod);
    // Applies the same filter as the search, so the pick is compared only with ingredients it
    // could have returned.
    for (const auto& e : save.catalog.table("ingredient")->list) {
        if (e->unlockPrice > 0 && !e->unlockMethod && !save.owns(e->itemId)) {
            EXPECT_LE(ingredient->unlockPrice, e->unlockPrice) << e->itemId;
        }
    }
}

TEST(DailyReward, FiveConsecutiveDatesThenTheStreakStartsAgain) {
    menustest::Save save;
    const long long cash0 = save.db->getTotalCash();
    const DateRecord days[] = {date(2026, 6, 28), date(2026, 6, 29), date(2026, 6, 30),
                               date(2026, 7, 1),  date(2026, 7, 2),  date(2026, 7, 3)};

    auto g1 = rh::claimDailyReward(*save.db, save.catalog, days[0], equipAll());
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1->day, 1);
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 100);
    EXPECT_EQ(g1->record["amount"], 100);
    EXPECT_EQ(g1->record["width"], 76);

    // A second start the same date gives nothing and leaves everything as it was.
    EXPECT_FALSE(rh::claimDailyReward(*save.db, save.catalog, days[0], equipAll()));
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 100);
    EXPECT_EQ(save.db->getRewardDay(), 1);

    auto g2 = rh::claimDailyReward(*save.db, save.catalog, days[1], equipAll());
    auto g3 = rh::claimDailyReward(*save.db, save.catalog, days[2], equipAll());
    ASSERT_TRUE(g2 && g3);
    // Still game day 1, so the multiplier is 1 and the base amounts add up to 450.
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 100 + 150 + 200);

    auto g4 = rh::claimDailyReward(*save.db, save.catalog, days[3], equipAll());
    ASSERT_TRUE(g4);
    EXPECT_EQ(g4->itemId, "sundae_1");
    EXPECT_TRUE(save.owns("sundae_1"));
    // The hook was passed here too, but the fourth day only adds the item; equipping is asked for
    // on the fifth.
    EXPECT_FALSE(save.inUse("sundae_1"));
    EXPECT_FALSE(g4->record.contains("amount"));
    EXPECT_EQ(g4->record["width"], save.catalog.table("sundae")->width);

    auto g5 = rh::claimDailyReward(*save.db, save.catalog, days[4], equipAll());
    ASSERT_TRUE(g5);
    // An empty id would mean money was given instead, and the checks below need a real item.
    ASSERT_FALSE(g5->itemId.empty());
    EXPECT_TRUE(save.owns(g5->itemId));
    EXPECT_TRUE(save.inUse(g5->itemId)); // the equip hook was asked
    EXPECT_EQ(g5->record["width"], 1.5 * save.catalog.table("ingredient")->width);
    // rfind with position 0 matches only at the start, so this tests for the path prefix.
    EXPECT_EQ(g5->record["image"].get<std::string>().rfind("media/game/ingredients/fillets/", 0), 0u);
    EXPECT_EQ(save.db->getPreviousRewards().size(), 5u);
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 450); // items cost nothing

    auto g6 = rh::claimDailyReward(*save.db, save.catalog, days[5], equipAll());
    ASSERT_TRUE(g6);
    EXPECT_EQ(g6->day, 1);
    // A restart clears the earlier five entries before adding its own.
    EXPECT_EQ(save.db->getPreviousRewards().size(), 1u);
    EXPECT_EQ(save.db->getLastRun(), days[5]);
}

TEST(DailyReward, GapAndSetBackClockRestartWithANewList) {
    menustest::Save save;
    // These claims stay below day 5, so an empty equip hook is enough.
    rh::claimDailyReward(*save.db, save.catalog, date(2026, 3, 1), {});
    rh::claimDailyReward(*save.db, save.catalog, date(2026, 3, 2), {});
    auto gap = rh::claimDailyReward(*save.db, save.catalog, date(2026, 3, 4), {});
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->day, 1);
    EXPECT_EQ(save.db->getPreviousRewards().size(), 1u);

    rh::claimDailyReward(*save.db, save.catalog, date(2026, 3, 5), {});
    auto back = rh::claimDailyReward(*save.db, save.catalog, date(2026, 2, 20), {});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day, 1);
    // The stored date moves back with the clock, so the next claim is measured from 20 February
    // and not from 5 March.
    EXPECT_EQ(save.db->getLastRun(), date(2026, 2, 20));
}

TEST(DailyReward, MoneyGrowsWithTheGameDay) {
    menustest::Save save;
    save.playDays(10); // game day 11
    // Read after the days are played, so the difference below comes from the claim alone.
    const long long cash0 = save.db->getTotalCash();
    auto g = rh::claimDailyReward(*save.db, save.catalog, date(2026, 1, 1), {});
    ASSERT_TRUE(g);
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 200);
}

TEST(DailyReward, NothingLeftToGiveMeansMoney) {
    menustest::Save save;
    // Owning every item of these types leaves both the day 4 and the day 5 search empty-handed.
    for (const char* type : {"soda", "fries", "sundae", "mug", "plate", "customertable", "cutlery", "salt",
                             "pepper", "mat", "tissue", "background", "ingredient"})
        for (const auto& e : save.catalog.table(type)->list)
            save.db->addItem(e->itemId, type);
    save.playDays(12); // m = 2
    // Writes the streak state directly: day 3 claimed on 9 August makes the next two dates days 4
    // and 5.
    save.db->setRewardDay(3);
    save.db->setLastRun(date(2026, 8, 9));
    const long long cash0 = save.db->getTotalCash();

    auto g4 = rh::claimDailyReward(*save.db, save.catalog, date(2026, 8, 10), equipAll());
    ASSERT_TRUE(g4);
    EXPECT_EQ(g4->day, 4);
    // An empty id is how a grant shows that it was money.
    EXPECT_TRUE(g4->itemId.empty());
    // The day 4 base of 250 times 2.
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 500);
    EXPECT_EQ(g4->record["width"], 114);
    EXPECT_EQ(g4->record["height"], 75);

    auto g5 = rh::claimDailyReward(*save.db, save.catalog, date(2026, 8, 11), equipAll());
    ASSERT_TRUE(g5);
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 500 + 600);
}

TEST(DailyReward, BoxLabelsAndPictureFit) {
    // Returns the key itself, so the expected labels are translation keys; only "day" gives a
    // pattern, whose %d takes the box number.
    auto tr = [](const std::string& key) { return key == "day" ? std::string("Day %d") : key; };
    // Today is streak day 2.
    EXPECT_EQ(rh::boxLabel(1, 2, tr), "claimed");
    EXPECT_EQ(rh::boxLabel(2, 2, tr), "today");
    EXPECT_EQ(rh::boxLabel(3, 2, tr), "tomorrow");
    EXPECT_EQ(rh::boxLabel(5, 2, tr), "Day 5");

    // Pictures are never enlarged here, and one side that is too long is enough to shrink both: 43
    // by 180 is narrow but still halves, while 96 by 40 keeps its size.
    EXPECT_DOUBLE_EQ(rh::pictureFit(76, 50), 1.0);
    EXPECT_DOUBLE_EQ(rh::pictureFit(180, 95), 0.5);
    EXPECT_DOUBLE_EQ(rh::pictureFit(43, 180), 0.5);
    EXPECT_DOUBLE_EQ(rh::pictureFit(96, 40), 1.0);
}
