#pragma once
// Joins what the save says is owned with the shared catalogue entries. Lookups only ever set
// the entries' flags; only the game reset clears them (Catalog::clearOwnershipFlags).
#include <memory>
#include <string>
#include <vector>

#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

class dbManager;
class Catalog;

namespace dataMapper {

using Entries = std::vector<std::shared_ptr<CatalogEntry>>;

// Every entry of the type in catalogue order, owned rows joined (only in-use rows if asked).
Entries getItemsByType(const dbManager& db, const Catalog& catalog, const std::string& type,
                       bool inUseOnly = false);
// As getItemsByType, with every other type sold on the same tab ("ingredient" brings the
// patties). Stable sort by unlockPrice.
Entries getItemsByTypeSortByPrice(const dbManager& db, const Catalog& catalog, const std::string& type,
                                  bool inUseOnly = false);
Entries getAllIngredients(const dbManager& db, const Catalog& catalog);
Entries getAllPatties(const dbManager& db, const Catalog& catalog);
Entries getAllCondiments(const dbManager& db, const Catalog& catalog);
// One entry per in-use row the catalogue knows, in row order.
Entries getInUseItems(const dbManager& db, const Catalog& catalog);
// In-use soda, then fries, then sundae entries.
Entries getAllSides(const dbManager& db, const Catalog& catalog);

} // namespace dataMapper
} // namespace grubbly
