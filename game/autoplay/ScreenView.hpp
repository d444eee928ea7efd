#pragma once
// What the built-in player may know of the game: the screen as a person sees it, copied into
// plain values (where things are, what each order balloon shows, what lies on the board, the
// cash, the store's cards, the hint on screen). look() reads the game through const references
// and keeps nothing of it, so no snapshot can change the game or outlive what it describes.
// Positions are content points, the same ones touches are injected at.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"

namespace grubbly {
struct SessionState;
}

namespace grubbly::autoplay {

using eng::Rect2;
using eng::Vec2;

Vec2 centreOf(const Rect2& r);

// A first-time hint: the one place it lets a touch through, and its skip button.
struct Prompt {
    int number = 0;
    Rect2 sensor;
    Vec2 skip;
};

// A seated (or walking-in, or leaving) customer of the day.
struct Customer {
    std::uintptr_t id = 0; // the same for as long as the customer is in the day
    float x = 0;           // its figure's centre
    Vec2 dropAt;           // over it and above the desk: where a burger or a side is let go
    bool seated = false;   // at its seat, from arrival until it starts to leave
    bool eating = false;
    int satisfaction = 0; // the bar: 3 green, 2 orange, 1 red, 0 none
    int ordersLeft = 0;   // the current one included
    // What its balloon shows now; all empty while no balloon is up.
    std::vector<std::string> layers; // bottom bun first
    std::vector<std::string> sauces; // in the order the picture lists them
    std::string side;                // a side order: its name
    std::string order;               // the name the served item must carry
};

// Something on the desk that is tapped (a container, a bun box, a sauce bottle) or dragged (a side).
struct DeskPiece {
    std::string name;
    Rect2 box;
};

struct Day {
    std::uintptr_t id = 0;           // this day's scene: another value is another day
    std::vector<Customer> customers; // those summoned, in the pool's order
    std::vector<DeskPiece> containers, bottles, sides;
    DeskPiece bottomBun, topBun;
    Rect2 board;
    Vec2 burger; // the burger's group: where a drag of it starts
    Vec2 dustbin;
    std::vector<std::string> onBoard, saucesOnBoard;
    bool complete = false;
    int maxSauces = 2;
    Vec2 storeButton, pauseButton;
    bool closing = false; // the clock has run out: no one new comes
    bool paused = false;
    long long earned = 0, tips = 0;
    int wasted = 0, customersLeft = 0, ordered = 0;
    int openSeconds = 0;
};

// One store card as it is drawn.
struct Card {
    std::string itemId, type;
    std::string state; // "price", "lock", "notUse" or "inUse"
    long long price = 0;
    std::optional<int> orderPrice; // what it adds to an order (pieces, sauces, sides)
    std::optional<int> effect;     // the bonus it describes (accessories, tables)
    bool owned = false, inUse = false, login = false;
    Rect2 box;
    bool shown = false; // on the page in view, not moving
};

struct Tab {
    std::string id;
    Rect2 box;
    bool shown = false; // wholly inside the strip's window
};

struct Store {
    std::string page; // an item type, or "free"
    std::vector<Card> cards;
    std::vector<Tab> tabs;
    Rect2 tabStrip;
    bool tabsMoving = false;
    Rect2 pageWindow; // where the cards of the page in view are
    bool pageMoving = false;
    int pageNumber = 0, pageCount = 0;
    Vec2 back, prevPage, nextPage;
    bool tall = false; // the screen whose desk has 12 places
};

// The purchase confirmation over the store.
struct Confirm {
    std::string itemId;
    std::string action; // "buy", "use", "notUse", "ok", "login" or "coins"
    Vec2 button;        // the action button (absent with "coins")
    Vec2 close;
};

// The end-of-day report's receipt.
struct Report {
    long long day = 0; // the day just finished
    long long earned = 0, stars = 0, wasted = 0, customers = 0, lost = 0, ordered = 0, openSeconds = 0;
};

struct Button {
    Vec2 at;
    float alpha = 1;
};

struct Screen {
    std::string scene, overlay;
    bool changing = false; // a scene effect runs: touches are dropped meanwhile
    double now = 0;        // the game clock, ms
    long long cash = 0;
    std::optional<Prompt> prompt;
    bool alert = false; // a platform alert is up
    bool advert = false;
    std::optional<Day> day;
    std::optional<Store> store;
    std::optional<Confirm> confirm;
    std::optional<Report> report;
    // Named controls of the scene and the overlay on screen, and of an advert ("newgame",
    // "continue", "next", "quit", "resume", ...): the first visible one of each name.
    std::map<std::string, Button> buttons;
};

Screen look(const SessionState& state);

} // namespace grubbly::autoplay
