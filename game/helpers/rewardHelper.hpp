#pragma once
// The daily reward for starting on consecutive calendar days: the streak decision, the
// multiplier, the two cheapest-item searches and the grant itself. The scene only draws it.
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/datas/inventory.hpp"
#include "game/datatables/CatalogEntry.hpp"
#include "game/dbManager.hpp"

namespace grubbly {
class Catalog;
}

namespace grubbly::rewardHelper {

// The device's local calendar date at the given moment.
DateRecord localDate(std::time_t moment);
// Whole days from a to b on the calendar (b later is positive); daylight saving cannot shift it.
long long daysBetween(const DateRecord& a, const DateRecord& b);
bool isValidDate(const DateRecord& d);

// Streak day 1..5 for today, or 0 when today was already rewarded (the same date as lastRun).
int streakDay(const std::optional<DateRecord>& lastRun, const DateRecord& today, long long rewardDay);
// Game day 1..10 -> 1, 11..20 -> 2, ...
long long multiplier(long long gameDay);
// The money of streak day n, also what replaces an item nobody can be given.
long long moneyFor(int n, long long gameDay);

// Cheapest accessory or side not owned (price above 0, no unlock method); nullptr when none.
std::shared_ptr<CatalogEntry> getCheapItem(const dbManager& db, const Catalog& catalog);
// Cheapest ingredient not owned, patties left out; nullptr when none.
std::shared_ptr<CatalogEntry> getCheapIngredient(const dbManager& db, const Catalog& catalog);

struct Grant {
    int day = 0;           // streak day 1..5
    nlohmann::json record; // image, width, height and amount or name
    nlohmann::json list;   // the whole streak so far, oldest first (as stored)
    std::string itemId;    // the item given, empty for money
};

// Equips a granted ingredient when there is room (the shared in-use cap).
using Equip = inventory::Equip;

// Decides and pays today's reward and stores the streak, in one transaction. Nothing when today
// was rewarded already, or when the claim could not be stored (then nothing changed).
std::optional<Grant> claimDailyReward(dbManager& db, const Catalog& catalog, const DateRecord& today,
                                      const Equip& equip);

// Scale that fits a reward picture into a box (90 points along its long side when over 96).
double pictureFit(double width, double height);
// The label under box d when today is streak day n: "claimed", "today", "tomorrow" or the
// "day" text with d in it.
std::string boxLabel(int d, int n, const std::function<std::string(const std::string&)>& tr);

} // namespace grubbly::rewardHelper
