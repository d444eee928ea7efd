#pragma once
// The purchase service on a desktop, where there is no app store.
//
// Unconfigured (the shipped keys), every purchase is reported "failed" on the next frame and
// nothing can be bought. With the keys.json entry STORE = "sandbox" it is a test store: each
// product id asks with a platform alert "Sandbox: buy <title> for USD <price>?" (Buy, Cancel,
// Fail; the back key cancels) and reports purchased, cancelled or failed. Ids are asked one alert
// at a time, in order; an id not in the products given to init() fails. A sandbox purchase stays
// in a small file in the documents folder until it is finished, and is reported again at the next
// start, as a real store does with unfinished transactions; one whose record cannot be written is
// refused (reported failed) before it is taken.
#include <memory>
#include <string>
#include <vector>

#include "services/Purchases.hpp"

namespace eng {
class Alert;
class Engine;
} // namespace eng

namespace svc {

struct DesktopPurchaseOptions {
    bool sandbox = false;    // keys.json: "STORE": "sandbox"
    std::string pendingFile; // sandbox: unfinished purchases; empty = "sandbox-store.json" in documents
};

class DesktopPurchaseService : public PurchaseService {
  public:
    // The service may outlive the engine; it touches it only while the engine is there.
    DesktopPurchaseService(eng::Engine& engine, DesktopPurchaseOptions options);
    ~DesktopPurchaseService() override;

    bool isAvailable(const std::string& storeName) const override;
    void init(const std::string& storeName, std::vector<StoreProduct> products,
              TransactionListener listener) override;
    void purchase(const std::vector<std::string>& productIds) override;
    void finishTransaction(const Transaction& transaction) override;

    // The sandbox alert on screen, if any (tests press its buttons).
    std::shared_ptr<eng::Alert> currentAlert() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

} // namespace svc
