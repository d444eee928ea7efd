#pragma once
// "inAppPurchase": the coin shop. Six coin packs on a strip that scrolls sideways; a tap on one
// buys it through the app store (purchaseHelper), and the cash in the bank box follows. It goes
// back to the scene it came from; a paused day continues where it stopped.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/widgets/ScrollView.hpp"
#include "game/datatables/coin.hpp"

namespace grubbly {

struct SessionState;

class InAppPurchaseScene : public eng::Scene {
  public:
    explicit InAppPurchaseScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;

    void goBack();
    void refreshCash();

    // --- What the shop shows (tests read these) ---
    std::string returnTarget; // the scene it goes back to
    std::vector<CoinPack> packs;
    std::shared_ptr<eng::ScrollView> strip;
    std::vector<std::shared_ptr<eng::Group>> panels; // in catalogue order, each named "pack_<itemId>"
    std::shared_ptr<eng::Text> cashText;
    std::shared_ptr<eng::Group> quitButton;

  private:
    void buildPanel(const CoinPack& pack, int index);
    SessionState& state_;
};

} // namespace grubbly
