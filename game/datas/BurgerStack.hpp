#pragma once
// The burger being stacked on the preparation board, without its pictures: which piece may go
// next, the burger's name and price, and its condiments.
#include <optional>
#include <string>
#include <vector>

namespace grubbly {

class BurgerStack {
  public:
    static constexpr int maxPieces = 13;
    static constexpr int maxCondiments = 2;

    struct Placed {
        float y = 0; // where the piece's picture goes in the burger group
    };
    struct PlacedCondiment {
        float x = 0, y = 0;
        bool swapped = false; // the new sauce is cheaper: it now stands first
    };

    // isPatty: the name is the image name of a patty of the catalogue.
    std::optional<Placed> tryAdd(const std::string& name, int price, bool isPatty);
    std::optional<PlacedCondiment> tryAddCondiment(const std::string& name, int price);
    void clear();

    int size() const { return static_cast<int>(pieces_.size()); }
    bool isComplete() const { return complete_; }
    const std::vector<std::string>& pieces() const { return pieces_; }
    const std::vector<std::string>& condiments() const { return condiments_; }
    int price() const { return price_; }
    float height() const { return height_; }
    bool everHeldPiece() const { return everHeld_; }
    // Pieces joined with "_", then each condiment; empty before the first piece ever.
    std::string currentBurger() const;

    // Vertical position of the n-th piece (0-based) in the burger group.
    static float pieceY(int index, const std::string& name);
    static float condimentX(int position) { return (position - 1) * 35.0f - 20.0f; }

  private:
    std::vector<std::string> pieces_;
    std::vector<std::string> condiments_;
    std::vector<int> condimentPrices_;
    std::string name_;
    int price_ = 0;
    float height_ = 0;
    bool complete_ = false;
    bool everHeld_ = false;
};

} // namespace grubbly
