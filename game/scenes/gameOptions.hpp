#pragma once
// "gameOptions": the sound and music switches.
#include <memory>

#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

class GameOptionsScene : public eng::Scene {
  public:
    explicit GameOptionsScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;

  private:
    void back();
    SessionState& state_;
    eng::Text* soundLabel_ = nullptr; // the switches' labels, owned by their buttons
    eng::Text* musicLabel_ = nullptr;
};

} // namespace grubbly
