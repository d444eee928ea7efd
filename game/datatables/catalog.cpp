#include "game/datatables/catalog.hpp"

#include <map>

#include "game/datatables/itemTypes.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly::catalog {

namespace {

using Entry = std::shared_ptr<CatalogEntry>;

// The entries of one type, made from its row of the item-type table.
std::vector<Entry> buildList(const ItemType& row) {
    std::vector<Entry> list;
    int n = 0;
    for (const EntryRow& r : row.entries) {
        ++n;
        auto e = std::make_shared<CatalogEntry>();
        e->itemId = row.id + "_" + std::to_string(n);
        if (row.textKey.empty()) {
            e->name = r.name ? r.name : ""; // shown in English in every language
        } else {
            const std::string key = ItemTypes::fill(row.textKey, n);
            e->nameKey = key + "_name";
            e->descKey = key + "_desc";
            e->name = i18n(*e->nameKey);
            e->desc = i18n(*e->descKey);
        }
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
            if (s.number >= 1 && s.number <= static_cast<int>(list.size()))
                list[static_cast<size_t>(s.number - 1)]->unlocked =
                    list[static_cast<size_t>(s.number - 1)]->inUse = true;
    return list;
}

std::unique_ptr<CatalogTable> load(const std::string& type) {
    const ItemType* row = ItemTypes::standard().find(type);
    if (!row) return nullptr;
    auto t = std::make_unique<CatalogTable>();
    t->type = type;
    t->nameKey = row->pageTitleKey.empty() ? type : row->pageTitleKey;
    t->name = i18n(t->nameKey);
    t->width = row->width;
    t->height = row->height;
    t->matY = row->matY;
    t->list = buildList(*row);
    for (auto& e : t->list) {
        e->type = type;
        e->width = t->width;
        e->height = t->height;
        e->matY = t->matY;
    }
    return t;
}

} // namespace

const std::vector<std::string>& types() {
    static const std::vector<std::string> all = ItemTypes::standard().ids();
    return all;
}

const CatalogTable* table(std::string_view type) {
    // Loaded on first use, kept for the run; entries keep their addresses for good.
    static std::map<std::string, std::unique_ptr<CatalogTable>, std::less<>> tables;
    auto it = tables.find(type);
    if (it != tables.end()) return it->second.get();
    auto t = load(std::string(type));
    if (!t) return nullptr;
    return tables.emplace(std::string(type), std::move(t)).first->second.get();
}

std::shared_ptr<CatalogEntry> find(std::string_view type, std::string_view itemId) {
    const CatalogTable* t = table(type);
    if (!t) return nullptr;
    for (const auto& e : t->list)
        if (e->itemId == itemId) return e;
    return nullptr;
}

std::string typeOf(std::string_view itemId) {
    auto pos = itemId.find('_');
    return std::string(pos == std::string_view::npos ? itemId : itemId.substr(0, pos));
}

} // namespace grubbly::catalog
