#include "game/datas/inventory.hpp"

#include "engine/core/Log.hpp"
#include "game/dbManager.hpp"

namespace grubbly::inventory {

namespace {
// The shared entry says "owned" as soon as the row is written, so the rest of the caller's
// transaction (the store's use rule) sees it, and goes back if that transaction rolls back.
void markOwned(dbManager& db, CatalogEntry& item) {
    const bool was = item.unlocked;
    item.unlocked = true;
    db.whenSettled([&item, was](bool kept) {
        if (!kept) item.unlocked = was;
    });
}
} // namespace

Bought buy(dbManager& db, CatalogEntry& item) {
    const long long cash = db.getTotalCash();
    if (cash < item.unlockPrice) return Bought::NotEnoughCash;
    dbManager::Transaction tx(db);
    if (tx.ok() && db.addItem(item.itemId, item.type, true) && db.saveTotalCash(cash - item.unlockPrice))
        markOwned(db, item);
    if (!tx.commit()) {
        eng::logError("inventory: buying " + item.itemId +
                      " could not be saved; the game goes on with what the save holds");
        return Bought::Failed;
    }
    return Bought::Ok;
}

bool grant(dbManager& db, CatalogEntry& item, const Equip& equip) {
    dbManager::Transaction tx(db);
    if (tx.ok() && db.addItem(item.itemId, item.type, true)) {
        if (equip) equip(item.itemId, db);
        markOwned(db, item);
    }
    if (!tx.commit()) {
        eng::logError("inventory: granting " + item.itemId +
                      " could not be saved; the game goes on with what the save holds");
        return false;
    }
    return true;
}

} // namespace grubbly::inventory
