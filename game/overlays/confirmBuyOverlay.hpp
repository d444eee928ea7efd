#pragma once
// The pop-up over the store when a card is tapped: the item large, its name and description, and
// the one action that fits. A purchase happens here; every other choice goes back to the store
// through a hand-over field of the session state.
#include <memory>
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/time/Timers.hpp"
#include "game/HandOver.hpp"
#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

struct SessionState;

class ConfirmBuyOverlay : public eng::Scene {
  public:
    explicit ConfirmBuyOverlay(SessionState& state) : state_(state) {}

    // Parameters: ConfirmBuyParams.
    void create(const eng::SceneParams& params) override;

    // The parts a player touches; tests press them at their real positions.
    std::shared_ptr<eng::Group> popup, actionButton, buyCoinButton, getFreeButton;
    std::shared_ptr<eng::Rect> veil, closeArea;
    std::shared_ptr<CatalogEntry> item;
    bool isEnoughCash = false;

  private:
    void onAction();
    void onCoin(CoinChoice which);
    void close();
    SessionState& state_;
    bool closing_ = false;
};

} // namespace grubbly
