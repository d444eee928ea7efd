#pragma once
// "confirmResetOverlay": asks before a new game wipes the saved progress; the answer goes to the
// main menu through SessionState::reset.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

// The box both confirmations share: the question, the confirm button and a close area.
struct ConfirmBoxParts {
    std::string title;    // translated, in the name band
    std::string question; // translated
    float questionSize = 16;
    std::string confirmLabel; // translated
    std::function<void()> onConfirm;
    std::function<void()> onClose;
};
void buildConfirmBox(eng::Engine& engine, eng::Group& parent, const ConfirmBoxParts& look);

class ConfirmResetOverlay : public eng::Scene {
  public:
    explicit ConfirmResetOverlay(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;

  private:
    void close();
    SessionState& state_;
    std::shared_ptr<eng::Rect> veil_;
    bool closing_ = false;
};

} // namespace grubbly
