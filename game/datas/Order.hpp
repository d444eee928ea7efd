#pragma once
// What a customer asks for: a burger (layers bottom bun first, then up to two condiments) or a
// single side. Pieces are plain copies of the catalogue fields the day needs, so an order outlives
// any lookup that produced it.
#include <string>
#include <vector>

namespace grubbly {

struct OrderPiece {
    std::string imgName; // piece name: "bun_bottom", "patty", "cheese", "sauce1", "soda1"
    std::string type;    // catalogue type ("patty", "ingredient", "condiment", "soda", ...); "" for buns
    std::string itemId;  // "" for buns and the fixed tutorial pieces
    int price = 0;
    // Sides only: the store picture and its size on the desk.
    std::string img;
    float width = 0, height = 0;
    float matY = 0;
};

struct Order {
    std::vector<OrderPiece> pieces; // burger: layers then condiments; side: the one side
    int numStack = 0;               // burger layers including both buns; 0 for a side
    int price = 0;

    bool isSide() const { return numStack == 0; }
    int condimentCount() const { return isSide() ? 0 : static_cast<int>(pieces.size()) - numStack; }
    // Piece names joined with "_": the name a served item must carry.
    std::string name() const;
};

} // namespace grubbly
