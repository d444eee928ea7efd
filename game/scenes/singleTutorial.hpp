#pragma once
// "singleTutorial": one chapter of the tutorial book, its pages in a paged slider with arrows.
// Built for the chapter it is entered with; the book discards it, so each visit starts on page 1.
#include <memory>
#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/widgets/PagedSlider.hpp"

namespace grubbly {
struct SessionState;

class SingleTutorialScene : public eng::Scene {
  public:
    explicit SingleTutorialScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;

    const std::string& tutId() const { return tutId_; }
    eng::PagedSlider& slider() const { return *slider_; }

  private:
    void back();
    SessionState& state_;
    std::string tutId_;
    std::shared_ptr<eng::PagedSlider> slider_;
};

} // namespace grubbly
