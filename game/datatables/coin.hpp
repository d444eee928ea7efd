#pragma once
// The coin packs sold for real money, in shop order (largest first).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace grubbly {

struct CoinPack {
    std::string itemId; // "coin_6" ... "coin_1"
    std::string type = "coin";
    std::string picture;                           // "media/iap/item_coinN.png"
    double unlockPrice = 0;                        // US dollars
    std::string priceText;                         // the dollar price exactly as shown ("19.99")
    long long value = 0;                           // game money credited
    std::optional<int> badge;                      // discount percent; the smallest pack has none
    std::map<std::string, std::string> productIds; // "Android" / "iPhone OS" -> "<package>.cashN"
    double width = 140;
    double height = 168;
};

// d = 100 - 100 * (baseprice * price / value), rounded.
int coinDiscount(long long baseprice, double price, long long value);

// The six packs with product identifiers built from the configured package id.
std::vector<CoinPack> coinPacks(const std::string& packageId, long long baseprice = 20000);

} // namespace grubbly
