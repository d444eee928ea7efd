#pragma once
// Joins what the save says is owned with the shared catalogue entries. Lookups only ever set
// the entries' flags; only clearOwnershipFlags (the game reset) clears them.
#include <memory>
#include <string>
#include <vector>

#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

class dbManager;

namespace dataMapper {

using Entries = std::vector<std::shared_ptr<CatalogEntry>>;

// Every entry of the type in catalogue order, owned rows joined (only in-use rows if asked).
Entries getItemsByType(const dbManager& db, const std::string& type, bool inUseOnly = false);
// As getItemsByType; "ingredient" also brings the patties. Stable sort by unlockPrice.
Entries getItemsByTypeSortByPrice(const dbManager& db, const std::string& type, bool inUseOnly = false);
Entries getAllIngredients(const dbManager& db);
Entries getAllPatties(const dbManager& db);
Entries getAllCondiments(const dbManager& db);
// One entry per in-use row the catalogue knows, in row order.
Entries getInUseItems(const dbManager& db);
// In-use soda, then fries, then sundae entries.
Entries getAllSides(const dbManager& db);

// Before a game reset: both flags false on every entry of every type the store sells.
void clearOwnershipFlags();

} // namespace dataMapper
} // namespace grubbly
