#pragma once
// "mainMenu": the hub. New game or continue, the store, the book, the options, the social
// sign-in and links; the first build in a process shows the entrance that opens on a touch.
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Timers.hpp"
#include "game/scenes/mainMenuRules.hpp"

namespace grubbly {
struct SessionState;

class MainMenuScene : public eng::Scene {
  public:
    explicit MainMenuScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    void hideWill() override;
    void overlayBegan(const std::string& name) override;
    void overlayEnded(const std::string& name) override;

    bool hasEntrance() const { return entranceArea_ != nullptr || logo_ != nullptr; }

  private:
    void buildMenu();
    void buildSocial();
    void buildEntrance();
    void openEntrance();
    void entrancePrompt();
    void showSignIn(bool signedIn);
    void newGame();
    void continueGame();
    void signIn();
    void signOut();
    void leaderboard();
    void askExit();
    void fullscreenAdWithBanner();
    void showStoreBadge();
    void buttonSound();

    SessionState& state_;
    std::shared_ptr<eng::Group> continueButton_, storeButton_, signForm_;
    std::shared_ptr<eng::Image> leftDoor_, rightDoor_, logo_, enterButton_;
    std::shared_ptr<eng::Rect> entranceArea_;
    eng::TimerHandle startTimer_; // the way into the day, once
};

} // namespace grubbly
