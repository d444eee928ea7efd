/*
 * Turns the day's raw results into what the report stores and shows. finishDay holds the one
 * ordered sequence: read the day number, log, submit, then store. The other functions depend on
 * their arguments alone and touch neither the save nor the screen; chartLine and receiptLines
 * return plain values that the caller places.
 */
#include "game/scenes/endOfDayRules.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "game/config/format.hpp"

namespace grubbly::endOfDay {

namespace {
// Goes through double, so a fraction is cut towards zero: 12.9 gives 12.
long long numberField(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return 0;
    auto it = params.find(key);
    if (it == params.end() || !it->is_number()) return 0;
    return static_cast<long long>(it->get<double>());
}
} // namespace

DayResults DayResults::fromParams(const nlohmann::json& params) {
    DayResults r;
    r.dailyEarning = numberField(params, "dailyEarning");
    r.stars = std::clamp(numberField(params, "stars"), 0LL, 3LL);
    r.dailyWasted = numberField(params, "dailyWasted");
    r.totalTime = numberField(params, "totalTime");
    r.totalCustomer = numberField(params, "totalCustomer");
    r.totalCustLost = numberField(params, "totalCustLost");
    r.totalOrdered = numberField(params, "totalOrdered");
    return r;
}

// The keys have to match those in fromParams, where a differing one would silently read as 0.
nlohmann::json DayResults::toParams() const {
    return {{"dailyEarning", dailyEarning},   {"stars", stars},
            {"dailyWasted", dailyWasted},     {"totalTime", totalTime},
            {"totalCustomer", totalCustomer}, {"totalCustLost", totalCustLost},
            {"totalOrdered", totalOrdered}};
}

// Around the limits: 49, 50, 100, 200 and 1000 are logged; 57, 150 and 1500 are not.
bool shouldLogFinishedDay(long long day) {
    if (day < 50) return true;
    if (day <= 100) return day % 10 == 0;
    if (day <= 999) return day % 100 == 0;
    return day % 1000 == 0;
}

std::string finishedDayEvent(long long day) {
    return "Finished Day " + std::to_string(day);
}

long long finishDay(dbManager& db, const DayResults& results, const LogEvent& logEvent,
                    const SubmitScore& submitScore) {
    // Not stored yet, so this is the number of the day just played.
    const long long day = db.getDay();
    // The event and the score go out before the store and whatever its outcome.
    if (logEvent && shouldLogFinishedDay(day)) logEvent(finishedDayEvent(day));
    if (submitScore) submitScore(db.getTotalEarning());
    // Everything the day's end writes, as one: today only the day's row (each payment already
    // stored its money and earning), so the day is either over with its takings or still to play.
    dbManager::Transaction tx(db);
    db.insertDailySales(results.dailyEarning);
    // After a failed commit the caller still gets the day number; the failure shows in the error
    // log.
    if (!tx.commit())
        eng::logError("end of day: day " + std::to_string(day) +
                      " could not be stored; it will be played again");
    return day;
}

std::vector<eng::Vec2> chartLine(const std::vector<DaySales>& newestFirst, int window) {
    std::vector<eng::Vec2> line;
    // Also keeps the cast to size_t and the division by window below valid.
    if (window <= 0) return line;
    std::vector<long long> s;
    const size_t k = std::min<size_t>(newestFirst.size(), static_cast<size_t>(window));
    // Reverses the newest k rows into oldest first, so the line runs from left to right in time.
    for (size_t i = 0; i < k; ++i)
        s.push_back(newestFirst[k - 1 - i].sales);

    long long m = -10'000'000;
    for (long long v : s)
        m = std::max(m, v);
    // Nothing earned in the whole window: keep the line on the base line rather than divide by 0.
    auto height = [&](long long v) {
        return m > 0 ? static_cast<float>(kChartHeight * static_cast<double>(v) / static_cast<double>(m))
                     : 0.f;
    };

    // The left end takes the oldest day's height from five rows on, and 0 with fewer. Sales of 50,
    // 100, 200, 150, 80 in a window of 5 give (0, 25), then (50, 25), (100, 50), (150, 100), (200,
    // 75), (250, 40).
    line.push_back({0.f, (k < 5 || s.empty()) ? 0.f : height(s.front())});
    // x is scaled by window, not by k, so three rows in a window of 5 end at 150.
    for (size_t i = 0; i < k; ++i)
        line.push_back({static_cast<float>(kChartWidth * static_cast<double>(i + 1) / window), height(s[i])});
    return line;
}

std::vector<std::pair<std::string, std::string>> receiptLines(const DayResults& r) {
    return {
        {"sales", "G$" + formatPrice(r.dailyEarning)},
        {"operationtime", std::to_string(r.totalTime) + "s"},
        {"burgersordered", std::to_string(r.totalOrdered)},
        {"burgerwasted", std::to_string(r.dailyWasted)},
        {"customersserved", std::to_string(r.totalCustomer)},
        {"customerslost", std::to_string(r.totalCustLost)},
    };
}

} // namespace grubbly::endOfDay
