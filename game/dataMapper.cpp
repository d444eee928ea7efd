/*
 * Combines the save's rows with the catalogue's entries in two ways: join walks a table and looks
 * for a row per entry, while markInUse walks the rows and looks up an entry for each. Both write
 * the flags and the table's shape into the shared entries themselves, so a change made here is
 * seen by every holder of the same entry and outlasts the returned list.
 */
#include "game/dataMapper.hpp"

#include <algorithm>

#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"

namespace grubbly::dataMapper {

namespace {

// A table matY of 0 leaves the entry's own value alone.
void stampShape(CatalogEntry& e, const CatalogTable& t) {
    e.width = t.width;
    e.height = t.height;
    e.type = t.type;
    if (t.matY) e.matY = t.matY;
}

// Returns the whole table, owned or not. An entry without a row keeps the flags an earlier call
// gave it, so an in-use-only query neither clears anything nor shortens the list. The first row
// with a matching id wins.
Entries join(const CatalogTable* t, const std::vector<ItemRow>& rows) {
    Entries out;
    if (!t) return out;
    for (const auto& e : t->list) {
        for (const auto& r : rows) {
            if (r.itemId == e->itemId) {
                e->inUse = r.inUse;
                e->unlocked = true;
                break;
            }
        }
        stampShape(*e, *t);
        out.push_back(e);
    }
    return out;
}

// Marks the entry of each row owned and in use (the rows are in-use rows).
Entries markInUse(const Catalog& catalog, const std::vector<ItemRow>& rows) {
    Entries out;
    for (const auto& r : rows) {
        const CatalogTable* t = catalog.table(r.type);
        auto e = catalog.find(r.type, r.itemId);
        if (!t || !e) continue; // an id the catalogue does not know is skipped
        e->inUse = true;
        e->unlocked = true;
        stampShape(*e, *t);
        // Two rows with the same id add the same shared entry twice.
        out.push_back(e);
    }
    return out;
}

} // namespace

Entries getItemsByType(const dbManager& db, const Catalog& catalog, const std::string& type, bool inUseOnly) {
    return join(catalog.table(type), db.getItemsByType(type, inUseOnly));
}

Entries getItemsByTypeSortByPrice(const dbManager& db, const Catalog& catalog, const std::string& type,
                                  bool inUseOnly) {
    Entries list = getItemsByType(db, catalog, type, inUseOnly);
    // The other types sold on this type's tab join it (the patties on the ingredient page).
    for (const auto& other : catalog.itemTypes().typesOnTab(type)) {
        // The type itself is already in the list and would appear twice.
        if (other == type) continue;
        Entries more = getItemsByType(db, catalog, other, inUseOnly);
        list.insert(list.end(), more.begin(), more.end());
    }
    // Stable: equal prices keep table order, ingredients before patties.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->unlockPrice < b->unlockPrice; });
    return list;
}

Entries getAllIngredients(const dbManager& db, const Catalog& catalog) {
    return join(catalog.table("ingredient"), db.getAllIngredients());
}
Entries getAllPatties(const dbManager& db, const Catalog& catalog) {
    return join(catalog.table("patty"), db.getAllPatties());
}
Entries getAllCondiments(const dbManager& db, const Catalog& catalog) {
    return join(catalog.table("condiment"), db.getAllCondiments());
}

Entries getInUseItems(const dbManager& db, const Catalog& catalog) {
    return markInUse(catalog, db.getInUseItems());
}

Entries getAllSides(const dbManager& db, const Catalog& catalog) {
    std::vector<ItemRow> rows;
    // The rows are marked in use for form; markInUse reads only their id and type and sets the
    // flag itself.
    for (const auto& s : db.getAllSides())
        rows.push_back({s.itemId, s.type, true});
    return markInUse(catalog, rows);
}

} // namespace grubbly::dataMapper
