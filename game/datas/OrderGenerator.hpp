#pragma once
// Draws a customer's orders from what is in use (the desk's available items).
#include <vector>

#include "engine/core/Random.hpp"
#include "game/datas/Order.hpp"

namespace grubbly {

struct AvailableItems {
    std::vector<OrderPiece> fillings;   // patties in use (dearest first), then ingredients in use
    std::vector<OrderPiece> sides;      // sodas, fries, sundaes in use
    std::vector<OrderPiece> condiments; // condiments in use, catalogue order
};

class OrderGenerator {
  public:
    // tutorial: the first-burger tutorial has not run, so the fixed teaching orders are given.
    static std::vector<Order> generate(const AvailableItems& items, int maxBurgerStack, bool tutorial,
                                       eng::Random& random);
    static Order tutorialBurger();
    static Order burger(const AvailableItems& items, int maxBurgerStack, eng::Random& random);
    static Order side(const OrderPiece& side);
};

} // namespace grubbly
