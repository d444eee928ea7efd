#pragma once
// How the built-in player shops: what it remembers of the store's cards and the next thing a
// sensible player does there. First it puts what it owns to its best use within the store's
// limits (the dearest burger pieces and sauces, the best side and accessory of each kind, every
// extra hour), then it buys the cheapest item that would earn more, and when nothing is left
// that it can afford and that would help, it leaves. Plain rules, no engine: tested alone.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace grubbly::autoplay {

// What one card says.
struct KnownItem {
    std::string itemId, type;
    long long price = 0;           // store price
    std::optional<int> orderPrice; // what it adds to an order
    std::optional<int> effect;     // its bonus
    bool owned = false, inUse = false, login = false;
};

struct StoreMove {
    enum Kind { Buy, Use, NotUse } kind = Buy;
    std::string itemId, type;
    long long price = 0;
    bool operator==(const StoreMove&) const = default;
};

class StorePlan {
  public:
    // pieceCap: burger pieces that may be in use at once (9, or 12 on a tall screen).
    explicit StorePlan(int pieceCap = 9) : pieceCap_(pieceCap) {}
    void setPieceCap(int cap) { pieceCap_ = cap; }

    // What a card shows now; a card seen before is updated in place.
    void see(const KnownItem& item);
    const KnownItem* find(const std::string& itemId) const;
    const std::vector<KnownItem>& known() const { return items_; }

    // The next move with this much cash, skipping the items given; nothing: time to leave.
    std::optional<StoreMove> next(long long cash, const std::set<std::string>& skip = {}) const;

    // Whether a type's cards matter to the player at all (a mat or a backdrop earns nothing).
    static bool worthATab(const std::string& type);
    // The tab a type is sold on.
    static std::string tabOf(const std::string& type);

  private:
    int pieceCap_;
    std::vector<KnownItem> items_; // in the order first seen, which breaks ties
};

} // namespace grubbly::autoplay
