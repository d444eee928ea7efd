#pragma once
// The item types: one row per type says everything the game asks about it, from the catalogue
// entries it is made of to where the store lists it, how its cards go in and out of use, what it
// does in the day and what a new save starts with. Adding a type is one row here, its pictures
// and its texts; every place that handles types asks this table instead of keeping a list.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grubbly {

// How a type's owned items go in and out of use in the store.
enum class UseRule {
    Pieces,     // burger pieces on the ingredient page: one cap for all of them together
    Condiments, // two or three sauce bottles at a time
    Toggle,     // any number in use, each switched on its own (extra opening time)
    OneOfKind,  // exactly one in use; choosing one puts the others away
    Fixed,      // never changed by the player (not sold)
};

// One catalogue entry of a type, in identifier order.
struct EntryRow {
    long long unlockPrice = 0;     // store price; 0 is free
    std::optional<int> price;      // added to an order's price
    std::optional<int> effect;     // the accessory bonus
    const char* name = nullptr;    // fixed English name (burger pieces)
    const char* imgName = nullptr; // the piece's own base name (burger pieces)
    const char* unlockMethod = nullptr;
};

// The tab a type heads in the store's strip.
struct StoreTab {
    int position = 0; // order in the strip, from the top
    const char* icon = "";
    double width = 0, height = 0; // icon size
    const char* labelKey = "";
};

// Where a table accessory stands in front of a seated customer. Drawn in layer order.
struct PlaceSlot {
    int layer = 0;
    float width = 0, height = 0, x = 0, y = 0;
    bool mirrored = false;
};

// A starting item: the entry's number and its place in the save's seed rows.
struct StartingItem {
    int number = 0;
    int seedPosition = 0;
};

struct ItemType {
    std::string id;

    // --- Catalogue ---
    double width = 0, height = 0; // picture size on cards, in the purchase dialog and rewards
    std::optional<double> matY;   // sides: place in the desk's side column
    std::string pageTitleKey;     // the store page's title (empty: the type's id)
    // Patterns of the entries' texts and pictures; "{n}" stands for the entry's number.
    std::string textKey;  // name key = textKey + "_name", desc key + "_desc"; empty: English names
    std::string imgName;  // base name of the game pictures (empty: per entry, or none)
    std::string img;      // store picture
    std::string usageImg; // picture drawn in the day scene
    std::optional<double> cardOffsetY; // the picture's vertical offset on a store card
    std::vector<EntryRow> entries;

    // --- Store ---
    std::string tab;                // the tab whose page lists its cards; empty: not sold
    std::optional<StoreTab> ownTab; // the tab it heads, if any
    UseRule useRule = UseRule::OneOfKind;
    int minInUse = 0;            // the last ones in use cannot be put away...
    std::string minInUseToast;   // ...and this toast says why
    bool countsForBadge = false; // counted by the store button's affordable-items badge
    int rewardRank = 0;          // place in the daily reward's free-item pool; 0: not in it

    // --- The day ---
    bool tipAccessory = false;        // its effect adds percentage points to the tip
    bool orderPriceAccessory = false; // its effect is added to the price of every order served
    std::optional<PlaceSlot> placeSetting;

    // --- The save ---
    std::vector<StartingItem> starting; // owned and in use on a new save and after a reset
};

// Questions to a set of item types. The game uses the standard table; a test may ask the same
// questions of a changed copy.
class ItemTypes {
  public:
    explicit ItemTypes(std::vector<ItemType> rows);
    // The game's types (immutable, shared by every session).
    static const ItemTypes& standard();

    const std::vector<ItemType>& rows() const { return rows_; }
    const ItemType* find(std::string_view id) const;
    std::vector<std::string> ids() const; // in table order

    // Store.
    bool isSold(std::string_view id) const;
    std::vector<const ItemType*> tabs() const;                       // types heading a tab, in strip order
    std::vector<std::string> typesOnTab(std::string_view tab) const; // table order
    UseRule useRule(std::string_view id) const;                      // Fixed for an unknown type
    std::vector<std::string> badgeTypes() const;
    std::vector<std::string> rewardPool() const; // by rank: the first of equal prices wins

    // The day.
    std::vector<std::string> tipAccessories() const;
    std::vector<std::string> orderPriceAccessories() const;
    std::vector<std::pair<std::string, PlaceSlot>> placeSetting() const; // by layer

    // The save: (item id, type) in seed order.
    std::vector<std::pair<std::string, std::string>> startingItems() const;

    // An entry's text or picture from a pattern: "{n}" becomes the number.
    static std::string fill(std::string_view pattern, int number);

  private:
    std::vector<ItemType> rows_;
};

// The table the standard types are built from; a test copies it to add a row.
std::vector<ItemType> standardItemTypeRows();

} // namespace grubbly
