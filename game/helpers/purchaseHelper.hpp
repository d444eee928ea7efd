#pragma once
// The coin packs sold for real money through the app store. The store is started once per run,
// with a transaction listener that stays in force after the shop has gone: a report that comes
// late is still credited. Money reaches the save before the store is told a transaction is done,
// and each transaction is paid once however often the store reports it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/datatables/coin.hpp"
#include "services/Purchases.hpp"

namespace eng {
class Engine;
class Group;
} // namespace eng

namespace grubbly {

class dbManager;
class Translator;

class purchaseHelper {
  public:
    // One catalogue: its packs, and what to do once a pack of it has been credited.
    struct CatalogueRecord {
        std::vector<CoinPack> list;
        std::function<void(const std::string& productIdentifier, long long value)> callback;
    };

    // storePlatform: "Android" or "iPhone OS", the platform whose product ids are bought.
    purchaseHelper(eng::Engine& engine, std::shared_ptr<svc::PurchaseService> store, const Translator& i18n,
                   std::string storePlatform);
    ~purchaseHelper();
    purchaseHelper(const purchaseHelper&) = delete;
    purchaseHelper& operator=(const purchaseHelper&) = delete;

    // Registers the catalogues and starts the store: Apple's when it is available, else Google's.
    // Only the first call of a run does anything.
    void initStore(std::vector<CatalogueRecord> catalogues, dbManager& db);
    bool isStarted() const { return started_; }

    // Replaces any loading message by "inapploading", which stays until a report comes or the
    // next purchase starts, and asks the store for the product.
    void purchase(const std::string& productIdentifier);

    // The pack's product id on this store platform.
    std::string productIdentifier(const CoinPack& pack) const;
    const std::string& storePlatform() const { return storePlatform_; }
    // The loading message on screen, if any (tests look at it).
    std::shared_ptr<eng::Group> loadingMessage() const { return loading_; }

  private:
    void onTransaction(const svc::Transaction& t);
    // Purchased or restored: false when the credit could not be saved (the transaction then stays
    // unfinished, so the store reports it again).
    bool credit(const svc::Transaction& t);
    void removeLoading();

    eng::Engine& engine_;
    std::weak_ptr<const void> engineAlive_;
    std::shared_ptr<svc::PurchaseService> store_;
    const Translator& i18n_;
    std::string storePlatform_;
    std::vector<CatalogueRecord> catalogues_;
    dbManager* db_ = nullptr;
    bool started_ = false;
    std::shared_ptr<eng::Group> loading_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // reports after we are gone find nobody
};

} // namespace grubbly
