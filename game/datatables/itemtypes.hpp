#pragma once
// One tab of the store's strip; the catalogue lists them in display order (Catalog::itemtypes).
#include <string>

namespace grubbly {

struct ItemTypeTab {
    std::string id; // the item type shown on the tab
    std::string up; // tab icon
    double width = 0;
    double height = 0;
    std::string name; // translated label
    std::string nameKey;
    std::string desc; // always empty
};

} // namespace grubbly
