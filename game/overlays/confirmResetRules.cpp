#include "game/overlays/confirmResetRules.hpp"

#include "game/dataMapper.hpp"
#include "game/dbManager.hpp"

namespace grubbly::confirmResetRules {

void confirmReset(dbManager& db, bool& resetMark, const std::function<void(const std::string&)>& logEvent) {
    if (logEvent) logEvent("Reset Game");
    dataMapper::clearOwnershipFlags();
    db.resetGame();
    resetMark = true;
}

} // namespace grubbly::confirmResetRules
