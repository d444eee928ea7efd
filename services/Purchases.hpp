#pragma once
// The app-store purchase service, as the coin shop uses it: start it once with a transaction
// listener for a named store, ask it to purchase product ids, receive one report per transaction,
// finish each reported transaction.
//
// Rules every implementation keeps (the game's money handling relies on them):
// - Reports arrive on the main thread, from the engine's frame, never from inside purchase() or
//   init(): the caller has finished its own bookkeeping (a loading message) before any report.
// - Every report carries the transaction's id. A store may report the same transaction again (a
//   purchase never finished is reported again at the next start); the id stays the same, so the
//   listener credits an id once and keeps the ids it has credited.
// - A transaction stays unfinished until finishTransaction(): credit first (in the save), finish
//   after, so a kill between the two only brings the report back.
// - A report may come for a product id the game does not sell, and at any time after init, also
//   when the shop is no longer on screen.
#include <functional>
#include <string>
#include <vector>

namespace svc {

enum class TransactionState { Purchased, Restored, Cancelled, Failed, Refunded };

// "purchased", "restored", "cancelled", "failed", "refunded".
inline const char* toString(TransactionState s) {
    switch (s) {
    case TransactionState::Purchased:
        return "purchased";
    case TransactionState::Restored:
        return "restored";
    case TransactionState::Cancelled:
        return "cancelled";
    case TransactionState::Failed:
        return "failed";
    case TransactionState::Refunded:
        return "refunded";
    }
    return "failed";
}

struct Transaction {
    TransactionState state = TransactionState::Failed;
    std::string productIdentifier;
    std::string identifier;  // the store's transaction id; the same in a repeated report
    std::string errorString; // failed: why, for the log (never shown to the player as it stands)
};

using TransactionListener = std::function<void(const Transaction&)>;

// What the game sells, as it names it: a store with its own catalogue ignores this; the desktop
// test store uses it to say what is being bought ("Sandbox: buy <title> for USD <price>?").
struct StoreProduct {
    std::string productIdentifier;
    std::string title; // e.g. "G$200,000"
    std::string price; // US dollars as shown, e.g. "4.99"
};

class PurchaseService {
  public:
    static constexpr const char* kAppleStore = "apple";
    static constexpr const char* kGooglePlay = "google";

    virtual ~PurchaseService() = default;
    // Whether the named store can be used on this device (the game prefers Apple's, else Google's).
    virtual bool isAvailable(const std::string& storeName) const = 0;
    // Once per run. A later call replaces the listener. Reports of transactions left unfinished
    // by an earlier run follow (from the next frame on).
    virtual void init(const std::string& storeName, std::vector<StoreProduct> products,
                      TransactionListener listener) = 0;
    // One transaction per product id, each reported once it is decided.
    virtual void purchase(const std::vector<std::string>& productIds) = 0;
    // Whatever the state; finishing twice, or an unknown transaction, does nothing.
    virtual void finishTransaction(const Transaction& transaction) = 0;
};

} // namespace svc
