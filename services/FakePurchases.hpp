#pragma once
// A purchase service for tests: it answers as the test scripts it, and records what was asked.
// Reports come on the engine's next frame (or on deliver() without an engine), like a real store.
//
//   ScriptedPurchaseService store(&engine);
//   store.script = {TransactionState::Purchased};   // the next purchased id succeeds
//   ... the game buys ...
//   store.answer(TransactionState::Cancelled);      // or answer a waiting purchase later
//   store.replay(store.reported.back());            // the same transaction reported twice
//   store.report(TransactionState::Purchased, "com.other.cash9"); // an unknown id, any time
#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "services/Purchases.hpp"
#include "services/ScriptedDelivery.hpp"

namespace svc {

class ScriptedPurchaseService : public PurchaseService {
  public:
    explicit ScriptedPurchaseService(eng::Engine* engine = nullptr) : delivery_(engine) {}

    // --- What the test scripts ---------------------------------------------------------------
    // Answers for the next purchased ids, in order; with none left an id waits for answer().
    std::deque<TransactionState> script;
    std::set<std::string> availableStores = {kAppleStore, kGooglePlay};

    // A report for any product id at any time; a fresh transaction id unless one is given.
    Transaction report(TransactionState state, const std::string& productId, std::string id = {}) {
        Transaction t{state, productId, id.empty() ? "fake-" + std::to_string(++serial_) : std::move(id), {}};
        if (state == TransactionState::Failed) t.errorString = "scripted failure";
        send(t);
        return t;
    }
    // The oldest purchase still waiting, answered now (a late answer). False when none waits.
    bool answer(TransactionState state) {
        if (waiting.empty()) return false;
        const std::string id = waiting.front();
        waiting.pop_front();
        report(state, id);
        return true;
    }
    // The same transaction reported again.
    void replay(const Transaction& t) { send(t); }
    // Without an engine: hands the waiting reports over now.
    void deliver() { delivery_.deliver(); }

    // --- What the game did -------------------------------------------------------------------
    int inits = 0;
    std::string storeName;
    std::vector<StoreProduct> products;
    std::vector<std::string> purchased; // every id asked for, in order
    std::deque<std::string> waiting;    // ids asked for and not answered yet
    std::vector<Transaction> reported;  // every report sent, in order
    std::vector<Transaction> finished;  // every finishTransaction, in order
    bool isFinished(const std::string& transactionId) const {
        return std::any_of(finished.begin(), finished.end(),
                           [&](const Transaction& t) { return t.identifier == transactionId; });
    }

    // --- The service ---------------------------------------------------------------------------
    bool isAvailable(const std::string& name) const override { return availableStores.count(name) != 0; }
    void init(const std::string& name, std::vector<StoreProduct> p, TransactionListener l) override {
        ++inits;
        storeName = name;
        products = std::move(p);
        *listener_ = std::move(l);
    }
    void purchase(const std::vector<std::string>& ids) override {
        for (const auto& id : ids) {
            purchased.push_back(id);
            if (script.empty()) {
                waiting.push_back(id);
                continue;
            }
            const TransactionState s = script.front();
            script.pop_front();
            report(s, id);
        }
    }
    void finishTransaction(const Transaction& t) override { finished.push_back(t); }

  private:
    void send(Transaction t) { // a copy: t may be one of reported
        reported.push_back(t);
        auto l = listener_;
        delivery_.later([l, t] {
            if (auto copy = *l) copy(t);
        });
    }
    ScriptedDelivery delivery_;
    std::shared_ptr<TransactionListener> listener_ = std::make_shared<TransactionListener>();
    int serial_ = 0;
};

} // namespace svc
