#pragma once
// The overlay "gamePause" over a paused day: sound and music switches, home, resume and the two
// coin actions. It only records the choice and closes; the day acts on it.
#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

class GamePauseScene : public eng::Scene {
  public:
    explicit GamePauseScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    void hideWill() override;

  private:
    SessionState& state_;
};

} // namespace grubbly
