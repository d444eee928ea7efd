#include "game/overlays/confirmResetOverlay.hpp"

#include "game/dataMapper.hpp"
#include "game/dbManager.hpp"

namespace grubbly::confirmResetOverlay {

void confirmReset(dbManager& db, bool& resetMark, const std::function<void(const std::string&)>& logEvent) {
    if (logEvent) logEvent("Reset Game");
    dataMapper::clearOwnershipFlags();
    db.resetGame();
    resetMark = true;
}

} // namespace grubbly::confirmResetOverlay
