#pragma once
// The end-of-day report: the rules behind the screen (which days are logged, storing the day,
// the sales chart's line), kept apart from the drawing so they can be checked on their own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.hpp"
#include "game/dbManager.hpp"

namespace grubbly::endOfDay {

// What the day scene hands over when a day is over.
struct DayResults {
    long long dailyEarning = 0;
    long long stars = 0;
    long long dailyWasted = 0;
    long long totalTime = 0;
    long long totalCustomer = 0;
    long long totalCustLost = 0;
    long long totalOrdered = 0;

    // Missing or non-numeric fields read as 0; stars are kept within 0..3.
    static DayResults fromParams(const nlohmann::json& params);
    nlohmann::json toParams() const;
};

// Every day below 50, then only round numbers: tens to 100, hundreds to 999, thousands after.
bool shouldLogFinishedDay(long long day);
std::string finishedDayEvent(long long day); // "Finished Day 7"

using LogEvent = std::function<void(const std::string&)>;
using SubmitScore = std::function<void(long long totalEarning)>; // empty when not signed in

// Logs, submits the lifetime earning and stores the day's sales (the day advance). Call once per
// finished day; returns the number of the day just finished.
long long finishDay(dbManager& db, const DayResults& results, const LogEvent& logEvent,
                    const SubmitScore& submitScore);

constexpr float kChartWidth = 250;
constexpr float kChartHeight = 100;

// The chart's polyline for a window of `window` days, from the newest rows first (as the save
// gives them). x from the left end, y upwards from the base line.
std::vector<eng::Vec2> chartLine(const std::vector<DaySales>& newestFirst, int window);

// The receipt's six lines: label key and the value as shown.
std::vector<std::pair<std::string, std::string>> receiptLines(const DayResults& r);

// The game-network leaderboard of lifetime earnings.
inline constexpr const char* kLeaderboard = "highestEarning";

} // namespace grubbly::endOfDay
