/*
 * Turns the available items into one to three random orders, or into fixed teaching orders for the
 * tutorial; with neither a patty nor a side in use the random list is empty. generate picks burger
 * or side for each order, and burger stacks layers under neighbour rules, then adds sauces and
 * sums the price. No state is kept between calls.
 */
#include "game/datas/OrderGenerator.hpp"

#include <algorithm>
#include <utility>

namespace grubbly {
namespace {

constexpr int bunPrice = 10;

OrderPiece bun(const char* name) {
    OrderPiece p;
    p.imgName = name;
    p.price = bunPrice;
    return p;
}

OrderPiece named(const char* name, const char* type) {
    OrderPiece p;
    p.imgName = name;
    p.type = type;
    return p;
}

} // namespace

// The named pieces carry no price, so the fixed 20 equals the two buns at 10 each. Five layers and
// one sauce make six pieces, which gives a condimentCount of 1.
Order OrderGenerator::tutorialBurger() {
    Order o;
    o.pieces = {bun("bun_bottom"),
                named("patty", "patty"),
                named("cheese", "ingredient"),
                named("salad", "ingredient"),
                bun("bun_top"),
                named("sauce1", "condiment")};
    o.numStack = 5;
    o.price = 20;
    return o;
}

Order OrderGenerator::side(const OrderPiece& s) {
    // numStack stays 0, which is what marks the order as a side.
    Order o;
    o.pieces = {s};
    o.price = s.price;
    return o;
}

// Needs at least one filling of type "patty", since the first draw indexes that list; generate
// checks this before calling.
Order OrderGenerator::burger(const AvailableItems& items, int maxBurgerStack, eng::Random& random) {
    const auto& fillings = items.fillings;
    std::vector<int> patties;
    for (int i = 0; i < static_cast<int>(fillings.size()); ++i)
        if (fillings[static_cast<size_t>(i)].type == "patty") patties.push_back(i);

    // A lone filling may not lie on itself, so the burger stops at bun, patty, bun. Otherwise the
    // cap is too high to matter.
    const int cap = fillings.size() < 2 ? 3 : 1 << 20;
    int height = std::min(random.between(3, std::max(3, maxBurgerStack)), cap);

    Order o;
    o.pieces.push_back(bun("bun_bottom"));
    int below = patties[static_cast<size_t>(random.between(0, static_cast<int>(patties.size()) - 1))];
    o.pieces.push_back(fillings[static_cast<size_t>(below)]);
    // The height counts both buns, and the bottom bun and patty are already placed: a height of 5
    // leaves layers 3 and 4 to fill here.
    for (int layer = 3; layer <= height - 1; ++layer) {
        // Not the very piece below, and cheese only straight on the beef patty. Drawing among the
        // allowed ones is the same as drawing again until one fits, but cannot loop forever.
        std::vector<int> allowed;
        // Tests the name, not the type, so a patty with another name does not accept cheese.
        const bool onBeef = fillings[static_cast<size_t>(below)].imgName == "patty";
        for (int i = 0; i < static_cast<int>(fillings.size()); ++i) {
            if (i == below) continue;
            if (fillings[static_cast<size_t>(i)].imgName == "cheese" && !onBeef) continue;
            allowed.push_back(i);
        }
        if (allowed.empty()) {
            // Nothing may go here: the burger simply ends one layer lower.
            height = layer;
            break;
        }
        below = allowed[static_cast<size_t>(random.between(0, static_cast<int>(allowed.size()) - 1))];
        o.pieces.push_back(fillings[static_cast<size_t>(below)]);
    }
    o.pieces.push_back(bun("bun_top"));
    // Counted from the real stack, so a burger cut short is right too, and before the sauces go
    // on, because condimentCount subtracts it from the number of pieces.
    o.numStack = static_cast<int>(o.pieces.size());

    const auto& sauces = items.condiments;
    const int count = sauces.empty() ? 0 : random.between(0, 2);
    const int last = static_cast<int>(sauces.size()) - 1;
    if (count == 1) {
        o.pieces.push_back(sauces[static_cast<size_t>(random.between(0, last))]);
    } else if (count == 2) {
        OrderPiece a = sauces[static_cast<size_t>(random.between(0, last))];
        OrderPiece b = sauces[static_cast<size_t>(random.between(0, last))];
        // Cheaper sauce first, so two sauces of different price give the same order name whichever
        // was drawn first.
        if (b.price < a.price) std::swap(a, b);
        o.pieces.push_back(std::move(a));
        o.pieces.push_back(std::move(b));
    }
    for (const auto& p : o.pieces)
        o.price += p.price;
    return o;
}

std::vector<Order> OrderGenerator::generate(const AvailableItems& items, int maxBurgerStack, bool tutorial,
                                            eng::Random& random) {
    std::vector<Order> orders;
    if (tutorial) {
        orders.push_back(tutorialBurger());
        if (!items.sides.empty()) {
            Order s = side(items.sides.front());
            // Replaces the order's price; the piece inside keeps its own.
            s.price = 5;
            orders.push_back(std::move(s));
        }
        return orders;
    }
    const bool canBurger = std::any_of(items.fillings.begin(), items.fillings.end(),
                                       [](const OrderPiece& p) { return p.type == "patty"; });
    const bool canSide = !items.sides.empty();
    if (!canBurger && !canSide) return orders;
    const int count = random.between(1, 3);
    for (int i = 0; i < count; ++i) {
        // Rolls 1 to 6 of 10 ask for a burger; when the wanted kind is not available, the other is
        // given.
        const bool wantsBurger = random.between(1, 10) < 7;
        if ((wantsBurger && canBurger) || !canSide) {
            orders.push_back(burger(items, maxBurgerStack, random));
        } else {
            const auto& s =
                items.sides[static_cast<size_t>(random.between(0, static_cast<int>(items.sides.size()) - 1))];
            orders.push_back(side(s));
        }
    }
    return orders;
}

} // namespace grubbly
