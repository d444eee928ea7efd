#pragma once
// The item catalogue of one game: one table per item type, made from the item-type table with
// its texts in the game's language. Entries are shared: one record per item, whose ownership
// flags the lookups (dataMapper) and the store write. Owned by the session, so two games never
// see each other's flags.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/datatables/CatalogEntry.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/datatables/itemtypes.hpp"
#include "game/i18n/translate.hpp"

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

class Catalog {
  public:
    Catalog(ItemTypes types, const Translator& i18n);
    Catalog(const Catalog&) = delete; // entries point at their rows
    Catalog& operator=(const Catalog&) = delete;

    const ItemTypes& itemTypes() const { return types_; }
    // The type names, in table order.
    const std::vector<std::string>& types() const { return ids_; }
    // The type's table, or nullptr for an unknown type.
    const CatalogTable* table(std::string_view type) const;
    // The shared entry of an item, or nullptr.
    std::shared_ptr<CatalogEntry> find(std::string_view type, std::string_view itemId) const;
    std::shared_ptr<CatalogEntry> find(std::string_view itemId) const { return find(typeOf(itemId), itemId); }
    // The store's tabs, in display order, labels translated.
    const std::vector<ItemTypeTab>& itemtypes() const { return tabs_; }

    // Before a game reset: both flags false on every entry of every type the store sells.
    void clearOwnershipFlags();

    // The type part of an item id ("customertable_3" -> "customertable").
    static std::string typeOf(std::string_view itemId);

  private:
    ItemTypes types_;
    std::vector<std::string> ids_;
    std::vector<CatalogTable> tables_;
    std::vector<ItemTypeTab> tabs_;
};

} // namespace grubbly
