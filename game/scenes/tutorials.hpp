#pragma once
// "tutorials": the tutorial book, one button per chapter; a chapter opens in "singleTutorial".
#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

class TutorialsScene : public eng::Scene {
  public:
    explicit TutorialsScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;

  private:
    void buttonSound();
    SessionState& state_;
};

} // namespace grubbly
