#pragma once
// Asks before a new game wipes the saved progress.
#include <functional>
#include <string>

#include "game/HandOver.hpp"

namespace grubbly {
class dbManager;
class Catalog;

namespace confirmResetRules {

// The confirm button's work: logs "Reset Game", clears the catalogue's ownership marks (they would
// otherwise keep showing items the reset took away), resets the save and raises the hand-over mark
// the main menu reads. False when the save could not take the reset: then nothing changed.
bool confirmReset(dbManager& db, Catalog& catalog, HandOverSlot& handOver,
                  const std::function<void(const std::string&)>& logEvent);

} // namespace confirmResetRules
} // namespace grubbly
