#pragma once
// A plain screen with a title, a few lines and buttons: it keeps the flow between days playable
// for the screens (report, menu, store, ...) whose full versions are built elsewhere.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace grubbly {
struct SessionState;

struct SimpleScreenSpec {
    struct Button {
        std::string label;
        std::function<void(SessionState&, eng::Engine&)> action;
        std::function<bool(SessionState&)> visible; // empty = always
    };
    std::string title;
    std::function<std::vector<std::string>(SessionState&, const eng::SceneParams&)> lines;
    std::vector<Button> buttons;
    // Back key on key-down; empty = not handled (the platform's own back action follows).
    std::function<void(SessionState&, eng::Engine&)> back;
    std::vector<std::string> discards; // cached scenes dropped when this one is entered
    std::function<void(SessionState&, const eng::SceneParams&)> onCreate;
};

class SimpleScreen : public eng::Scene {
  public:
    SimpleScreen(SessionState& state, SimpleScreenSpec opts) : state_(state), spec_(std::move(opts)) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    // Where the store and the other "go back" screens return to.
    std::string cameFrom;

  private:
    void build(const eng::SceneParams& params);
    SessionState& state_;
    SimpleScreenSpec spec_;
    std::shared_ptr<eng::Group> content_;
};

// Registers the placeholder screens under their scene names.
void registerSimpleScreens(SessionState& state);

} // namespace grubbly
