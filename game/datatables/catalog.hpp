#pragma once
// The item catalogue: one table per item type, loaded on first use and shared for the run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

struct CatalogTable {
    std::string type;
    std::string name; // store page title (translated)
    std::string nameKey;
    double width = 0; // item image size on cards, dialogs and rewards
    double height = 0;
    std::optional<double> matY;                      // sides only: place in the desk's side column
    std::vector<std::shared_ptr<CatalogEntry>> list; // in identifier order
};

namespace catalog {

// The seventeen type names, in a fixed order.
const std::vector<std::string>& types();
// The type's table, or nullptr for an unknown type. Texts are translated on first load.
const CatalogTable* table(std::string_view type);
// The shared entry of an item, or nullptr.
std::shared_ptr<CatalogEntry> find(std::string_view type, std::string_view itemId);
// The type part of an item id ("customertable_3" -> "customertable").
std::string typeOf(std::string_view itemId);

} // namespace catalog
} // namespace grubbly
