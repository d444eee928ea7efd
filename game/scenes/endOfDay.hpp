#pragma once
// "endOfDay": stores the finished day when built, then shows the receipt, the posts, the sales
// chart and the way on.
#include <memory>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Timers.hpp"
#include "game/commonFunctions.hpp"
#include "game/scenes/endOfDayRules.hpp"

namespace grubbly {
struct SessionState;

// "endOfDay": stores the finished day when built, then shows the receipt, the posts, the sales
// chart and the way on. Built afresh for every day (the day scene discards it).
class EndOfDayScene : public eng::Scene {
  public:
    explicit EndOfDayScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    void hideWill() override;
    void destroy() override;

    long long finishedDay() const { return finishedDay_; }
    const endOfDay::DayResults& results() const { return results_; }
    int chartWindow() const { return window_; }
    bool chartOut() const { return chartOut_; }
    const eng::Line* chartLine() const { return line_.get(); }
    TutorialHost& tutorialHost() { return tutHost_; }

  private:
    void buildReceipt();
    void buildButtons();
    void buildChart();
    void drawLine();
    void post(bool facebook);
    void goTo(const std::string& target);

    SessionState& state_;
    endOfDay::DayResults results_;
    long long finishedDay_ = 0;
    eng::SoundHandle drum_;
    std::shared_ptr<eng::Group> leftDoor_, rightDoor_;
    std::shared_ptr<eng::Rect> veil_;
    std::shared_ptr<eng::Group> receipt_, buttons_, chart_;
    std::shared_ptr<eng::Line> line_;
    std::shared_ptr<eng::Text> switchLabel_;
    std::shared_ptr<eng::Image> tabArrow_;
    int window_ = 5;
    bool chartOut_ = false;
    bool entered_ = false; // the entrance has been played
    TutorialHost tutHost_;
};

} // namespace grubbly
