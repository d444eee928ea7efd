#pragma once
// A small scene that exercises the renderer: vector images, embossed and wrapped text, rotation,
// alpha, a clip, a masked rotating sector and a missing image. The app shows it until the game's own
// boot replaces it; tests and the benchmark use it too.
#include <functional>
#include <memory>

#include "engine/scene/Scene.hpp"
#include "engine/time/Transitions.hpp"

namespace eng {

class Engine;

class SampleScene : public Scene {
  public:
    void create(const SceneParams& params) override;
    void showDid(const SceneParams& params) override;
    void hideWill() override;

  private:
    void spin();
    std::shared_ptr<Image> spinner_;
    std::shared_ptr<Group> sector_;
    std::shared_ptr<Text> counter_;
    std::vector<TransitionHandle> running_;
    int taps_ = 0;
};

// Content width for a device: 568 on a tall (16:9-ish) screen, else 480; always 320 high.
float sampleContentWidth(int pixelWidth, int pixelHeight);
// Configures the screen for the device and goes to the sample scene.
void showSampleScene(Engine& engine);

} // namespace eng
