#include "game/datatables/catalog.hpp"

#include <map>

#include "game/i18n/translate.hpp"

namespace grubbly::catalog {

namespace {

using Entry = std::shared_ptr<CatalogEntry>;

struct PieceRow {
    const char* name;
    const char* imgName;
    int price;
    long long unlockPrice;
};

const PieceRow kIngredients[] = {
    {"Bacon", "bacon", 12, 12000},
    {"Bellpepper", "bellpepper", 18, 28000},
    {"Bologna", "bologna", 14, 15000},
    {"Cheese", "cheese", 3, 0},
    {"Jalapeno", "jalapeno", 20, 35000},
    {"Onions", "onions", 10, 8000},
    {"Pastrami", "pastrami", 25, 50000},
    {"Pickle", "pickle", 6, 3500},
    {"Pineapple", "pineapple", 22, 42000},
    {"Salad", "salad", 2, 100},
    {"Mushroom", "mushroom", 7, 5000},
    {"Sunnyside Egg", "sunnyside", 15, 20000},
    {"Tomato", "tomato", 4, 0},
    {"Apple", "apple", 26, 65000},
    {"Avocado", "avocado", 10, 10000},
    {"Chilli", "chilli", 10, 100000},
    {"Coleslaw", "coleslaw", 25, 50000},
    {"Cucumber", "cucumber", 28, 75000},
    {"Eggplant", "eggplant", 22, 125000},
    {"Guacamole", "guacamole", 29, 150000},
    {"Nachos", "nachos", 16, 25000},
    {"Onion Ring", "onionring", 22, 40000},
    {"Picodegallo", "picodegallo", 29, 150000},
    {"Ribs", "rib", 35, 250000},
    {"Tortilla Strips", "tortillastrips", 19, 75000},
};

const PieceRow kPatties[] = {
    {"Patty", "patty", 5, 0},        {"Chicken", "chicken", 7, 75000},
    {"Fish", "fish", 10, 6500},      {"Crispy Chicken", "crispychicken", 10, 25000},
    {"Veggie", "veggie", 10, 15000},
};

const int kCondimentPrice[6] = {1, 2, 5, 6, 8, 10};
const long long kCondimentUnlock[6] = {0, 0, 800, 2000, 4000, 8000};

struct SideRow {
    int price[6];
    long long unlock[6];
};
const std::map<std::string, SideRow> kSides = {
    {"soda", {{3, 5, 8, 10, 12, 15}, {0, 800, 2500, 5000, 6500, 10000}}},
    {"fries", {{3, 5, 8, 10, 12, 15}, {0, 800, 2500, 5000, 6500, 100000}}},
    {"sundae", {{2, 5, 10, 12, 15, 20}, {300, 1000, 4500, 7000, 15000, 20000}}},
};

const long long kAccessoryUnlockA[6] = {0, 500, 1000, 5000, 10000, 50000};  // plate, cutlery, mug, mat
const long long kAccessoryUnlockB[6] = {0, 1000, 3000, 5000, 10000, 20000}; // tissue, salt, pepper
const int kAccessoryEffect[6] = {0, 1, 2, 3, 4, 5};

const long long kFurnitureUnlock[6] = {0, 10000, 30000, 50000, 75000, 100000}; // background, customertable
const int kCustomerTableEffect[6] = {0, 1, 2, 4, 5, 6};
const long long kChefTableUnlock[6] = {0, 100000, 300000, 500000, 750000, 1000000};
const int kChefTableEffect[6] = {0, 5, 10, 15, 20, 25};
const long long kOperationTimeUnlock[6] = {500, 1000, 5000, 10000, 50000, 100000};

struct TableShape {
    double width, height;
    std::optional<double> matY;
};
const std::map<std::string, TableShape> kShapes = {
    {"ingredient", {129, 68, {}}}, {"patty", {78, 59, {}}},          {"condiment", {35, 62, {}}},
    {"soda", {35.4, 75, 10}},      {"fries", {37.2, 57.6, 65}},      {"sundae", {43.4, 75.95, 120}},
    {"plate", {180, 95, {}}},      {"cutlery", {34, 47, {}}},        {"mug", {70, 69, {}}},
    {"mat", {260, 92, {}}},        {"tissue", {34, 47, {}}},         {"salt", {43, 94, {}}},
    {"pepper", {43, 94, {}}},      {"background", {95, 78.85, {}}},  {"customertable", {85, 85, {}}},
    {"cheftable", {90, 74.7, {}}}, {"operationtime", {100, 85, {}}},
};

Entry makeEntry(const std::string& type, int n) {
    auto e = std::make_shared<CatalogEntry>();
    e->itemId = type + "_" + std::to_string(n);
    return e;
}

void translated(CatalogEntry& e, const std::string& nameKey, const std::string& descKey) {
    e.nameKey = nameKey;
    e.descKey = descKey;
    e.name = i18n(nameKey);
    e.desc = i18n(descKey);
}

std::vector<Entry> buildList(const std::string& type) {
    std::vector<Entry> list;
    auto num = [](int i) { return std::to_string(i + 1); };
    if (type == "ingredient" || type == "patty") {
        const bool ingredient = type == "ingredient";
        const PieceRow* rows = ingredient ? kIngredients : kPatties;
        const int count = ingredient ? 25 : 5;
        for (int i = 0; i < count; ++i) {
            auto e = makeEntry(type, i + 1);
            e->name = rows[i].name; // shown in English in every language
            e->imgName = rows[i].imgName;
            e->price = rows[i].price;
            e->unlockPrice = rows[i].unlockPrice;
            if (e->itemId == "ingredient_13") e->unlockMethod = "login";
            list.push_back(e);
        }
    } else if (type == "condiment") {
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, "condiment" + num(i) + "_name", "condiment" + num(i) + "_desc");
            e->imgName = "sauce" + num(i);
            e->img = "media/game/condiments/sauce" + num(i) + ".png";
            e->price = kCondimentPrice[i];
            e->unlockPrice = kCondimentUnlock[i];
            list.push_back(e);
        }
    } else if (kSides.count(type)) {
        const SideRow& row = kSides.at(type);
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, type + num(i) + "_name", type + num(i) + "_desc");
            e->imgName = type + num(i);
            e->img = "media/store/" + type + num(i) + ".png";
            e->price = row.price[i];
            e->unlockPrice = row.unlock[i];
            e->dY = 5;
            list.push_back(e);
        }
    } else if (type == "plate" || type == "cutlery" || type == "mug" || type == "mat" || type == "tissue" ||
               type == "salt" || type == "pepper") {
        const bool groupA = type == "plate" || type == "cutlery" || type == "mug" || type == "mat";
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, type + num(i) + "_name", type + num(i) + "_desc");
            e->img = "media/store/" + type + num(i) + ".png";
            e->unlockPrice = groupA ? kAccessoryUnlockA[i] : kAccessoryUnlockB[i];
            e->effect = kAccessoryEffect[i];
            e->dY = 0;
            list.push_back(e);
        }
    } else if (type == "background") {
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, "background" + num(i) + "_name", "background" + num(i) + "_desc");
            e->img = "media/store/bg" + num(i) + ".png";
            e->usageImg = "media/game/backgrounds/bg" + num(i) + ".png";
            e->unlockPrice = kFurnitureUnlock[i];
            e->dY = 0;
            list.push_back(e);
        }
    } else if (type == "customertable") {
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, "table" + num(i) + "_name", "table" + num(i) + "_desc");
            e->img = "media/store/table" + num(i) + ".png";
            e->usageImg = "media/game/cheftables/table" + num(i) + ".png";
            e->unlockPrice = kFurnitureUnlock[i];
            e->effect = kCustomerTableEffect[i];
            e->dY = 0;
            list.push_back(e);
        }
    } else if (type == "cheftable") {
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, "cheftable" + num(i) + "_name", "cheftable" + num(i) + "_desc");
            e->img = "media/store/cheftable" + num(i) + ".png";
            e->usageImg = "media/game/cheftables/cheftable" + num(i) + ".png";
            e->unlockPrice = kChefTableUnlock[i];
            e->effect = kChefTableEffect[i];
            e->dY = 0;
            // The desk's counter is owned and in use from the very start.
            if (i == 0) e->unlocked = e->inUse = true;
            list.push_back(e);
        }
    } else if (type == "operationtime") {
        for (int i = 0; i < 6; ++i) {
            auto e = makeEntry(type, i + 1);
            translated(*e, "operationtime_name", "operationtime_desc");
            // One clock per step, so the six cards tell apart.
            e->img = "media/store/operationtime" + num(i) + ".png";
            e->unlockPrice = kOperationTimeUnlock[i];
            e->dY = -2;
            list.push_back(e);
        }
    }
    return list;
}

std::unique_ptr<CatalogTable> load(const std::string& type) {
    auto shape = kShapes.find(type);
    if (shape == kShapes.end()) return nullptr;
    auto t = std::make_unique<CatalogTable>();
    t->type = type;
    t->nameKey = type == "background" ? "restaurant" : type == "cheftable" ? "eatingtable" : type;
    t->name = i18n(t->nameKey);
    t->width = shape->second.width;
    t->height = shape->second.height;
    t->matY = shape->second.matY;
    t->list = buildList(type);
    for (auto& e : t->list) {
        e->type = type;
        e->width = t->width;
        e->height = t->height;
        e->matY = t->matY;
    }
    return t;
}

} // namespace

const std::vector<std::string>& types() {
    static const std::vector<std::string> all = {
        "ingredient", "patty",      "condiment",     "soda",      "fries",        "sundae",
        "plate",      "cutlery",    "mug",           "mat",       "tissue",       "salt",
        "pepper",     "background", "customertable", "cheftable", "operationtime"};
    return all;
}

const CatalogTable* table(std::string_view type) {
    // Loaded on first use, kept for the run; entries keep their addresses for good.
    static std::map<std::string, std::unique_ptr<CatalogTable>, std::less<>> tables;
    auto it = tables.find(type);
    if (it != tables.end()) return it->second.get();
    auto t = load(std::string(type));
    if (!t) return nullptr;
    return tables.emplace(std::string(type), std::move(t)).first->second.get();
}

std::shared_ptr<CatalogEntry> find(std::string_view type, std::string_view itemId) {
    const CatalogTable* t = table(type);
    if (!t) return nullptr;
    for (const auto& e : t->list)
        if (e->itemId == itemId) return e;
    return nullptr;
}

std::string typeOf(std::string_view itemId) {
    auto pos = itemId.find('_');
    return std::string(pos == std::string_view::npos ? itemId : itemId.substr(0, pos));
}

} // namespace grubbly::catalog
