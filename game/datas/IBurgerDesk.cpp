/*
 * Lays out the burger counter, turns touches on it into a stack of pieces, and draws orders as
 * pictures. init reads the catalogue lists and builds the pictures, and it has to run before the
 * calls that touch the board. A touch on a box or a tap on a bottle ends in placePiece or
 * addCondiment, where stack_ decides whether the piece is accepted; only then is a picture added
 * to burger. removeBurger empties both together, so stack_ and burger stay in step. refresh
 * rebuilds boxes, sides and bottles from the save and leaves the burger in progress alone.
 */
#include "game/datas/IBurgerDesk.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "game/dataMapper.hpp"
#include "game/dbManager.hpp"

namespace grubbly {
namespace {

const std::string fillets = "media/game/ingredients/fillets/";

// Accepts a null entry and counts it as not in use.
bool equipped(const std::shared_ptr<CatalogEntry>& e) {
    return e && e->inUse;
}
// An entry without a price counts as 0, so it sorts as the cheapest.
int priceOf(const CatalogEntry& e) {
    return e.price.value_or(0);
}

} // namespace

// Both layouts give three rows: 12 boxes in 4 columns, or the default 9 in 3. The tall one uses
// narrower boxes to fit the extra column.
DeskLayout DeskLayout::forScreen(bool tall, float screenWidth) {
    DeskLayout l;
    if (tall) {
        l.boxCount = 12;
        l.columns = 4;
        l.containerWidth = 58.5f;
        l.sideMatX = screenWidth / 2 - 15;
    } else {
        l.sideMatX = screenWidth / 2 - 20;
    }
    return l;
}

// Only stores its arguments and picks the layout; nothing is drawn until init.
IBurgerDesk::IBurgerDesk(eng::Engine& engine, dbManager& d, const Catalog& c, eng::TouchListener burgerDrag,
                         eng::TouchListener sideDrag, bool tall, float screenWidth)
    : db(d), catalog(c), dragBurger(std::move(burgerDrag)), dragSide(std::move(sideDrag)),
      layout(DeskLayout::forScreen(tall, screenWidth)), engine_(engine), screenWidth_(screenWidth) {}

// Flattens a catalogue entry into a plain value, so an order keeps no link to the shared record.
// Absent optional fields become blank text or 0.
OrderPiece IBurgerDesk::pieceOf(const CatalogEntry& e) {
    OrderPiece p;
    p.imgName = e.imgName.value_or("");
    p.type = e.type;
    p.itemId = e.itemId;
    p.price = priceOf(e);
    p.img = e.img.value_or("");
    p.width = static_cast<float>(e.width);
    p.height = static_cast<float>(e.height);
    p.matY = static_cast<float>(e.matY.value_or(0));
    return p;
}

// Patties in use come first, the dearest leading, and equal ones keep the order they were read in.
// That order decides which patties get a box when there are more than the slots can hold, and the
// order of fillings in getAvailableOrder.
void IBurgerDesk::syncData() {
    pattyData = dataMapper::getAllPatties(db, catalog);
    std::stable_sort(pattyData.begin(), pattyData.end(), [](const auto& a, const auto& b) {
        if (a->inUse != b->inUse) return a->inUse;
        return priceOf(*a) > priceOf(*b);
    });
    data = dataMapper::getAllIngredients(db, catalog);
    sideData = dataMapper::getAllSides(db, catalog);
    condimentData = dataMapper::getAllCondiments(db, catalog);
}

// Looks through the whole patty list whether or not the entry is in use; an entry without an image
// name never matches.
bool IBurgerDesk::isPatty(const std::string& name) const {
    return std::any_of(pattyData.begin(), pattyData.end(),
                       [&](const auto& e) { return e->imgName && *e->imgName == name; });
}

// The order of steps matters: the lists are read before the boxes are made from them, the mat is
// placed before populateCondiments measures from it, and the burger group is created last so that
// it lies in front.
std::shared_ptr<eng::Group> IBurgerDesk::init() {
    chefTable = eng::newGroup();
    syncData();
    populateContainers();

    // An approximate width of the box grid: 9 boxes give 3 * 65 = 195. What remains of the screen
    // after that and 290 for the other parts is split into three equal gaps. With a width of 515,
    // g is (515 - 195 - 290) / 3 = 10.
    const float w = std::sqrt(static_cast<float>(layout.boxCount)) * layout.containerWidth;
    const float g = (screenWidth_ - w - 290) / 3;
    prepBoard = eng::newImage(chefTable.get(), "media/game/ingredients/prepare_board.png", 159, 117);
    prepBoard->name = "prepBoard";
    // The board is placed by its centre, hence the 79.5, half of its 159 width. In the 515 example
    // x is 195 + 55 + 79.5 + 20 = 349.5.
    prepBoard->x = w + 55 + 79.5f + 2 * g;
    prepBoard->y = 68.5f;

    topBunBox = eng::newImage(chefTable.get(), "media/game/ingredients/container_topbun.png", 74, 68);
    topBunBox->name = "bun_top";
    // The touch handler reads this back with get<int>, so it has to be stored as an int.
    topBunBox->set("price", 10);
    topBunBox->anchorX = 1;
    topBunBox->anchorY = 0;
    topBunBox->x = screenWidth_;
    topBunBox->y = -5;
    attachContainerTouch(topBunBox);

    btmBunBox = eng::newImage(chefTable.get(), "media/game/ingredients/container_bottbun.png", 76, 71);
    btmBunBox->name = "bun_bottom";
    btmBunBox->set("price", 10);
    btmBunBox->anchorX = 1;
    btmBunBox->anchorY = 0;
    btmBunBox->x = screenWidth_;
    // The right-hand column is chained from the top down with small overlaps: this box starts at
    // -5 + 68 - 15 = 48 and the dustbin at 48 + 71 - 5 = 114. Moving the top bun box moves
    // everything under it.
    btmBunBox->y = topBunBox->y + 68 - 15;
    attachContainerTouch(btmBunBox);

    dustbin = eng::newImage(chefTable.get(), "media/game/ingredients/dustbin.png", 71, 46);
    dustbin->name = "dustbin";
    dustbin->anchorX = 1;
    dustbin->anchorY = 0;
    dustbin->x = screenWidth_;
    dustbin->y = btmBunBox->y + 71 - 5;
    dustbinCover = eng::newImage(chefTable.get(), "media/game/ingredients/dustbin_cover.png", 56, 46);
    dustbinCover->name = "dustbinCover";
    dustbinCover->x = screenWidth_ - 30;
    dustbinCover->y = dustbin->y + 17;
    oriX = dustbinCover->x;
    oriY = dustbinCover->y;

    condimentMat = eng::newImage(chefTable.get(), "media/game/condiments/condiment_place.png", 161, 34);
    condimentMat->name = "condimentMat";
    condimentMat->x = prepBoard->x;
    // Half the board's height plus 20 below its centre: 68.5 + 58.5 + 20 = 147.
    condimentMat->y = prepBoard->y + 117.0f / 2 + 20;
    matHole = eng::newImage(chefTable.get(), "media/game/condiments/hole.png", 134, 25);
    matHole->name = "matHole";
    matHole->x = condimentMat->x;
    matHole->y = condimentMat->y;

    populateSides();
    populateCondiments();

    // The group's origin is the board's centre, so pieces use coordinates relative to the board
    // and the whole burger moves as one when the group moves.
    prepBoardBurgerGroup = eng::newGroup(chefTable.get());
    prepBoardBurgerGroup->x = prepBoard->x;
    prepBoardBurgerGroup->y = prepBoard->y;
    if (dragBurger) prepBoardBurgerGroup->addTouchListener(dragBurger);
    burger.clear();
    return chefTable;
}

// The mat is the lowest reference point; 17 is half its height of 34, which gives 147 + 17 = 164.
// Before init there is no mat and the answer is 0.
float IBurgerDesk::bottomEdge() const {
    return condimentMat ? condimentMat->y + 17 : 0;
}

// Fills the slots in two passes, patties before other ingredients, so patties win when room is
// short: with 9 slots and 4 patties in use, at most 5 ingredients get a box. The chosen ones are
// then ordered from cheap to dear, which mixes the two kinds.
void IBurgerDesk::populateContainers() {
    std::vector<std::shared_ptr<CatalogEntry>> taken;
    const size_t slots = static_cast<size_t>(layout.boxCount);
    for (const auto& p : pattyData)
        if (equipped(p) && taken.size() < slots) taken.push_back(p);
    for (const auto& i : data)
        if (equipped(i) && taken.size() < slots) taken.push_back(i);
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto& a, const auto& b) { return priceOf(*a) < priceOf(*b); });

    for (int slot = 0; slot < layout.boxCount; ++slot) {
        // Slots run left to right, then down: with 3 columns slot 7 is column 1, row 2, both
        // counted from 0.
        const int k = slot % layout.columns, r = slot / layout.columns;
        std::shared_ptr<eng::Image> box;
        if (static_cast<size_t>(slot) < taken.size()) {
            const auto& e = *taken[static_cast<size_t>(slot)];
            const std::string name = e.imgName.value_or("");
            box =
                eng::newImage(chefTable.get(), "media/game/ingredients/container/container_" + name + ".png",
                              layout.containerWidth, layout.containerHeight);
            // The name doubles as the key for the touch handler: it picks the piece's picture and
            // is what placePiece receives. Empty boxes get neither a name nor a listener.
            box->name = name;
            box->set("price", priceOf(e));
            attachContainerTouch(box);
        } else {
            box = eng::newImage(chefTable.get(), "media/game/ingredients/container/container_empty.png",
                                layout.containerWidth, layout.containerHeight);
        }
        // Anchored at the bottom left. Neighbours overlap by 3, and rows are 65 - 18 = 47 apart,
        // so the bottoms of the three rows lie at 69, 116 and 163.
        box->anchorX = 0;
        box->anchorY = 1;
        box->x = static_cast<float>(k) * (layout.containerWidth - 3);
        box->y = static_cast<float>(r) * (layout.containerDisplacement - 18) + layout.containerHeight + 18;
        containers_.push_back(box);
    }
}

// Sides are not filtered by use, in line with getAvailableOrder, which offers the same whole list.
void IBurgerDesk::populateSides() {
    for (const auto& s : sideData) {
        auto img = eng::newImage(chefTable.get(), s->img.value_or(""), static_cast<float>(s->width),
                                 static_cast<float>(s->height));
        img->x = layout.sideMatX;
        img->y = static_cast<float>(s->matY.value_or(0));
        img->name = s->imgName.value_or("");
        img->set("itemId", s->itemId);
        if (dragSide) img->addTouchListener(dragSide);
        sides_.push_back(img);
    }
}

void IBurgerDesk::populateCondiments() {
    // Bottles stand 48 apart on the mat, which holds three. More (a save edited by hand) close up
    // so they stay on the mat: past it they would cover the bun box, whose touch area then took
    // taps meant for the bottle, or leave the screen.
    const auto inUse = std::count_if(condimentData.begin(), condimentData.end(), equipped);
    // The travel left for the first bottle's left edge: the mat's 161 less a margin of 15 at each
    // end and one bottle's width of 35, which is 96.
    const float room = 161.0f - 2 * 15 - 35;
    // Three bottles get min(48, 96 / 2) = 48 and five get 96 / 4 = 24. With one bottle or none the
    // division is skipped, as it would divide by zero.
    const float step = inUse > 1 ? std::min(48.0f, room / static_cast<float>(inUse - 1)) : 48.0f;
    int i = 0;
    for (const auto& c : condimentData) {
        if (!equipped(c)) continue;
        ++i;
        const std::string name = c->imgName.value_or("");
        auto bottle = eng::newImage(chefTable.get(), "media/game/condiments/" + name + ".png", 35, 62);
        bottle->anchorX = 0;
        bottle->anchorY = 0;
        // The mat's x is its centre, so half its width is taken off to start from its left edge.
        bottle->x = static_cast<float>(i - 1) * step + (condimentMat->x - 161.0f / 2) + 15;
        bottle->y = condimentMat->y - 42;
        bottle->name = name;
        const int price = priceOf(*c);
        bottle->set("price", price);
        // Name and price are copied into the listener, so a changed price takes effect only once
        // refresh has built new bottles. The captured desk must outlive them.
        bottle->addTapListener([this, name, price](eng::TapEvent&) {
            addCondiment(name, price);
            return true;
        });
        condiments_.push_back(bottle);
    }
    // Keep the burger in front of the bottles after a rebuild.
    if (prepBoardBurgerGroup) prepBoardBurgerGroup->toFront();
}

// Gives a box both gestures: a tap places its piece at once, and a drag carries a loose picture
// that counts only when dropped on the board.
void IBurgerDesk::attachContainerTouch(const std::shared_ptr<eng::Image>& box) {
    // The listener is held by the box itself; a shared pointer inside it would form a cycle and
    // keep the box alive for good.
    std::weak_ptr<eng::Image> weakBox = box;
    box->addTouchListener([this, weakBox](eng::TouchEvent& e) {
        auto obj = weakBox.lock();
        if (!obj) return true;
        switch (e.phase) {
        case eng::TouchPhase::Began: {
            auto piece = eng::newImage(chefTable.get(), fillets + obj->name + ".png", 156, 98);
            // Parked off the screen so that a plain tap shows no loose piece; the first real
            // movement brings it into view.
            piece->x = -1000;
            piece->y = -1000;
            const eng::Rect2 b = obj->localBounds();
            loose_.piece = piece;
            // The centre of the box worked out from its bounds, since grid boxes are anchored at
            // the bottom left and bun boxes at the top right.
            loose_.anchorX = obj->x + b.x + b.w / 2;
            loose_.anchorY = obj->y + b.y + b.h / 2;
            loose_.dragged = false;
            engine_.setFocus(obj.get(), e.id);
            return true;
        }
        case eng::TouchPhase::Moved: {
            const float dx = e.x - e.xStart, dy = e.y - e.yStart;
            // Movement of up to 5 either way still counts as a tap. Once passed, dragged stays
            // true for the rest of the touch, even if the finger returns to its start.
            if (std::fabs(dx) > 5 || std::fabs(dy) > 5) {
                loose_.dragged = true;
                if (auto p = loose_.piece.lock()) {
                    p->x = loose_.anchorX + dx;
                    p->y = loose_.anchorY + dy;
                }
            }
            return true;
        }
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Cancelled: {
            engine_.setFocus(nullptr, e.id);
            auto p = loose_.piece.lock();
            // A tap counts as on the board. A drag has to end with the piece's centre within 79
            // across and 65 up or down of the board's centre, and if the loose picture is gone it
            // does not count.
            bool onBoard = !loose_.dragged;
            if (loose_.dragged && p)
                onBoard = std::fabs(p->x - prepBoard->x) < 79 && std::fabs(p->y - prepBoard->y) < 65;
            // A finished burger takes no more pieces.
            if (!stack_.isComplete() && onBoard) {
                const int* price = obj->get<int>("price");
                placePiece(obj->name, price ? *price : 0);
            }
            // The loose picture goes whether or not the piece was accepted; the one on the board
            // is a new picture made by placePiece.
            if (p) p->removeSelf();
            loose_.piece.reset();
            return true;
        }
        }
        return true;
    });
}

// stack_ is asked first and gives the height of the piece. When it refuses, nothing is drawn and
// false is returned.
bool IBurgerDesk::placePiece(const std::string& name, int price) {
    auto placed = stack_.tryAdd(name, price, isPatty(name));
    if (!placed) return false;
    auto img = eng::newImage(prepBoardBurgerGroup.get(), fillets + name + ".png", 128, 68);
    img->x = 0;
    img->y = placed->y;
    burger.push_back(img);
    return true;
}

bool IBurgerDesk::addCondiment(const std::string& name, int price) {
    auto placed = stack_.tryAddCondiment(name, price);
    if (!placed) return false;
    auto img = eng::newImage(prepBoardBurgerGroup.get(), "media/game/ui/" + name + ".png", 36, 37);
    img->x = placed->x;
    img->y = placed->y;
    burger.push_back(img);
    // When the stack reports a swap, the last two pictures trade x and then places in the list.
    // With the old one at x 0 and the new one at 20, the new one ends at 0 and comes first, and
    // the old one follows at 20.
    if (placed->swapped && burger.size() >= 2) {
        auto& a = burger[burger.size() - 2];
        auto& b = burger[burger.size() - 1];
        std::swap(a->x, b->x);
        std::swap(a, b);
    }
    return true;
}

// Also puts the group back on the board's centre, as the burger may have been moved away from it.
// Needs init to have run.
void IBurgerDesk::removeBurger() {
    stack_.clear();
    for (auto it = burger.rbegin(); it != burger.rend(); ++it)
        (*it)->removeSelf();
    burger.clear();
    prepBoardBurgerGroup->x = prepBoard->x;
    prepBoardBurgerGroup->y = prepBoard->y;
}

void IBurgerDesk::refresh() {
    syncData();
    // The pictures have to leave the display before the lists are cleared, or the old ones would
    // stay on screen under the new. The lists are cleared because the populate methods only
    // append.
    for (auto& c : containers_)
        c->removeSelf();
    for (auto& s : sides_)
        s->removeSelf();
    for (auto& c : condiments_)
        c->removeSelf();
    containers_.clear();
    sides_.clear();
    condiments_.clear();
    populateContainers();
    populateSides();
    populateCondiments();
}

AvailableItems IBurgerDesk::getAvailableOrder() const {
    AvailableItems a;
    for (const auto& p : pattyData)
        if (equipped(p)) a.fillings.push_back(pieceOf(*p));
    for (const auto& i : data)
        if (equipped(i)) a.fillings.push_back(pieceOf(*i));
    for (const auto& s : sideData)
        a.sides.push_back(pieceOf(*s));
    for (const auto& c : condimentData)
        if (equipped(c)) a.condiments.push_back(pieceOf(*c));
    return a;
}

// Draws a burger as a group and anything else as a single picture with no parent. The order must
// hold at least one piece. Its stack pieces come first, bottom to top, with the condiments after
// them.
std::shared_ptr<eng::DisplayObject> IBurgerDesk::getBurgerImage(const Order& order) const {
    if (order.pieces.size() > 2 && !order.isSide()) {
        auto group = eng::newGroup();
        // Counts condiments too. With 4 stack pieces and 1 condiment L is 5, and the y values from
        // bottom to top are 55, 35, 20 and 0; the condiment then sits at -30.
        const float L = static_cast<float>(order.pieces.size());
        float topY = 0;
        for (int i = 1; i <= order.numStack; ++i) {
            const auto& p = order.pieces[static_cast<size_t>(i - 1)];
            auto img = eng::newImage(group.get(), fillets + p.imgName + ".png", 156, 98);
            if (i == 1)
                img->y = 11 * L;
            else if (i == order.numStack)
                img->y = 9 * L - 15.0f * static_cast<float>(i - 1);
            else
                img->y = 10 * L - 15.0f * static_cast<float>(i - 1);
            topY = img->y;
        }
        for (int j = 1; j <= order.condimentCount(); ++j) {
            const auto& c = order.pieces[static_cast<size_t>(order.numStack + j - 1)];
            auto img = eng::newImage(group.get(), "media/game/ui/" + c.imgName + ".png", 43.2f, 44.4f);
            img->x = static_cast<float>(j - 1) * 40 - 25;
            img->y = topY - 30;
        }
        group->name = order.name();
        // The flag is 1 when there is no condiment. IFriend::showOrderBalloon uses it to set such
        // a burger 5 lower.
        group->set("condiment", order.condimentCount() == 0 ? 1 : 0);
        // Its presence tells the balloon that this is a burger; a side's picture does not carry
        // it.
        group->set("stack", order.numStack);
        return group;
    }
    const OrderPiece& s = order.pieces.front();
    auto img = eng::newImage(nullptr, s.img, s.width, s.height);
    img->name = s.imgName;
    img->set("type", std::string("side"));
    return img;
}

} // namespace grubbly
