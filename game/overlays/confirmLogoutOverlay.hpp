#pragma once
// "confirmLogoutOverlay": asks before signing out of the social network; the answer goes to the
// main menu through SessionState::logout.
#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

class ConfirmLogoutOverlay : public eng::Scene {
  public:
    explicit ConfirmLogoutOverlay(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;

  private:
    SessionState& state_;
    bool closing_ = false;
};

} // namespace grubbly
