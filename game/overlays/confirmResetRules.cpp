#include "game/overlays/confirmResetRules.hpp"

#include "game/dataMapper.hpp"
#include "game/dbManager.hpp"

namespace grubbly::confirmResetRules {

void confirmReset(dbManager& db, HandOverSlot& handOver,
                  const std::function<void(const std::string&)>& logEvent) {
    if (logEvent) logEvent("Reset Game");
    dataMapper::clearOwnershipFlags();
    db.resetGame();
    handOver.give(HandOver::of(HandOver::Kind::reset));
}

} // namespace grubbly::confirmResetRules
