/*
 * Turns the item-type table into one game's catalogue and answers lookups on it. The constructor
 * walks the rows once: buildList makes a row's entries, the constructor stamps type and picture
 * size on them, and the tabs follow in strip order. Names are translated during that walk, with
 * their keys kept beside them. Lookups hand out the same shared entries, so a flag written by one
 * holder shows for the others.
 */
#include "game/datatables/catalog.hpp"

namespace grubbly {

namespace {

using Entry = std::shared_ptr<CatalogEntry>;

// The entries of one type, made from its row of the item-type table.
std::vector<Entry> buildList(const ItemType& row, const Translator& i18n) {
    std::vector<Entry> list;
    int n = 0;
    for (const EntryRow& r : row.entries) {
        ++n;
        auto e = std::make_shared<CatalogEntry>();
        e->itemId = row.id + "_" + std::to_string(n);
        e->typeRow = &row;
        if (row.textKey.empty()) {
            e->name = r.name ? r.name : ""; // shown in English in every language
        } else {
            // For the third condiment the key is "condiment3", giving "condiment3_name" and
            // "condiment3_desc". A pattern without "{n}" gives all entries of the type the same
            // text.
            const std::string key = ItemTypes::fill(row.textKey, n);
            e->nameKey = key + "_name";
            e->descKey = key + "_desc";
            e->name = i18n(*e->nameKey);
            e->desc = i18n(*e->descKey);
        }
        // The piece's own image name wins over the row's pattern; with neither, imgName stays
        // unset.
        if (r.imgName)
            e->imgName = r.imgName;
        else if (!row.imgName.empty())
            e->imgName = ItemTypes::fill(row.imgName, n);
        if (!row.img.empty()) e->img = ItemTypes::fill(row.img, n);
        if (!row.usageImg.empty()) e->usageImg = ItemTypes::fill(row.usageImg, n);
        e->price = r.price;
        e->unlockPrice = r.unlockPrice;
        e->effect = r.effect;
        e->dY = row.cardOffsetY;
        if (r.unlockMethod) e->unlockMethod = r.unlockMethod;
        list.push_back(e);
    }
    // What the player can never change is owned and in use from the very start.
    if (row.useRule == UseRule::Fixed)
        for (const auto& s : row.starting)
            if (s.number >= 1 && s.number <= static_cast<int>(list.size())) {
                // Starting numbers count from 1 and the list from 0, hence the shift. A number
                // outside the list is skipped.
                auto& e = *list[static_cast<size_t>(s.number - 1)];
                e.unlocked = e.inUse = true;
            }
    return list;
}

} // namespace

Catalog::Catalog(ItemTypes types, const Translator& i18n) : types_(std::move(types)) {
    ids_ = types_.ids();
    // Walks the member, not the moved-from parameter: each entry keeps a pointer to its row, which
    // must live as long as the catalogue.
    for (const ItemType& row : types_.rows()) {
        CatalogTable t;
        t.type = row.id;
        t.nameKey = row.pageTitleKey.empty() ? row.id : row.pageTitleKey;
        t.name = i18n(t.nameKey);
        t.width = row.width;
        t.height = row.height;
        t.matY = row.matY;
        t.list = buildList(row, i18n);
        for (auto& e : t.list) {
            e->type = row.id;
            e->width = t.width;
            e->height = t.height;
            e->matY = t.matY;
        }
        tables_.push_back(std::move(t));
    }
    for (const ItemType* t : types_.tabs()) {
        const StoreTab& tab = *t->ownTab;
        tabs_.push_back({t->id, tab.icon, tab.width, tab.height, i18n(tab.labelKey), tab.labelKey, ""});
    }
}

const CatalogTable* Catalog::table(std::string_view type) const {
    for (const auto& t : tables_)
        if (t.type == type) return &t;
    return nullptr;
}

std::shared_ptr<CatalogEntry> Catalog::find(std::string_view type, std::string_view itemId) const {
    const CatalogTable* t = table(type);
    if (!t) return nullptr;
    for (const auto& e : t->list)
        if (e->itemId == itemId) return e;
    return nullptr;
}

void Catalog::clearOwnershipFlags() {
    for (auto& t : tables_) {
        // An unsold type got its flags in buildList, and clearing them here would lose them.
        if (!types_.isSold(t.type)) continue; // what the store never sells stays as it is
        for (const auto& e : t.list)
            e->unlocked = e->inUse = false;
    }
}

// Cuts at the first underscore, so a type id must not contain one. An id without an underscore
// comes back whole.
std::string Catalog::typeOf(std::string_view itemId) {
    auto pos = itemId.find('_');
    return std::string(pos == std::string_view::npos ? itemId : itemId.substr(0, pos));
}

} // namespace grubbly
