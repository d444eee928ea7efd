/*
 * Keeps a burger under construction and decides which piece may follow. Pieces go through tryAdd
 * until a top bun completes the burger; only then does tryAddCondiment accept sauces, and clear
 * makes room for the next one. A refused piece or sauce changes nothing.
 */
#include "game/datas/BurgerStack.hpp"

#include <utility>

namespace grubbly {

// Piece 2 sits at -10 and piece 3 at -25, but a top bun as piece 2 goes to -20.
float BurgerStack::pieceY(int n, const std::string& name) {
    if (n == 0) return 20;
    if (n == 1) return 0;
    if (n == 2 && name == "bun_top") return -20;
    return 20.0f - 15.0f * static_cast<float>(n);
}

std::optional<BurgerStack::Placed> BurgerStack::tryAdd(const std::string& name, int price, bool isPatty) {
    if (complete_) return std::nullopt;
    // Counted before the push, so n is the new piece's index: 12 is the last place and takes only
    // the top bun.
    const int n = size();
    bool ok;
    if (n == 0)
        ok = name == "bun_bottom";
    else if (n == 1)
        ok = isPatty;
    else if (n >= maxPieces - 1)
        ok = name == "bun_top";
    else
        ok = name != "bun_bottom";
    if (!ok) return std::nullopt;

    if (n == 0)
        name_ = name;
    else
        name_ += "_" + name;
    everHeld_ = true;
    price_ += price;
    pieces_.push_back(name);
    Placed placed{pieceY(n, name)};
    if (name == "bun_top") {
        complete_ = true;
        height_ = placed.y;
    }
    return placed;
}

std::optional<BurgerStack::PlacedCondiment> BurgerStack::tryAddCondiment(const std::string& name, int price) {
    if (!complete_ || static_cast<int>(condiments_.size()) >= maxCondiments) return std::nullopt;
    condiments_.push_back(name);
    condimentPrices_.push_back(price);
    const int k = static_cast<int>(condiments_.size());
    PlacedCondiment placed{condimentX(k), height_ - 20, false};
    // Only a strictly cheaper second sauce moves to the front. The returned x is still that of
    // position 2, 15; swapped tells the caller of the exchange.
    if (k == 2 && condimentPrices_[1] < condimentPrices_[0]) {
        std::swap(condiments_[0], condiments_[1]);
        std::swap(condimentPrices_[0], condimentPrices_[1]);
        placed.swapped = true;
    }
    return placed;
}

void BurgerStack::clear() {
    // The name stays until the next bottom bun replaces it.
    pieces_.clear();
    condiments_.clear();
    condimentPrices_.clear();
    price_ = 0;
    height_ = 0;
    complete_ = false;
}

std::string BurgerStack::currentBurger() const {
    if (!everHeld_) return {};
    std::string n = name_;
    for (const auto& c : condiments_)
        n += "_" + c;
    return n;
}

} // namespace grubbly
