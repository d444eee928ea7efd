/*
 * Prices the coin packs and works out how much cheaper each is than the base rate of game money
 * per dollar.
 */
#include "game/datatables/coin.hpp"

#include <cmath>

namespace grubbly {

// With a base of 20000, 800000 coins for 12.99 give 100 - 100 * 259800 / 800000 = 67.525, rounded
// to 68. A value of zero or less gives 0 instead of dividing by it.
int coinDiscount(long long baseprice, double price, long long value) {
    if (value <= 0) return 0;
    return static_cast<int>(std::lround(100.0 - 100.0 * (static_cast<double>(baseprice) * price / value)));
}

std::vector<CoinPack> coinPacks(const std::string& packageId, long long baseprice) {
    struct Row {
        int n;
        const char* price;
        double dollars;
        long long value;
    };
    const Row rows[] = {{6, "19.99", 19.99, 1600000}, {5, "12.99", 12.99, 800000}, {4, "9.99", 9.99, 400000},
                        {3, "4.99", 4.99, 200000},    {2, "1.99", 1.99, 60000},    {1, "0.99", 0.99, 20000}};
    std::vector<CoinPack> packs;
    for (const auto& r : rows) {
        CoinPack p;
        p.itemId = "coin_" + std::to_string(r.n);
        p.picture = "media/iap/item_coin" + std::to_string(r.n) + ".png";
        p.unlockPrice = r.dollars;
        p.priceText = r.price;
        p.value = r.value;
        // By the same formula the smallest pack would show 1 percent at the default base.
        if (r.n != 1) p.badge = coinDiscount(baseprice, r.dollars, r.value);
        const std::string product = packageId + ".cash" + std::to_string(r.n);
        p.productIds = {{"Android", product}, {"iPhone OS", product}};
        packs.push_back(std::move(p));
    }
    return packs;
}

} // namespace grubbly
