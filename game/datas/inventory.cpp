#include "game/datas/inventory.hpp"

#include "engine/core/Log.hpp"
#include "game/dbManager.hpp"

namespace grubbly::inventory {

Bought buy(dbManager& db, CatalogEntry& item) {
    const long long cash = db.getTotalCash();
    if (cash < item.unlockPrice) return Bought::NotEnoughCash;
    dbManager::Transaction tx(db);
    if (!tx.ok()) return Bought::Failed;
    db.addItem(item.itemId, item.type, true);
    db.saveTotalCash(cash - item.unlockPrice);
    if (!tx.commit()) {
        eng::logError("inventory: buying " + item.itemId + " did not reach the save");
        return Bought::Failed;
    }
    item.unlocked = true;
    return Bought::Ok;
}

void grant(dbManager& db, CatalogEntry& item, const Equip& equip) {
    dbManager::Transaction tx(db);
    if (!tx.ok()) {
        eng::logError("inventory: cannot grant " + item.itemId);
        return;
    }
    db.addItem(item.itemId, item.type, true);
    if (equip) equip(item.itemId, db);
    if (tx.commit()) item.unlocked = true;
}

} // namespace grubbly::inventory
