/*
 * Takes a coin pack from the shop's request to paid coins in the save. The call that starts the
 * store hands it the product list and a listener; a purchase request then only asks, and its
 * outcome arrives later through that listener. Each report first clears the loading toast, then is
 * paid if it is a purchase or a restore, and last is finished with the store unless the coins
 * could not be kept. The catalogues and the save given at the start serve every later report, so
 * starting has to come before buying.
 */
#include "game/helpers/purchaseHelper.hpp"

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/format.hpp"
#include "game/dbManager.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

using svc::TransactionState;

// The weak engine token lets later code find out whether the engine still exists before it touches
// a toast.
purchaseHelper::purchaseHelper(eng::Engine& engine, std::shared_ptr<svc::PurchaseService> store,
                               const Translator& i18n, std::string storePlatform)
    : engine_(engine), engineAlive_(engine.lifetime()), store_(std::move(store)), i18n_(i18n),
      storePlatform_(std::move(storePlatform)) {}

purchaseHelper::~purchaseHelper() {
    *alive_ = false;
}

// A pack with no id for this platform yields an empty string, not an error.
std::string purchaseHelper::productIdentifier(const CoinPack& pack) const {
    auto it = pack.productIds.find(storePlatform_);
    return it == pack.productIds.end() ? std::string() : it->second;
}

void purchaseHelper::initStore(std::vector<CatalogueRecord> catalogues, dbManager& db) {
    // Without a store the started flag stays false, so purchase stops at its own check and never
    // reaches the null pointer.
    if (started_ || !store_) return;
    started_ = true;
    catalogues_ = std::move(catalogues);
    // Kept by address: the save must outlive every report the store can deliver.
    db_ = &db;
    std::vector<svc::StoreProduct> products;
    for (const auto& c : catalogues_)
        for (const auto& pack : c.list)
            products.push_back({productIdentifier(pack), "G$" + formatPrice(pack.value), pack.priceText});
    const char* storeName = store_->isAvailable(svc::PurchaseService::kAppleStore)
                                ? svc::PurchaseService::kAppleStore
                                : svc::PurchaseService::kGooglePlay;
    // The listener holds the flag weakly, so it can test whether this object still exists before
    // using the captured pointer.
    std::weak_ptr<bool> alive = alive_;
    store_->init(storeName, std::move(products), [this, alive](const svc::Transaction& t) {
        if (auto a = alive.lock(); a && *a) onTransaction(t);
    });
}

void purchaseHelper::purchase(const std::string& productIdentifier) {
    if (!started_) {
        eng::logWarn("coin shop: purchase asked before the store was started");
        return;
    }
    // Cleared before the save check, so a refused purchase does not leave an earlier loading
    // message up.
    removeLoading();
    // Coins bought on a run that cannot be kept could only be finished unpaid or paid in memory
    // and lost: the store is not asked at all.
    if (db_ && db_->isMemoryOnly()) {
        eng::logWarn("coin shop: the save cannot be written this run; no purchase asked for");
        if (!engineAlive_.expired()) commonFunctions::showToast(engine_, i18n_("coinsneedsave"), true);
        return;
    }
    // Stored before the store is asked: a report delivered from inside that call would otherwise
    // find no toast to remove.
    if (!engineAlive_.expired()) loading_ = commonFunctions::showToast(engine_, i18n_("inapploading"), false);
    store_->purchase({productIdentifier});
}

void purchaseHelper::removeLoading() {
    // The toast may already have left the screen by itself; the pointer is dropped in either case.
    if (loading_ && !engineAlive_.expired() && !loading_->removed()) loading_->removeSelf();
    loading_.reset();
}

void purchaseHelper::onTransaction(const svc::Transaction& t) {
    removeLoading();
    // Outcomes that pay nothing are finished too; only the paid states can hold this back.
    bool finish = true;
    switch (t.state) {
    case TransactionState::Purchased:
    case TransactionState::Restored:
        if (db_ && db_->isMemoryOnly()) {
            // Never finished without its money in the file: the store reports it again at a start
            // that can save.
            eng::logWarn(
                "coin shop: a purchase reported while the save cannot be written; left to the store");
            if (!engineAlive_.expired()) commonFunctions::showToast(engine_, i18n_("coinslater"), true);
            finish = false;
            break;
        }
        finish = credit(t);
        break;
    case TransactionState::Cancelled:
        commonFunctions::showToast(engine_, i18n_("transactioncancelled"), true);
        break;
    case TransactionState::Failed:
        if (!t.errorString.empty()) eng::logInfo("coin shop: purchase failed: " + t.errorString);
        commonFunctions::showToast(engine_, i18n_("transactionfailed"), true);
        break;
    case TransactionState::Refunded:
        break;
    }
    if (finish) store_->finishTransaction(t);
}

bool purchaseHelper::credit(const svc::Transaction& t) {
    const CoinPack* pack = nullptr;
    const CatalogueRecord* owner = nullptr;
    // Both pointers lead into catalogues_, which stays unchanged after the start, so they remain
    // valid up to the callback.
    for (const auto& c : catalogues_) {
        for (const auto& p : c.list)
            if (productIdentifier(p) == t.productIdentifier) {
                pack = &p;
                owner = &c;
                break;
            }
        if (pack) break; // only the first match counts
    }
    if (!pack) {
        eng::logWarn("coin shop: the store reported a product the game does not sell; finished unpaid");
        return true;
    }
    // Only ids containing "cash" change the save here; other products go straight to their
    // catalogue's callback.
    if (t.productIdentifier.find("cash") != std::string::npos) {
        dbManager& db = *db_;
        // The money, the end of advertising and the transaction's id land together or not at all:
        // a kill before the commit leaves the transaction unfinished (the store reports it again),
        // a kill after it leaves its id in the save (the report again pays nothing).
        dbManager::Transaction tx(db);
        // If "T1" for 5000 coins is reported twice, the first report adds 5000 and stores "T1";
        // the second finds it, adds nothing and skips the callback, yet returns true so that it
        // gets finished.
        if (!t.identifier.empty() && db.isTransactionCredited(t.identifier)) {
            tx.commit();
            eng::logInfo("coin shop: a transaction already credited was reported again");
            return true;
        }
        db.addCash(pack->value);
        db.setAdRemoved();
        if (t.identifier.empty())
            eng::logWarn("coin shop: the store reported a purchase without a transaction id");
        else
            db.recordTransaction(t.identifier, t.productIdentifier, pack->value);
        if (!tx.commit()) {
            eng::logError("coin shop: the purchase could not be saved; left for the store to report again");
            return false;
        }
    }
    // Runs after the commit, so the callback sees a balance that is already stored.
    if (owner->callback) owner->callback(t.productIdentifier, pack->value);
    return true;
}

} // namespace grubbly
