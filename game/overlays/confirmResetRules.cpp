#include "game/overlays/confirmResetRules.hpp"

#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"

namespace grubbly::confirmResetRules {

bool confirmReset(dbManager& db, Catalog& catalog, HandOverSlot& handOver,
                  const std::function<void(const std::string&)>& logEvent) {
    if (logEvent) logEvent("Reset Game");
    // A reset the save could not take leaves the game as it was (the player has been told): the
    // marks stay, and the menu starts no first day over the old one.
    if (!db.resetGame()) return false;
    catalog.clearOwnershipFlags();
    handOver.give(HandOver::of(HandOver::Kind::reset));
    return true;
}

} // namespace grubbly::confirmResetRules
