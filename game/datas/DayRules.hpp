#pragma once
// The day's numbers: difficulty by day, what a wasted burger costs, tips and stars. Pure
// arithmetic, kept apart from the scene so every rule can be checked on its own.
namespace grubbly::dayRules {

inline constexpr int INITIAL_DIFF_INCREASE = 3;
inline constexpr int DIFF_STEP = 15;
inline constexpr int seatCount = 4;

int maxBurgerStack(long long day);
int maxCustomer(long long day);
// Seconds the restaurant is open: operation-time items in use, the customer table's effect.
int dayTime(long long day, long long operationTimeItems, int customerTableEffect);
// A burger thrown away: its layer price P on day D costs floor(P * 1.25 * D / 30) + P, held
// within 0..kMaxMoney.
long long wasteCost(long long layerPrice, long long day);
// Tip of a leaving customer; accessoryEffect is the summed percentage points of the accessories.
long long tip(int satisfactionLevel, int accessoryEffect, long long price);
// Average satisfaction (0..3) of the day's customers, rounded down; 0 when nobody came.
int stars(int satisfactionScore, int totalCustomer);

} // namespace grubbly::dayRules
