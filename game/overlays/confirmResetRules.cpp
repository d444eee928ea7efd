#include "game/overlays/confirmResetRules.hpp"

#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"

namespace grubbly::confirmResetRules {

void confirmReset(dbManager& db, Catalog& catalog, HandOverSlot& handOver,
                  const std::function<void(const std::string&)>& logEvent) {
    if (logEvent) logEvent("Reset Game");
    catalog.clearOwnershipFlags();
    db.resetGame();
    handOver.give(HandOver::of(HandOver::Kind::reset));
}

} // namespace grubbly::confirmResetRules
