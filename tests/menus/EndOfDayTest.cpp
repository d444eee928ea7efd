#include <gtest/gtest.h>

#include "game/scenes/endOfDayRules.hpp"
#include "menus/MenusSupport.hpp"

namespace eod = grubbly::endOfDay;

namespace {
std::vector<grubbly::DaySales> newestFirst(std::vector<long long> oldestFirst) {
    std::vector<grubbly::DaySales> rows;
    for (size_t i = oldestFirst.size(); i-- > 0;)
        rows.push_back({static_cast<long long>(i + 1), oldestFirst[i]});
    return rows;
}
} // namespace

TEST(EndOfDay, FinishedDayLoggingAtTheBoundaries) {
    const std::pair<long long, bool> cases[] = {
        {1, true},   {49, true},   {50, true},   {51, false},   {60, true},
        {99, false}, {100, true},  {101, false}, {110, false},  {150, false},
        {200, true}, {999, false}, {1000, true}, {1500, false}, {2000, true},
    };
    for (auto [day, logged] : cases)
        EXPECT_EQ(eod::shouldLogFinishedDay(day), logged) << day;
    EXPECT_EQ(eod::finishedDayEvent(7), "Finished Day 7");
}

TEST(EndOfDay, FinishingStoresExactlyOneDay) {
    menustest::Save save;
    save.db->addTotalEarning(1234);
    std::vector<std::string> events;
    std::vector<long long> scores;
    auto log = [&](const std::string& e) { events.push_back(e); };
    auto submit = [&](long long s) { scores.push_back(s); };

    eod::DayResults r;
    r.dailyEarning = 321;
    EXPECT_EQ(eod::finishDay(*save.db, r, log, submit), 1);
    EXPECT_EQ(save.db->getDay(), 2);
    auto rows = save.db->getTopDaysSales(30);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sales, 321);
    EXPECT_EQ(events, std::vector<std::string>{"Finished Day 1"});
    EXPECT_EQ(scores, std::vector<long long>{1234});

    // Not signed in to the game network: nothing submitted, the day still stored.
    r.dailyEarning = 0;
    EXPECT_EQ(eod::finishDay(*save.db, r, log, {}), 2);
    EXPECT_EQ(save.db->getDay(), 3);
    EXPECT_EQ(save.db->getTotalEarning(), 1234); // payments were added during the day, not here
}

TEST(EndOfDay, ChartGeometry) {
    // After the first day: one point at 50 of 250 (five days) or 250/30, from the origin.
    auto one = eod::chartLine(newestFirst({80}), 5);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_FLOAT_EQ(one[0].x, 0);
    EXPECT_FLOAT_EQ(one[0].y, 0);
    EXPECT_FLOAT_EQ(one[1].x, 50);
    EXPECT_FLOAT_EQ(one[1].y, 100);
    auto oneMonth = eod::chartLine(newestFirst({80}), 30);
    ASSERT_EQ(oneMonth.size(), 2u);
    EXPECT_FLOAT_EQ(oneMonth[1].x, 250.f / 30);

    // Exactly five days: the line starts at the oldest day's height, the newest at the right end.
    auto five = eod::chartLine(newestFirst({50, 100, 200, 25, 0}), 5);
    ASSERT_EQ(five.size(), 6u);
    EXPECT_FLOAT_EQ(five[0].y, 25);
    EXPECT_FLOAT_EQ(five[1].y, 25);
    EXPECT_FLOAT_EQ(five[3].y, 100);
    EXPECT_FLOAT_EQ(five[5].x, 250);
    EXPECT_FLOAT_EQ(five[5].y, 0);

    // More rows than the window: only the newest five, in time order.
    auto seven = eod::chartLine(newestFirst({999, 999, 10, 20, 30, 40, 40}), 5);
    ASSERT_EQ(seven.size(), 6u);
    EXPECT_FLOAT_EQ(seven[1].y, 25);
    EXPECT_FLOAT_EQ(seven[5].y, 100);

    // A full month reaches the right end; four days in the month window start on the base line.
    std::vector<long long> month(30);
    for (int i = 0; i < 30; ++i)
        month[i] = i + 1;
    auto full = eod::chartLine(newestFirst(month), 30);
    ASSERT_EQ(full.size(), 31u);
    EXPECT_FLOAT_EQ(full[0].y, 100.f / 30);
    EXPECT_FLOAT_EQ(full[30].x, 250);
    EXPECT_FLOAT_EQ(full[30].y, 100);
    EXPECT_FLOAT_EQ(eod::chartLine(newestFirst({1, 2, 3, 4}), 30)[0].y, 0);

    // Nothing earned in the window: a flat line on the base line, no division by zero.
    for (const auto& p : eod::chartLine(newestFirst({0, 0, 0, 0, 0, 0}), 5))
        EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_EQ(eod::chartLine({}, 5).size(), 1u);
}

TEST(EndOfDay, ResultsAndReceiptLines) {
    auto r = eod::DayResults::fromParams(nlohmann::json{{"dailyEarning", 12345},
                                                        {"stars", 7},
                                                        {"totalTime", 90},
                                                        {"totalOrdered", 11},
                                                        {"dailyWasted", "x"}});
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.dailyWasted, 0);
    auto lines = eod::receiptLines(r);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"sales", "G$12,345"}));
    EXPECT_EQ(lines[1].second, "90s");
    EXPECT_EQ(lines[2].second, "11");
    EXPECT_EQ(eod::DayResults::fromParams(nullptr).dailyEarning, 0);
}
