#include "game/datas/DayRules.hpp"

#include <algorithm>
#include <cmath>

#include "game/config/limits.hpp"

namespace grubbly::dayRules {

int maxBurgerStack(long long day) {
    if (day < INITIAL_DIFF_INCREASE) return 4;
    if (day < INITIAL_DIFF_INCREASE + DIFF_STEP) return 5;
    return 5 + static_cast<int>(std::min<long long>((day - INITIAL_DIFF_INCREASE) / DIFF_STEP, 5));
}

int maxCustomer(long long day) {
    if (day <= 10) return static_cast<int>((day + 1) / 2);
    return 5;
}

int dayTime(long long day, long long operationTimeItems, int customerTableEffect) {
    int bonus = 0;
    for (int b = 60; b >= 10; b -= 10) {
        if (day >= b) {
            bonus = b;
            break;
        }
    }
    return static_cast<int>(10 * operationTimeItems + 20 + 3 * customerTableEffect + 3 + bonus);
}

long long wasteCost(long long layerPrice, long long day) {
    const double p = static_cast<double>(layerPrice);
    const double cost = std::floor(p * 1.25 * static_cast<double>(day) / 30.0) + p;
    // Whatever day a damaged save claims, a thrown-away burger costs (never pays) and the sum
    // stays a number the bank can hold.
    return static_cast<long long>(std::clamp(cost, 0.0, static_cast<double>(kMaxMoney)));
}

long long tip(int satisfactionLevel, int accessoryEffect, long long price) {
    if (satisfactionLevel <= 0) return 0;
    const double share = (satisfactionLevel - 1) * 0.05 + accessoryEffect / 100.0;
    return static_cast<long long>(std::ceil(share * static_cast<double>(price)));
}

int stars(int satisfactionScore, int totalCustomer) {
    // A day nobody visited would divide by zero; it earns no stars.
    if (totalCustomer <= 0) return 0;
    const double avg = static_cast<double>(satisfactionScore) / (3.0 * totalCustomer);
    return std::clamp(static_cast<int>(std::floor(avg * 3.0)), 0, 3);
}

} // namespace grubbly::dayRules
