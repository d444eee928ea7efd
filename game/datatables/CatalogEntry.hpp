#pragma once
// One item of the static catalogue. Entries are shared (one record per item for the whole run);
// only the ownership flags and the size/type fields written by the lookups ever change.
#include <optional>
#include <string>

namespace grubbly {

struct ItemType;

struct CatalogEntry {
    std::string itemId;
    std::string name;                   // display text (translated except ingredients/patties)
    std::optional<std::string> nameKey; // translation key of `name`, where it has one
    std::optional<std::string> desc;    // translated description
    std::optional<std::string> descKey;
    std::optional<std::string> imgName;      // piece name of ingredients, patties, condiments, sides
    std::optional<std::string> img;          // store image
    std::optional<std::string> usageImg;     // day-scene image of backgrounds and tables
    std::optional<int> price;                // added to an order's price
    long long unlockPrice = 0;               // store price; 0 is free
    std::optional<double> dY;                // image offset on a store card; absent counts as 0
    std::optional<int> effect;               // accessory bonus, meaning depends on the type
    std::optional<std::string> unlockMethod; // "login": granted by signing in, not bought

    bool unlocked = false;
    bool inUse = false;
    double width = 0;
    double height = 0;
    std::string type;
    const ItemType* typeRow = nullptr; // the row of its type, owned by the catalogue
    std::optional<double> matY;

    // The number after the first underscore of the id ("ingredient_10" -> 10).
    int number() const;
    // The image drawn for the item everywhere a single picture is needed.
    std::string pictureImg() const;
};

} // namespace grubbly
