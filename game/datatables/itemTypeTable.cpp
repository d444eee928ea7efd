/*
 * Holds the standard item types as rows of data and answers questions about any set of such rows.
 * Small helpers build the entry lists and the rows that follow a common shape;
 * standardItemTypeRows puts them together, and fields a row leaves alone keep the defaults of
 * ItemType. Each ItemTypes query scans its rows afresh and picks out the ones whose field matches.
 * Where order matters, the result is sorted by a number in the row, and otherwise it comes in
 * table order. Nothing is cached, so a changed copy of the rows needs no other update.
 */
#include "game/datatables/itemTypeTable.hpp"

#include <algorithm>

namespace grubbly {

namespace {

// Gives the braced rows a target type, so that each inner brace list is read as an EntryRow in
// field order.
std::vector<EntryRow> pieces(std::initializer_list<EntryRow> rows) {
    return rows;
}

// Entries with an order price and a store price each.
std::vector<EntryRow> priced(std::vector<int> prices, std::vector<long long> unlocks) {
    // The two lists are matched by position and the loop runs over prices, so unlocks must be at
    // least as long. The effect stays unset.
    std::vector<EntryRow> out;
    for (size_t i = 0; i < prices.size(); ++i)
        out.push_back({unlocks[i], prices[i], {}});
    return out;
}

// Entries with a store price and an accessory bonus each.
std::vector<EntryRow> bonus(std::vector<long long> unlocks, std::vector<int> effects) {
    // Here the loop runs over unlocks, so effects must be at least as long. The order price stays
    // unset, which is not the same as 0.
    std::vector<EntryRow> out;
    for (size_t i = 0; i < unlocks.size(); ++i)
        out.push_back({unlocks[i], {}, effects[i]});
    return out;
}

// Entries with nothing but a store price; order price, effect and names keep their defaults.
std::vector<EntryRow> plain(std::vector<long long> unlocks) {
    std::vector<EntryRow> out;
    for (long long u : unlocks)
        out.push_back({u});
    return out;
}

const std::vector<long long> kAccessoryUnlockA = {0,    500,   1000,
                                                  5000, 10000, 50000}; // plate, cutlery, mug, mat
const std::vector<long long> kAccessoryUnlockB = {0, 1000, 3000, 5000, 10000, 20000}; // tissue, salt, pepper
// One bonus for each of the six prices in the accessory lists above. The free first entry gives 0,
// so a new save starts without a bonus from these.
const std::vector<int> kAccessoryEffect = {0, 1, 2, 3, 4, 5};
const std::vector<long long> kFurnitureUnlock = {0, 10000, 30000, 50000, 75000, 100000};

// A table accessory: six entries with a bonus, sold on its own tab, one in use at a time.
ItemType accessory(std::string id, double w, double h, const std::vector<long long>& unlocks, StoreTab tab,
                   int rewardRank, PlaceSlot slot, int seedPosition) {
    // The id serves as text key, picture name and tab name alike: "mug" gives "mug{n}" and
    // "media/store/mug{n}.png". Renaming a type therefore means renaming its texts and pictures
    // too.
    ItemType t;
    t.id = id;
    t.width = w;
    t.height = h;
    t.textKey = id + "{n}";
    t.img = "media/store/" + id + "{n}.png";
    t.cardOffsetY = 0;
    t.entries = bonus(unlocks, kAccessoryEffect);
    t.tab = id;
    t.ownTab = tab;
    t.useRule = UseRule::OneOfKind;
    t.countsForBadge = true;
    t.rewardRank = rewardRank;
    t.placeSetting = slot;
    // Entry 1 is the free one in both accessory price lists, so the player starts with something
    // of this kind in use.
    t.starting = {{1, seedPosition}};
    return t;
}

// A side served on its own: six priced entries, one in use at a time.
ItemType side(std::string id, double w, double h, double matY, std::vector<int> prices,
              std::vector<long long> unlocks, StoreTab tab, int rewardRank, std::vector<StartingItem> start) {
    // As with accessories, the id names the texts, the pictures and the tab. The starting items
    // are passed in because a side may have none.
    ItemType t;
    t.id = id;
    t.width = w;
    t.height = h;
    t.matY = matY;
    t.textKey = id + "{n}";
    t.imgName = id + "{n}";
    t.img = "media/store/" + id + "{n}.png";
    t.cardOffsetY = 5;
    t.entries = priced(std::move(prices), std::move(unlocks));
    t.tab = id;
    t.ownTab = tab;
    t.useRule = UseRule::OneOfKind;
    t.countsForBadge = true;
    t.rewardRank = rewardRank;
    t.starting = std::move(start);
    return t;
}

} // namespace

std::vector<ItemType> standardItemTypeRows() {
    std::vector<ItemType> rows;

    ItemType ingredient;
    ingredient.id = "ingredient";
    ingredient.width = 129;
    ingredient.height = 68;
    // Columns are store price, order price, effect (left empty), English name, image name and
    // unlock method. An entry's place in the list becomes its number, so Cheese, the fourth, is
    // "ingredient_4". Inserting or moving a row renumbers the ones after it and shifts what the
    // starting numbers point at, so new pieces belong at the end. With textKey left empty, the
    // catalogue takes the names from here.
    ingredient.entries = pieces({
        {12000, 12, {}, "Bacon", "bacon"},
        {28000, 18, {}, "Bellpepper", "bellpepper"},
        {15000, 14, {}, "Bologna", "bologna"},
        {0, 3, {}, "Cheese", "cheese"},
        {35000, 20, {}, "Jalapeno", "jalapeno"},
        {8000, 10, {}, "Onions", "onions"},
        {50000, 25, {}, "Pastrami", "pastrami"},
        {3500, 6, {}, "Pickle", "pickle"},
        {42000, 22, {}, "Pineapple", "pineapple"},
        {100, 2, {}, "Salad", "salad"},
        {5000, 7, {}, "Mushroom", "mushroom"},
        {20000, 15, {}, "Sunnyside Egg", "sunnyside"},
        {0, 4, {}, "Tomato", "tomato", "login"},
        {65000, 26, {}, "Apple", "apple"},
        {10000, 10, {}, "Avocado", "avocado"},
        {100000, 10, {}, "Chilli", "chilli"},
        {50000, 25, {}, "Coleslaw", "coleslaw"},
        {75000, 28, {}, "Cucumber", "cucumber"},
        {125000, 22, {}, "Eggplant", "eggplant"},
        {150000, 29, {}, "Guacamole", "guacamole"},
        {25000, 16, {}, "Nachos", "nachos"},
        {40000, 22, {}, "Onion Ring", "onionring"},
        {150000, 29, {}, "Picodegallo", "picodegallo"},
        {250000, 35, {}, "Ribs", "rib"},
        {75000, 19, {}, "Tortilla Strips", "tortillastrips"},
    });
    ingredient.tab = "ingredient";
    ingredient.ownTab = StoreTab{1, "media/store/ui/icons/burger.png", 33, 27, "ingredient"};
    ingredient.useRule = UseRule::Pieces;
    ingredient.countsForBadge = true;
    // Numbers 4 and 10 are Cheese and Salad; 13 and 14 are their places among the seed rows, not
    // entry numbers.
    ingredient.starting = {{4, 13}, {10, 14}};
    rows.push_back(ingredient);

    ItemType patty;
    patty.id = "patty";
    patty.width = 78;
    patty.height = 59;
    patty.entries = pieces({
        {0, 5, {}, "Patty", "patty"},
        {75000, 7, {}, "Chicken", "chicken"},
        {6500, 10, {}, "Fish", "fish"},
        {25000, 10, {}, "Crispy Chicken", "crispychicken"},
        {15000, 10, {}, "Veggie", "veggie"},
    });
    patty.tab = "ingredient"; // sold among the ingredients
    // The row sets no ownTab, so patties get no icon in the strip and are reached through the
    // ingredient page.
    patty.useRule = UseRule::Pieces;
    patty.minInUse = 1;
    patty.minInUseToast = "need1patty";
    patty.countsForBadge = true;
    patty.starting = {{1, 15}};
    rows.push_back(patty);

    ItemType condiment;
    condiment.id = "condiment";
    condiment.width = 35;
    condiment.height = 62;
    condiment.textKey = "condiment{n}";
    condiment.imgName = "sauce{n}";
    condiment.img = "media/game/condiments/sauce{n}.png";
    condiment.entries = priced({1, 2, 5, 6, 8, 10}, {0, 0, 800, 2000, 4000, 8000});
    condiment.tab = "condiment";
    condiment.ownTab = StoreTab{2, "media/store/ui/icons/condiments.png", 17.5, 17.5, "condiment"};
    condiment.useRule = UseRule::Condiments;
    // Two bottles from the start, which is the least the condiment rule allows in use. Both are
    // free entries.
    condiment.starting = {{1, 5}, {2, 6}};
    rows.push_back(condiment);

    rows.push_back(side("soda", 35.4, 75, 10, {3, 5, 8, 10, 12, 15}, {0, 800, 2500, 5000, 6500, 10000},
                        {3, "media/store/ui/icons/soda.png", 14.75, 14.75, "soda"}, 1, {{1, 1}}));
    // The braces after the prices fill a StoreTab: position, icon, width, height and label key.
    // Then come the reward rank and the starting items, each as entry number and seed position.
    rows.push_back(side("fries", 37.2, 57.6, 65, {3, 5, 8, 10, 12, 15}, {0, 800, 2500, 5000, 6500, 100000},
                        {4, "media/store/ui/icons/fries.png", 23.25, 23.25, "fries"}, 2, {{1, 2}}));
    // No sundae is free, the cheapest costing 300, so the list of starting items is empty and a
    // new save has none in use.
    rows.push_back(side("sundae", 43.4, 75.95, 120, {2, 5, 10, 12, 15, 20},
                        {300, 1000, 4500, 7000, 15000, 20000},
                        {5, "media/store/ui/icons/sundae.png", 24.8, 24.8, "sundae"}, 3, {}));

    // Shared by the tabs whose icons are 33 by 33; the ones with other sizes spell out their
    // StoreTab.
    auto icon = [](int position, const char* file, const char* key) {
        return StoreTab{position, file, 33, 33, key};
    };
    // The last braces are the PlaceSlot: layer, width, height, x and y. Layer 6 is the highest in
    // the table, so the plate is drawn last, over the other accessories.
    ItemType plate =
        accessory("plate", 180, 95, kAccessoryUnlockA, icon(7, "media/store/ui/icons/plates.png", "plate"), 5,
                  {6, 60, 31.67f, 0, 20}, 3);
    plate.orderPriceAccessory = true;
    rows.push_back(plate);
    ItemType cutlery =
        accessory("cutlery", 34, 47, kAccessoryUnlockA,
                  icon(8, "media/store/ui/icons/cutlery.png", "cutlery"), 7, {2, 19.5f, 34.25f, 35, 20}, 4);
    cutlery.orderPriceAccessory = true;
    // Cutlery carries both flags, so one effect counts twice: level 3, with effect 2, adds 2 to
    // the order price and 2 points to the tip.
    cutlery.tipAccessory = true;
    rows.push_back(cutlery);
    // The sixth value of the slot sets mirrored, which the other slots leave false.
    ItemType mug =
        accessory("mug", 70, 69, kAccessoryUnlockA, icon(10, "media/store/ui/icons/mug.png", "mug"), 4,
                  {1, 28, 27.6f, 50, 23, true}, 7);
    mug.tipAccessory = true;
    rows.push_back(mug);
    rows.push_back(accessory("mat", 260, 92, kAccessoryUnlockA,
                             icon(6, "media/store/ui/icons/mat.png", "mat"), 10, {0, 104, 36.8f, 0, 20}, 8));
    ItemType tissue =
        accessory("tissue", 34, 47, kAccessoryUnlockB, icon(9, "media/store/ui/icons/tissue.png", "tissue"),
                  11, {3, 29.33f, 30.33f, -35, 17}, 11);
    tissue.tipAccessory = true;
    rows.push_back(tissue);
    ItemType salt =
        accessory("salt", 43, 94, kAccessoryUnlockB, icon(12, "media/store/ui/icons/salt.png", "salt"), 8,
                  {5, 14.33f, 31.33f, -33, 26}, 9);
    salt.tipAccessory = true;
    rows.push_back(salt);
    ItemType pepper =
        accessory("pepper", 43, 94, kAccessoryUnlockB, icon(11, "media/store/ui/icons/pepper.png", "pepper"),
                  9, {4, 14.33f, 31.33f, -48, 26}, 10);
    pepper.tipAccessory = true;
    rows.push_back(pepper);

    // No useRule is set, so the default OneOfKind applies, as it does for the customer tables
    // below.
    ItemType background;
    background.id = "background";
    background.width = 95;
    background.height = 78.85;
    background.pageTitleKey = "restaurant";
    background.textKey = "background{n}";
    background.img = "media/store/bg{n}.png";
    background.usageImg = "media/game/backgrounds/bg{n}.png";
    background.cardOffsetY = 0;
    background.entries = plain(kFurnitureUnlock);
    background.tab = "background";
    background.ownTab = icon(13, "media/store/ui/icons/backgrounds.png", "restaurant");
    background.countsForBadge = true;
    background.rewardRank = 12;
    background.starting = {{1, 12}};
    rows.push_back(background);

    ItemType customertable;
    customertable.id = "customertable";
    customertable.width = 85;
    customertable.height = 85;
    // Texts and pictures go by "table{n}" while the entries' ids are made from the type id, so the
    // second one is "customertable_2" with the key "table2_name".
    customertable.textKey = "table{n}";
    customertable.img = "media/store/table{n}.png";
    customertable.usageImg = "media/game/cheftables/table{n}.png";
    customertable.cardOffsetY = 0;
    customertable.entries = bonus(kFurnitureUnlock, {0, 1, 2, 4, 5, 6}); // no 3
    customertable.tab = "customertable";
    customertable.ownTab = icon(14, "media/store/ui/icons/table.png", "custtable");
    customertable.countsForBadge = true;
    customertable.rewardRank = 6;
    customertable.starting = {{1, 17}};
    rows.push_back(customertable);

    ItemType cheftable;
    cheftable.id = "cheftable";
    cheftable.width = 90;
    cheftable.height = 74.7;
    cheftable.pageTitleKey = "eatingtable";
    cheftable.textKey = "cheftable{n}";
    cheftable.img = "media/store/cheftable{n}.png";
    cheftable.usageImg = "media/game/cheftables/cheftable{n}.png";
    cheftable.cardOffsetY = 0;
    cheftable.entries = bonus({0, 100000, 300000, 500000, 750000, 1000000}, {0, 5, 10, 15, 20, 25});
    // With tab left empty isSold is false, so the catalogue spares this type when it clears
    // ownership flags. The Fixed rule makes it set the starting entry's flags while building the
    // list.
    cheftable.useRule = UseRule::Fixed; // the desk's counter: the first is owned, no rule grants another
    cheftable.starting = {{1, 16}};
    rows.push_back(cheftable);

    ItemType operationtime;
    operationtime.id = "operationtime";
    operationtime.width = 100;
    operationtime.height = 85;
    operationtime.textKey = "operationtime";                // one text for all six
    operationtime.img = "media/store/operationtime{n}.png"; // one clock per step, so the cards tell apart
    operationtime.cardOffsetY = -2;
    operationtime.entries = plain({500, 1000, 5000, 10000, 50000, 100000});
    operationtime.tab = "operationtime";
    operationtime.ownTab = icon(15, "media/store/ui/icons/time.png", "operationtime");
    // Several clocks may be in use together, unlike the one-of-a-kind types. There is no starting
    // entry, so a new save has no extra time.
    operationtime.useRule = UseRule::Toggle;
    rows.push_back(operationtime);

    return rows;
}

ItemTypes::ItemTypes(std::vector<ItemType> rows) : rows_(std::move(rows)) {}

// Built on the first call and kept until the program ends, so pointers to its rows stay valid for
// that long.
const ItemTypes& ItemTypes::standard() {
    static const ItemTypes types(standardItemTypeRows());
    return types;
}

// The pointer leads into this object's own rows and must not outlive them. If two rows shared an
// id, the first would be found.
const ItemType* ItemTypes::find(std::string_view id) const {
    for (const auto& t : rows_)
        if (t.id == id) return &t;
    return nullptr;
}

std::vector<std::string> ItemTypes::ids() const {
    std::vector<std::string> out;
    for (const auto& t : rows_)
        out.push_back(t.id);
    return out;
}

// An unknown type counts as not sold, the same as a known one with an empty tab.
bool ItemTypes::isSold(std::string_view id) const {
    const ItemType* t = find(id);
    return t && !t->tab.empty();
}

// A type without ownTab is left out even if it is sold, as patties are, so callers may read ownTab
// from each result without testing it. Equal positions keep table order.
std::vector<const ItemType*> ItemTypes::tabs() const {
    std::vector<const ItemType*> out;
    for (const auto& t : rows_)
        if (t.ownTab) out.push_back(&t);
    std::stable_sort(out.begin(), out.end(), [](const ItemType* a, const ItemType* b) {
        return a->ownTab->position < b->ownTab->position;
    });
    return out;
}

// The test for an empty tab keeps unsold types out even when the question itself is an empty name.
// For "ingredient" the standard table answers ingredient, then patty.
std::vector<std::string> ItemTypes::typesOnTab(std::string_view tab) const {
    std::vector<std::string> out;
    for (const auto& t : rows_)
        if (!t.tab.empty() && t.tab == tab) out.push_back(t.id);
    return out;
}

UseRule ItemTypes::useRule(std::string_view id) const {
    const ItemType* t = find(id);
    return t ? t->useRule : UseRule::Fixed;
}

// In the standard table condiments, chef tables and opening times are not flagged and so stay out
// of the count.
std::vector<std::string> ItemTypes::badgeTypes() const {
    std::vector<std::string> out;
    for (const auto& t : rows_)
        if (t.countsForBadge) out.push_back(t.id);
    return out;
}

// Rank 0 means not in the pool, so ranks start at 1. The standard pool opens with soda, fries,
// sundae and mug and ends with background. Changing a rank changes which type wins when prices are
// equal.
std::vector<std::string> ItemTypes::rewardPool() const {
    std::vector<const ItemType*> pool;
    for (const auto& t : rows_)
        if (t.rewardRank > 0) pool.push_back(&t);
    std::stable_sort(pool.begin(), pool.end(),
                     [](const ItemType* a, const ItemType* b) { return a->rewardRank < b->rewardRank; });
    std::vector<std::string> out;
    for (const auto* t : pool)
        out.push_back(t->id);
    return out;
}

// With the standard rows this gives cutlery, mug, tissue, salt and pepper.
std::vector<std::string> ItemTypes::tipAccessories() const {
    std::vector<std::string> out;
    for (const auto& t : rows_)
        if (t.tipAccessory) out.push_back(t.id);
    return out;
}

// Plate and cutlery in the standard table. Cutlery is also in the tip list, so the two answers
// overlap.
std::vector<std::string> ItemTypes::orderPriceAccessories() const {
    std::vector<std::string> out;
    for (const auto& t : rows_)
        if (t.orderPriceAccessory) out.push_back(t.id);
    return out;
}

// Lowest layer first, so drawing in this order puts later items on top: mat, mug, cutlery, tissue,
// pepper, salt, plate. The slots are copies, and changing one leaves the table as it was.
std::vector<std::pair<std::string, PlaceSlot>> ItemTypes::placeSetting() const {
    std::vector<std::pair<std::string, PlaceSlot>> out;
    for (const auto& t : rows_)
        if (t.placeSetting) out.emplace_back(t.id, *t.placeSetting);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second.layer < b.second.layer; });
    return out;
}

// Seed positions run across types, so the items are gathered with their position first, sorted,
// and then stripped of it. The standard table uses 1 to 17 once each: soda_1 and fries_1 lead,
// condiment_1 and condiment_2 come fifth and sixth, and customertable_1 is last. A new starting
// item needs a position of its own to have a definite place; equal ones fall back to table order.
std::vector<std::pair<std::string, std::string>> ItemTypes::startingItems() const {
    std::vector<std::pair<int, std::pair<std::string, std::string>>> seeded;
    // The id is put together the same way as in the catalogue, type, underscore, number, so that a
    // lookup by id finds the entry.
    for (const auto& t : rows_)
        for (const auto& s : t.starting)
            seeded.push_back({s.seedPosition, {t.id + "_" + std::to_string(s.number), t.id}});
    std::stable_sort(seeded.begin(), seeded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& s : seeded)
        out.push_back(std::move(s.second));
    return out;
}

// Replaces every "{n}", not just the first, and returns a pattern without one unchanged.
std::string ItemTypes::fill(std::string_view pattern, int number) {
    std::string out(pattern);
    const std::string n = std::to_string(number);
    // The search resumes behind the digits just written, so inserted text is not scanned again.
    // For "bg{n}.png" and 12, the three characters at position 2 become "12" and the search goes
    // on from position 4.
    for (size_t pos = out.find("{n}"); pos != std::string::npos; pos = out.find("{n}", pos + n.size()))
        out.replace(pos, 3, n);
    return out;
}

} // namespace grubbly
