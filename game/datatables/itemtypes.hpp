#pragma once
// The store's tabs, in display order.
#include <string>
#include <vector>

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

// Loaded (and translated) on first use.
const std::vector<ItemTypeTab>& itemtypes();

} // namespace grubbly
