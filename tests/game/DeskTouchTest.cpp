// What the player sees on the desk is what they can tap: just inside every drawn edge of every
// container, bun box and sauce bottle the tap acts on the piece drawn there, just outside it acts
// on whatever is drawn there instead (or on nothing), on every screen shape and with any number of
// sauces in use. The drawn boxes come from the draw list the renderer draws, not from the objects.
#include <gtest/gtest.h>

#include <map>

#include "engine/render/DrawList.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly;
using testsupport::Game;
using testsupport::onDevice;

namespace {

struct Shape {
    int w, h;
    const char* model;
};

// 480x320, 512x320 (tall), 568x320, the 4:3 tablet (568 wide, taller than the content) and a
// 4:3 screen of the 512 kind.
const Shape kShapes[] = {{960, 640, "iPhone3,1"},
                         {1280, 800, "Desktop"},
                         {1136, 640, "iPhone5,1"},
                         {1024, 768, "iPad2,1"},
                         {1024, 768, "Desktop"}};

enum class Kind { Piece, Bottle, Side };

struct Drawn {
    const eng::DisplayObject* object;
    Kind kind;
    std::string name;
    eng::Rect2 box; // as drawn, cut to the visible screen
    size_t order;   // later is in front
};

std::string describe(const Drawn* d) {
    return d ? d->name : std::string("nothing");
}

class Desk {
  public:
    Desk(const Shape& s, int sauces) : h(onDevice(s.w, s.h, s.model)) {
        for (int i = 1; i <= 12; ++i)
            h.db().setTutorialRan(i);
        h.db().insertDailySales(0);
        for (int i = 1; i <= 6; ++i) {
            const std::string id = "condiment_" + std::to_string(i);
            if (i > 2) h.db().addItem(id, "condiment");
            h.db().setUseItem(id, i <= sauces);
        }
        h.startDay();
        collect();
    }

    void collect() {
        auto& d = desk();
        std::map<const eng::DisplayObject*, std::pair<Kind, std::string>> wanted;
        for (const auto& c : d.containers())
            if (!c->name.empty()) wanted[c.get()] = {Kind::Piece, c->name};
        wanted[d.topBunBox.get()] = {Kind::Piece, d.topBunBox->name};
        wanted[d.btmBunBox.get()] = {Kind::Piece, d.btmBunBox->name};
        for (const auto& b : d.condiments())
            wanted[b.get()] = {Kind::Bottle, b->name};
        for (const auto& s : d.sides())
            wanted[s.get()] = {Kind::Side, s->name};
        auto& e = *h.engine;
        const eng::Rect2 screen{e.screenOriginX(), e.screenOriginY(), e.actualContentWidth(),
                                e.actualContentHeight()};
        eng::DrawList list;
        eng::buildDrawList(e.stage(), list);
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const auto& c = list.commands[i];
            auto it = wanted.find(c.object);
            if (it == wanted.end()) continue;
            eng::Rect2 box = eng::intersect(eng::transformedBounds(c.world, eng::ownBox(*c.object)), screen);
            if (c.clip >= 0) box = eng::intersect(box, list.clips[static_cast<size_t>(c.clip)]);
            drawn.push_back({c.object, it->second.first, it->second.second, box, i});
        }
        ASSERT_EQ(drawn.size(), wanted.size()) << "every piece is drawn";
    }

    const Drawn* frontAt(float x, float y) const {
        const Drawn* best = nullptr;
        for (const auto& d : drawn)
            if (d.box.w > 0 && d.box.h > 0 && d.box.contains(x, y) && (!best || d.order > best->order))
                best = &d;
        return best;
    }

    // The board as it must be for `name` to be accepted, then the tap; what it did.
    enum class Board { Empty, BunOnly, BunAndPatty, Complete };
    std::string tapOn(Board board, float x, float y) {
        auto& d = desk();
        d.removeBurger();
        if (board != Board::Empty) d.placePiece("bun_bottom", 10);
        if (board == Board::BunAndPatty || board == Board::Complete) d.placePiece("patty", 15);
        if (board == Board::Complete) d.placePiece("bun_top", 10);
        const int pieces = d.stack().size();
        h.tap(x, y);
        if (!d.stack().condiments().empty()) return d.stack().condiments().back();
        if (d.stack().size() != pieces) return d.stack().pieces().back();
        return "nothing";
    }
    // Whether the stacking rule takes the piece or sauce on that board.
    bool takes(const Drawn& d, Board b) {
        if (d.kind == Kind::Bottle) return b == Board::Complete;
        if (d.kind != Kind::Piece) return false;
        if (d.name == "bun_bottom") return b == Board::Empty;
        if (desk().isPatty(d.name)) return b == Board::BunOnly || b == Board::BunAndPatty;
        return b == Board::BunAndPatty;
    }

    // What a tap at (x, y) should do, and what it did, on every board that matters.
    void check(float x, float y, const std::string& where) {
        // On the board that lets the piece drawn in front be taken, the tap takes it; on every
        // other board it does nothing (a piece underneath must not react through it).
        const Drawn* front = frontAt(x, y);
        for (Board b : {Board::Empty, Board::BunOnly, Board::BunAndPatty, Board::Complete}) {
            const std::string want = front && takes(*front, b) ? front->name : "nothing";
            EXPECT_EQ(tapOn(b, x, y), want) << where << " (drawn there: " << describe(front) << ")";
            ++taps;
        }
    }

    void tapAroundEdges(Kind kind) {
        constexpr float in = 0.75f;
        for (const auto& d : drawn) {
            if (d.kind != kind) continue;
            const auto& b = d.box;
            ASSERT_GT(b.w, 4) << d.name << " is on the screen";
            ASSERT_GT(b.h, 4) << d.name << " is on the screen";
            for (float f : {0.2f, 0.5f, 0.8f}) {
                const float x = b.x + f * b.w, y = b.y + f * b.h;
                const struct {
                    const char* edge;
                    float x, y, dx, dy;
                } edges[] = {{"left", b.x, y, 1, 0},
                             {"right", b.x + b.w, y, -1, 0},
                             {"top", x, b.y, 0, 1},
                             {"bottom", x, b.y + b.h, 0, -1}};
                for (const auto& e : edges) {
                    for (float side : {in, -in}) {
                        const float px = e.x + e.dx * side, py = e.y + e.dy * side;
                        if (!screen().contains(px, py))
                            continue; // past the screen's edge: no finger gets there
                        check(px, py,
                              d.name + " " + e.edge + (side > 0 ? " inside" : " outside") + " at " +
                                  std::to_string(px) + "," + std::to_string(py));
                    }
                }
            }
        }
    }

    eng::Rect2 screen() const {
        auto& e = *h.engine;
        return {e.screenOriginX(), e.screenOriginY(), e.actualContentWidth() - 0.01f,
                e.actualContentHeight() - 0.01f};
    }
    IBurgerDesk& desk() { return *h.day().iBurgerDesk; }

    Game h;
    std::vector<Drawn> drawn;
    int taps = 0;
};

std::string label(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + " " + s.model;
}

} // namespace

TEST(DeskTouch, ContainersAndBunBoxesTakeExactlyTheirDrawnArea) {
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(label(shape));
        Desk desk(shape, 2);
        desk.tapAroundEdges(Kind::Piece);
        EXPECT_GT(desk.taps, 100);
    }
}

TEST(DeskTouch, SauceBottlesTakeExactlyTheirDrawnAreaWithAnyNumberInUse) {
    for (const auto& shape : kShapes) {
        for (int sauces = 1; sauces <= 6; ++sauces) {
            SCOPED_TRACE(label(shape) + ", " + std::to_string(sauces) + " sauces");
            Desk desk(shape, sauces);
            EXPECT_EQ(desk.desk().condiments().size(), static_cast<size_t>(sauces));
            desk.tapAroundEdges(Kind::Bottle);
        }
    }
}
