/*
 * Decides what a store card shows and what using or buying an item should lead to, without
 * changing the item itself. The item's type row supplies a use rule, on which firstState,
 * confirmChoice and decide branch. decide returns a UseDecision for the caller to carry out.
 */
#include "game/datas/storeRules.hpp"

#include <algorithm>

#include "game/config/format.hpp"

namespace grubbly::storeRules {

// Prefers the row already linked to the entry. Callers test the result for null, and ruleOf treats
// null as Fixed.
const ItemType* rowOf(const CatalogEntry& e) {
    return e.typeRow ? e.typeRow : ItemTypes::standard().find(e.type);
}

UseRule ruleOf(const CatalogEntry& e) {
    const ItemType* row = rowOf(e);
    return row ? row->useRule : UseRule::Fixed;
}

bool togglesUse(UseRule rule) {
    return rule == UseRule::Pieces || rule == UseRule::Condiments || rule == UseRule::Toggle;
}

// For Pieces and Toggle ownership decides first, so an unowned item shows a lock or price even if
// inUse is set. For the other rules inUse wins, and a price of 0 counts like ownership.
CardState firstState(const CatalogEntry& e) {
    const UseRule rule = ruleOf(e);
    if (rule == UseRule::Pieces || rule == UseRule::Toggle) {
        if (e.unlocked) return e.inUse ? CardState::inUse : CardState::notUse;
        return e.unlockMethod == "login" ? CardState::lock : CardState::price;
    }
    if (e.inUse) return CardState::inUse;
    if (e.unlockPrice == 0 || e.unlocked) return CardState::notUse;
    return CardState::price;
}

float pictureScale(const std::string& type, double w, double h) {
    double s = 1;
    if (w > h && w > 50)
        s = 50 / w;
    else if (h > w && h > 50)
        s = 50 / h;
    else if (w == h && h > 50)
        s = 50 / h;
    // Replaces the scale above: a 60 by 40 room picture gets 90 / 60 = 1.5 and grows, where other
    // types would shrink to fit 50.
    if (type == "background" || type == "operationtime") {
        // Room pictures fill most of the card.
        if (w > h && w > 50)
            s = 90 / w;
        else if (h > w && h > 50)
            s = 90 / h;
        else if (w == h && h > 90)
            s = 90 / h;
    }
    // Fitted by width alone, overriding the results above; the width test prevents a division by
    // zero.
    if (type == "customertable" && w > 0) s = 80 / w;
    return static_cast<float>(s);
}

float popupScale(double w, double h) {
    if (w > h && w > 85) return static_cast<float>(85 / w);
    if (h > w && h > 85) return static_cast<float>(85 / h);
    return 1;
}

bool isEnoughCash(const CatalogEntry& e, long long cash) {
    return cash >= e.unlockPrice;
}

ConfirmChoice confirmChoice(const CatalogEntry& e, bool enough, const Translator& i18n) {
    if (e.unlocked) {
        if (togglesUse(ruleOf(e)))
            return e.inUse ? ConfirmChoice{ConfirmAction::NotUse, "NOT USE"}
                           : ConfirmChoice{ConfirmAction::Use, "USE"};
        return e.inUse ? ConfirmChoice{ConfirmAction::Ok, "OK"} : ConfirmChoice{ConfirmAction::Use, "USE"};
    }
    // Tested before cash, so an unowned login item is not offered for sale however much the player
    // has.
    if (e.unlockMethod == "login") return {ConfirmAction::Login, i18n("login")};
    if (enough) return {ConfirmAction::Buy, "G$" + formatPrice(e.unlockPrice)};
    return {ConfirmAction::Coins, ""};
}

int ingredientLimit(bool tall) {
    return tall ? 12 : 9;
}

namespace {
// Null entries are skipped; without a type the whole set is counted.
long long countInUse(const Entries& set, const std::string* type = nullptr) {
    return std::count_if(set.begin(), set.end(),
                         [type](const auto& e) { return e && e->inUse && (!type || e->type == *type); });
}
} // namespace

UseDecision ingredientRule(const Entries& pageSet, const CatalogEntry& card, bool tall) {
    if (card.inUse) {
        const ItemType* type = rowOf(card);
        // The count includes the card itself, so pageSet must contain it: with a minimum of 1 and
        // one such item in use, 1 <= 1 keeps it.
        if (type && type->minInUse > 0 && countInUse(pageSet, &card.type) <= type->minInUse)
            return {UseDecision::Keep, type->minInUseToast, {}};
        return {UseDecision::TakeOutOfUse, {}, {}};
    }
    const int limit = ingredientLimit(tall);
    // The limit spans all types in pageSet: when tall is false, 8 in use lets a ninth in and 9
    // refuses the next.
    if (countInUse(pageSet) < limit) return {UseDecision::PutInUse, {}, {}};
    return {UseDecision::ShowNotUse, "removeingredient", limit};
}

UseDecision condimentRule(const Entries& pageSet, const CatalogEntry& card, bool afterPurchase) {
    const long long inUse = countInUse(pageSet);
    if (card.inUse) {
        if (inUse > kMinCondiments) return {UseDecision::TakeOutOfUse, {}, {}};
        return {UseDecision::Keep, "need2condiments", {}};
    }
    if (inUse < kMaxCondiments) return {UseDecision::PutInUse, {}, {}};
    // A full set after a purchase leaves the new condiment out of use and, unlike the case below,
    // names no message.
    if (afterPurchase) return {UseDecision::ShowNotUse, {}, {}};
    return {UseDecision::ShowNotUse, "removecondiment", kMaxCondiments};
}

UseDecision decide(const Entries& pageSet, const CatalogEntry& card, bool afterPurchase, bool tall) {
    switch (ruleOf(card)) {
    case UseRule::Pieces:
        return ingredientRule(pageSet, card, tall);
    case UseRule::Condiments:
        return condimentRule(pageSet, card, afterPurchase);
    case UseRule::Toggle:
        // A purchase leads to use whatever the current flag says, so buying cannot switch the item
        // off.
        if (afterPurchase || !card.inUse) return {UseDecision::PutInUse, {}, {}};
        return {UseDecision::TakeOutOfUse, {}, {}};
    case UseRule::OneOfKind:
        return {UseDecision::ChooseOnly, {}, {}};
    case UseRule::Fixed:
        break;
    }
    return {};
}

} // namespace grubbly::storeRules
