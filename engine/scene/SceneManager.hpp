#pragma once
// Named scenes, overlays and the effects between them. Requests made inside event handlers, timers
// or scene callbacks are queued and applied at the next safe point of the frame (update()), so no
// scene is destroyed while its own code is running.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Scene.hpp"

namespace eng {

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

struct SceneOptions {
    // "fade", "crossFade", "fromRight", "fromLeft", "fromTop", "fromBottom", "slideLeft", "slideRight",
    // "slideUp", "slideDown", "zoomOutIn"; empty = no effect.
    std::string effect;
    double time = 500; // ms
    SceneParams params;
    bool isModal = false; // overlays: take every touch meant for the scene below
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const;

    void gotoScene(const std::string& name, SceneOptions options = {});
    void showOverlay(const std::string& name, SceneOptions options = {});
    // Hides the current overlay (destroying it) and tells the scene below its name.
    void hideOverlay(const std::string& effect = "", double time = 0);
    // Discards a cached scene that is not on screen: destroy() and forget it, so the next gotoScene
    // builds it afresh. A request for the current scene is ignored (logged).
    void removeScene(const std::string& name);

    std::string currentName() const;  // "" before the first scene
    std::string previousName() const; // the scene shown before the current one
    std::string overlayName() const;  // "" when none
    Scene* current() const;
    Scene* overlay() const;
    Scene* cached(const std::string& name) const; // built and not discarded, else nullptr
    bool isTransitioning() const;                 // an effect is running; input is held meanwhile

    // Engine-internal: the back key nobody else took, for the current scene's scope. True when handled.
    bool back();
    // Applies queued requests and advances running effects. Called once per frame by the engine.
    void update();
    // Engine-internal, at exit: destroys the overlay and every cached scene; later requests are
    // ignored. Runs while the engine is still whole, so a scene's destroy() may use it.
    void shutdown();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
