#pragma once
// A named screen. The scene manager builds it once (create), shows and hides it any number of
// times, and destroys it when another scene discards it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.hpp"
#include "engine/scene/SceneScope.hpp"

namespace eng {

class Engine;
using SceneParams = nlohmann::json; // an object, or null when there are none

class Scene {
  public:
    virtual ~Scene() = default;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    Group& view() const { return *view_; }
    const std::shared_ptr<Group>& viewPtr() const { return view_; }
    // The scene's timers, guarded callbacks and back key (see SceneScope).
    SceneScope& scope() const { return *scope_; }

    // Lifecycle, called by the scene manager in this order over a scene's life:
    // create once; then for every showing showWill, showDid, and later hideWill, hideDid; destroy
    // when discarded. params are the ones passed with the scene change that shows it.
    virtual void create(const SceneParams& params) {}
    virtual void showWill(const SceneParams& params) {}
    virtual void showDid(const SceneParams& params) {}
    virtual void hideWill() {}
    virtual void hideDid() {}
    virtual void destroy() {}

    // Only for the scene underneath an overlay.
    virtual void overlayBegan(const std::string& overlayName) {}
    virtual void overlayEnded(const std::string& overlayName) {}

  private:
    friend class SceneManager;
    std::string name_;
    Engine* engine_ = nullptr;
    std::shared_ptr<Group> view_;
    std::unique_ptr<SceneScope> scope_;
};

} // namespace eng
