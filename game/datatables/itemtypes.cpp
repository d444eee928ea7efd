/*
 * Turns the catalogue's tabs into a flat list, built once on first use.
 */
#include "game/datatables/itemtypes.hpp"

#include "game/datatables/itemTypes.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

const std::vector<ItemTypeTab>& itemtypes() {
    static const std::vector<ItemTypeTab> tabs = [] {
        std::vector<ItemTypeTab> out;
        for (const ItemType* t : ItemTypes::standard().tabs()) {
            // Dereferenced without a check, so each type from tabs() must have an ownTab.
            const StoreTab& tab = *t->ownTab;
            out.push_back({t->id, tab.icon, tab.width, tab.height, i18n(tab.labelKey), tab.labelKey, ""});
        }
        return out;
    }();
    return tabs;
}

} // namespace grubbly
