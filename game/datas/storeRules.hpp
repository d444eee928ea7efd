#pragma once
// The store's rules, kept apart from its display so they can be checked on their own: how a card
// looks for an entry, how big its picture is, what the confirmation offers, and which limits
// decide whether an item may go in or out of use.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/datatables/CatalogEntry.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

// How a store card looks: its price with the buy ribbon, the padlock of a sign-in item, owned
// but not in use, or in use with the tick.
enum class CardState { price, lock, notUse, inUse };

namespace storeRules {

using Entries = std::vector<std::shared_ptr<CatalogEntry>>;

// The row of the entry's type (the standard table's for an entry made outside a catalogue).
const ItemType* rowOf(const CatalogEntry& entry);
// The entry's in-use rule, from its type's row.
UseRule ruleOf(const CatalogEntry& entry);
// Rules whose confirmation toggles use ("NOT USE"/"USE") rather than choosing one of a kind.
bool togglesUse(UseRule rule);

// The look a card starts with.
CardState firstState(const CatalogEntry& entry);
// Scale of a card's picture from the catalogue size of the type.
float pictureScale(const std::string& type, double width, double height);
// Scale of the confirmation's picture (all types but ingredients and patties).
float popupScale(double width, double height);

bool isEnoughCash(const CatalogEntry& entry, long long cash);

enum class ConfirmAction { NotUse, Use, Ok, Login, Buy, Coins };
struct ConfirmChoice {
    ConfirmAction action;
    std::string label; // the action button's text; empty for Coins
};
ConfirmChoice confirmChoice(const CatalogEntry& entry, bool isEnoughCash, const Translator& i18n);

// Ingredients and patties in use at once.
int ingredientLimit(bool tall);
inline constexpr int kMinCondiments = 2;
inline constexpr int kMaxCondiments = 3;

// What a use rule decided for one card.
struct UseDecision {
    // ChooseOnly: this one in use, every other card of the page out of use.
    enum Kind { Keep, PutInUse, TakeOutOfUse, ShowNotUse, ChooseOnly } kind = Keep;
    std::string toast; // translation key; empty = none
    std::optional<long long> toastValue;
};
// pageSet: the cards of the page the card is on (the ingredient page).
UseDecision ingredientRule(const Entries& pageSet, const CatalogEntry& card, bool tall);
UseDecision condimentRule(const Entries& pageSet, const CatalogEntry& card, bool afterPurchase);
// The card's rule applied: after it was bought (afterPurchase) or when the player chose it.
UseDecision decide(const Entries& pageSet, const CatalogEntry& card, bool afterPurchase, bool tall);

} // namespace storeRules
} // namespace grubbly
