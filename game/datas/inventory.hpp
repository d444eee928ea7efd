#pragma once
// What the player owns changes here only: a purchase in the store, and every item given for
// free (the daily reward, a sign-in). The owned row and the shared catalogue entry change
// together, so a card, the desk and the next lookup agree at once.
#include <functional>
#include <string>

#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

class dbManager;

namespace inventory {

enum class Bought { Ok, NotEnoughCash, Failed };

// Takes the price and writes the owned row in one transaction: a stop at any moment leaves
// either both or neither. Never leaves the player in debt. Failed: nothing changed (the save
// has told the player). The entry is marked owned with the row, and unmarked if a caller's
// transaction rolls back.
Bought buy(dbManager& db, CatalogEntry& item);

// Puts a granted item into use, or not (the shared in-use cap of the menu and the reward).
using Equip = std::function<void(const std::string& itemId, dbManager& db)>;

// Gives the item (owned, not in use), then equips it when asked, in one transaction (the
// caller's, when it has one open). False: nothing changed.
bool grant(dbManager& db, CatalogEntry& item, const Equip& equip = {});

} // namespace inventory
} // namespace grubbly
