/*
 * Works out one next store move from the cards seen so far. worthOf() sorts types by how they earn
 * and valueOf() turns a card into the number that sorting and buying compare. next() tries free
 * moves first (toggles, one-of-a-kind items, pieces, sauces) and looks at purchases only when none
 * is left. It is const and returns a single move, so a swap takes two calls. The card's new state
 * has to come back through see() in between, or the same question gets the same answer.
 */
#include "game/autoplay/StorePlan.hpp"

#include <algorithm>
#include <map>

#include "game/datatables/itemTypeTable.hpp"

namespace grubbly::autoplay {

namespace {

// Decides how next() treats a type: None is dropped, Effect is compared by bonus, OrderPrice by
// order price, and Always is taken without any comparison.
enum class Worth { None, OrderPrice, Effect, Always };

const ItemType* rowOf(const std::string& type) {
    return ItemTypes::standard().find(type);
}

bool isSide(const std::string& type) {
    const ItemType* t = rowOf(type);
    return t && t->matY.has_value();
}

// What makes an item of the type worth having in the day.
Worth worthOf(const std::string& type) {
    const ItemType* t = rowOf(type);
    // A type without a row or without a tab is worth nothing, so next() neither uses nor buys it.
    if (!t || t->tab.empty()) return Worth::None;
    switch (t->useRule) {
    case UseRule::Pieces:
    case UseRule::Condiments:
        return Worth::OrderPrice;
    case UseRule::Toggle:
        return Worth::Always; // extra opening time
    case UseRule::OneOfKind:
        if (t->matY) return Worth::OrderPrice; // a side: its price comes with every side order
        if (t->tipAccessory || t->orderPriceAccessory) return Worth::Effect;
        if (t->id == "customertable") return Worth::Effect; // a longer day
        return Worth::None;                                 // looks only
    case UseRule::Fixed:
        return Worth::None;
    }
    return Worth::None;
}

// A number the card does not show counts as 0, so such an item loses to one with a positive value.
int valueOf(const KnownItem& i) {
    return worthOf(i.type) == Worth::Effect ? i.effect.value_or(0) : i.orderPrice.value_or(0);
}

using Items = std::vector<const KnownItem*>;

// Best first: dearer, then the one already in use (no churn), then the one seen first.
void sortBest(Items& v) {
    // The sort is stable, so equal cards keep the order of items_. Values 5, 7 and 7 with the last
    // in use become 7 (in use), 7, 5.
    std::stable_sort(v.begin(), v.end(), [](const KnownItem* a, const KnownItem* b) {
        if (valueOf(*a) != valueOf(*b)) return valueOf(*a) > valueOf(*b);
        return a->inUse && !b->inUse;
    });
}

// The first flag matters because m starts at 0, which would otherwise win over every positive
// value. An empty list gives 0.
int minValue(const Items& v) {
    int m = 0;
    bool first = true;
    for (const auto* i : v) {
        m = first ? valueOf(*i) : std::min(m, valueOf(*i));
        first = false;
    }
    return m;
}

bool isPatty(const KnownItem& i) {
    return i.type == "patty";
}

// The pieces a player wants on the desk: the dearest it owns, at least one patty among them.
Items desiredPieces(const Items& owned, int cap) {
    Items sorted = owned;
    sortBest(sorted);
    Items want(sorted.begin(), sorted.begin() + std::min<size_t>(sorted.size(), static_cast<size_t>(cap)));
    // The dearest patty takes the place of the cheapest wanted piece. With a cap of 2 and owned
    // pieces worth 9 and 8 plus a patty worth 3, the result is the 9 and the patty. If no patty is
    // owned, the list stays as it was.
    if (!want.empty() && std::none_of(want.begin(), want.end(), [](auto* i) { return isPatty(*i); }))
        for (const auto* i : sorted)
            if (isPatty(*i)) {
                want.back() = i;
                break;
            }
    return want;
}

Items desiredSauces(const Items& owned, int most) {
    Items sorted = owned;
    sortBest(sorted);
    if (sorted.size() > static_cast<size_t>(most)) sorted.resize(static_cast<size_t>(most));
    return sorted;
}

// Compares addresses, not ids. This works because the lists in next() all point into the same
// items_.
bool contains(const Items& v, const KnownItem* i) {
    return std::find(v.begin(), v.end(), i) != v.end();
}

// A sauce is taken off only while more than two are in use and put on only while fewer than three
// are, so a swap passes through two and never goes below.
constexpr int kMinSauces = 2, kMaxSauces = 3;

} // namespace

bool StorePlan::worthATab(const std::string& type) {
    return worthOf(type) != Worth::None;
}

std::string StorePlan::tabOf(const std::string& type) {
    const ItemType* t = rowOf(type);
    return t ? t->tab : type;
}

void StorePlan::see(const KnownItem& item) {
    for (auto& i : items_)
        if (i.itemId == item.itemId) {
            // Overwriting in place keeps the card's position, on which ties depend.
            i = item;
            return;
        }
    // Growing the vector can move its cards, so a pointer got from find() must not be kept across
    // a call to see().
    items_.push_back(item);
}

const KnownItem* StorePlan::find(const std::string& itemId) const {
    for (const auto& i : items_)
        if (i.itemId == itemId) return &i;
    return nullptr;
}

// The first rule that yields a move wins. A skipped item is passed over in every step, which lets
// a caller get past a move that cannot be made.
std::optional<StoreMove> StorePlan::next(long long cash, const std::set<std::string>& skip) const {
    auto move = [](StoreMove::Kind k, const KnownItem& i) { return StoreMove{k, i.itemId, i.type, i.price}; };
    auto skipped = [&](const KnownItem& i) { return skip.count(i.itemId) != 0; };

    Items pieces, sauces, toggles;
    std::map<std::string, Items> kinds; // one-of-kind types
    for (const auto& i : items_) {
        const Worth w = worthOf(i.type);
        if (w == Worth::None) continue;
        const UseRule rule = ItemTypes::standard().useRule(i.type);
        if (rule == UseRule::Pieces)
            pieces.push_back(&i);
        else if (rule == UseRule::Condiments)
            sauces.push_back(&i);
        else if (rule == UseRule::Toggle)
            toggles.push_back(&i);
        else
            kinds[i.type].push_back(&i);
    }
    auto owned = [](const Items& v) {
        Items o;
        for (const auto* i : v)
            if (i->owned) o.push_back(i);
        return o;
    };
    auto inUse = [](const Items& v) {
        Items o;
        for (const auto* i : v)
            if (i->owned && i->inUse) o.push_back(i);
        return o;
    };
    // The price an average side order brings, leaving one type out.
    auto meanSideValue = [&](const std::string& without) {
        // Sides in use worth 4 and 6 give 5.0; with none in use the mean is 0.
        int sum = 0, n = 0;
        for (const auto& [type, v] : kinds)
            if (type != without && isSide(type))
                for (const auto* i : inUse(v)) {
                    sum += valueOf(*i);
                    ++n;
                }
        return n ? static_cast<double>(sum) / n : 0.0;
    };
    // What a new item of a one-of-kind type must beat.
    auto kindThreshold = [&](const std::string& type, const Items& v) -> double {
        double t = 0;
        const Items used = inUse(v);
        if (!used.empty())
            t = valueOf(*used.front());
        else if (isSide(type))
            t = meanSideValue(type); // a first sundae must not make the average side cheaper
        // An owned spare raises the bar too: with 3 in use and a 5 lying idle, a new item must be
        // worth more than 5, since the 5 costs nothing to use.
        for (const auto* i : owned(v))
            if (!i->inUse) t = std::max(t, static_cast<double>(valueOf(*i)));
        return t;
    };

    // --- Use what is owned well: no money spent. ---
    for (const auto* i : toggles)
        if (i->owned && !i->inUse && !skipped(*i)) return move(StoreMove::Use, *i);

    for (const auto& [type, v] : kinds) {
        Items o = owned(v);
        sortBest(o);
        if (o.empty() || o.front()->inUse || skipped(*o.front())) continue;
        const Items used = inUse(v);
        // With none of its type in use, a side must beat the mean of the other sides, while an
        // accessory has only -1 to beat, so even one worth 0 goes on. Otherwise the best owned
        // item must be worth strictly more than the one in use.
        const double beat = used.empty() && isSide(type) ? meanSideValue(type)
                            : used.empty()               ? -1
                                                         : valueOf(*used.front());
        if (valueOf(*o.front()) > beat) return move(StoreMove::Use, *o.front());
    }

    const Items ownedPieces = owned(pieces), usedPieces = inUse(pieces);
    const Items wantPieces = desiredPieces(ownedPieces, pieceCap_);
    const int usedPatties = static_cast<int>(
        std::count_if(usedPieces.begin(), usedPieces.end(), [](auto* i) { return isPatty(*i); }));
    Items extra; // in use but not wanted, cheapest first
    for (const auto* i : usedPieces)
        if (!contains(wantPieces, i) && !skipped(*i)) extra.push_back(i);
    std::stable_sort(extra.begin(), extra.end(),
                     [](const KnownItem* a, const KnownItem* b) { return valueOf(*a) < valueOf(*b); });
    // Unwanted pieces other than patties go first, cheapest first. That frees a slot, which the
    // next call can fill below.
    for (const auto* i : extra)
        if (!isPatty(*i)) return move(StoreMove::NotUse, *i);
    if (static_cast<int>(usedPieces.size()) < pieceCap_)
        for (const auto* i : wantPieces)
            if (!i->inUse && !skipped(*i)) return move(StoreMove::Use, *i);
    // Patties come off last, and only while more than one is in use, so this step never removes
    // the only one.
    for (const auto* i : extra)
        if (usedPatties > 1) return move(StoreMove::NotUse, *i);

    const Items ownedSauces = owned(sauces), usedSauces = inUse(sauces);
    const Items wantSauces = desiredSauces(ownedSauces, kMaxSauces);
    // With sauces worth 2, 3 and 4 in use and a 5 owned, the wanted ones are 5, 4 and 3. This call
    // takes the 2 off, and the next finds two in use and puts the 5 on.
    if (static_cast<int>(usedSauces.size()) > kMinSauces) {
        Items out;
        for (const auto* i : usedSauces)
            if (!contains(wantSauces, i) && !skipped(*i)) out.push_back(i);
        if (!out.empty()) {
            std::stable_sort(out.begin(), out.end(), [](const KnownItem* a, const KnownItem* b) {
                return valueOf(*a) < valueOf(*b);
            });
            return move(StoreMove::NotUse, *out.front());
        }
    }
    if (static_cast<int>(usedSauces.size()) < kMaxSauces)
        for (const auto* i : wantSauces)
            if (!i->inUse && !skipped(*i)) return move(StoreMove::Use, *i);

    // --- Then the cheapest purchase that earns more. ---
    auto useful = [&](const KnownItem& i) {
        const UseRule rule = ItemTypes::standard().useRule(i.type);
        if (rule == UseRule::Toggle) return true;
        if (rule == UseRule::Pieces)
            return static_cast<int>(wantPieces.size()) < pieceCap_ || valueOf(i) > minValue(wantPieces);
        if (rule == UseRule::Condiments)
            return static_cast<int>(wantSauces.size()) < kMaxSauces || valueOf(i) > minValue(wantSauces);
        const auto it = kinds.find(i.type);
        return it != kinds.end() && valueOf(i) > kindThreshold(i.type, it->second);
    };
    const KnownItem* best = nullptr;
    for (const auto& i : items_) {
        if (i.owned || i.login || skipped(i) || i.price > cash || worthOf(i.type) == Worth::None) continue;
        if (!useful(i)) continue;
        // The strict comparison leaves the card seen first in place when prices are equal.
        if (!best || i.price < best->price) best = &i;
    }
    if (best) return move(StoreMove::Buy, *best);
    return std::nullopt;
}

} // namespace grubbly::autoplay
