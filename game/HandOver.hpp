#pragma once
// A decision handed from an overlay to the scene underneath (and from the store or the coin shop
// to the day it goes back to). The giver sets it and closes; the taker takes it, which clears it,
// and acts. Only one decision is ever pending.
#include <initializer_list>
#include <optional>
#include <string>

namespace grubbly {

// Which coin action was chosen ("buyCoin" or "freeCoin").
enum class CoinChoice { buyCoin, freeCoin };

struct HandOver {
    enum class Kind {
        resumeGame,      // the pause overlay, the store or coin shop: the day continues
        endGame,         // the pause overlay: the day is abandoned for the main menu
        getCoin,         // the pause overlay or the purchase confirmation: a coin action
        reset,           // the reset confirmation: a new game
        logout,          // the log-out confirmation
        successPurchase, // the purchase confirmation: the item was bought
        choosen,         // the purchase confirmation: an owned item was chosen (in or out of use)
        loginFacebook,   // the purchase confirmation: the item is unlocked by signing in
    };
    Kind kind = Kind::resumeGame;
    std::string itemId; // successPurchase, choosen, loginFacebook: the card's item
    CoinChoice coin = CoinChoice::buyCoin;

    static HandOver of(Kind kind) { return {kind, {}, {}}; }
    static HandOver item(Kind kind, std::string itemId) { return {kind, std::move(itemId), {}}; }
    static HandOver coins(CoinChoice choice) { return {Kind::getCoin, {}, choice}; }
};

// The one pending decision.
class HandOverSlot {
  public:
    void give(HandOver h) { pending_ = std::move(h); }
    // The pending decision when it is one of the kinds asked for (and then cleared); otherwise
    // nothing, and a decision meant for someone else stays.
    std::optional<HandOver> take(std::initializer_list<HandOver::Kind> kinds) {
        if (!pending_) return std::nullopt;
        for (auto k : kinds)
            if (pending_->kind == k) {
                std::optional<HandOver> out = std::move(pending_);
                pending_.reset();
                return out;
            }
        return std::nullopt;
    }
    bool pending(HandOver::Kind kind) const { return pending_ && pending_->kind == kind; }
    bool empty() const { return !pending_; }

  private:
    std::optional<HandOver> pending_;
};

} // namespace grubbly
