#pragma once
// The cooking counter: ingredient containers, bun boxes, the preparation board the burger is
// stacked on, sauce bottles, the side column and the dustbin. It turns touches into a burger and
// draws the picture of any order; serving is the day scene's (it owns the two drag handlers).
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "game/datas/BurgerStack.hpp"
#include "game/datas/OrderGenerator.hpp"
#include "game/datatables/CatalogEntry.hpp"

namespace eng {
class Engine;
}

namespace grubbly {
class dbManager;
class Catalog;

using EntryList = std::vector<std::shared_ptr<CatalogEntry>>;

struct DeskLayout {
    int boxCount = 9;
    int columns = 3;
    float containerWidth = 65, containerHeight = 51, containerDisplacement = 65;
    float sideMatX = 0;
    static DeskLayout forScreen(bool tall, float screenWidth);
};

class IBurgerDesk {
  public:
    // screenWidth: the visible width; the desk's x = 0 is the visible screen's left edge.
    IBurgerDesk(eng::Engine& engine, dbManager& db, const Catalog& catalog, eng::TouchListener dragBurger,
                eng::TouchListener dragSide, bool tall, float screenWidth);
    std::shared_ptr<eng::Group> init();
    void refresh();

    AvailableItems getAvailableOrder() const;
    std::shared_ptr<eng::DisplayObject> getBurgerImage(const Order& order) const;
    std::string getCurrentBurger() const { return stack_.currentBurger(); }
    int getBurgerPrice() const { return stack_.price(); }
    void removeBurger();
    // Vertical extent of the desk's group below its origin (for placing it on the screen).
    float bottomEdge() const;

    // The same as a touch on the named container or bun box; returns whether a piece was placed.
    bool placePiece(const std::string& name, int price);
    bool addCondiment(const std::string& name, int price);
    bool isPatty(const std::string& name) const;
    static OrderPiece pieceOf(const CatalogEntry& e);

    dbManager& db;
    const Catalog& catalog;
    eng::TouchListener dragBurger, dragSide;
    std::shared_ptr<eng::Group> chefTable;
    std::shared_ptr<eng::Image> prepBoard, topBunBox, btmBunBox, dustbin, dustbinCover, condimentMat, matHole;
    std::shared_ptr<eng::Group> prepBoardBurgerGroup;
    std::vector<std::shared_ptr<eng::Image>> burger; // pictures on the board: pieces, then condiments
    float oriX = 0, oriY = 0;                        // the dustbin lid's resting place
    EntryList pattyData, data, condimentData, sideData;
    DeskLayout layout;
    const BurgerStack& stack() const { return stack_; }
    const std::vector<std::shared_ptr<eng::Image>>& containers() const { return containers_; }
    const std::vector<std::shared_ptr<eng::Image>>& sides() const { return sides_; }
    const std::vector<std::shared_ptr<eng::Image>>& condiments() const { return condiments_; }

  private:
    void syncData();
    void populateContainers();
    void populateSides();
    void populateCondiments();
    void attachContainerTouch(const std::shared_ptr<eng::Image>& box);

    eng::Engine& engine_;
    float screenWidth_;
    BurgerStack stack_;
    std::vector<std::shared_ptr<eng::Image>> containers_, sides_, condiments_;
    // The one touch that owns a container at a time.
    struct LooseTouch {
        std::weak_ptr<eng::Image> piece;
        float anchorX = 0, anchorY = 0;
        bool dragged = false;
    } loose_;
};

} // namespace grubbly
