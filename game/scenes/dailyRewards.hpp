#pragma once
// "dailyRewards": the first screen after start-up. Pays today's streak reward and shows the
// streak; a second start on the same date passes straight on to the main menu.
#include <optional>

#include "engine/audio/Audio.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Timers.hpp"
#include "game/helpers/rewardHelper.hpp"

namespace grubbly {
struct SessionState;

class DailyRewardsScene : public eng::Scene {
  public:
    explicit DailyRewardsScene(SessionState& state) : state_(state) {}
    void create(const eng::SceneParams& params) override;
    void showDid(const eng::SceneParams& params) override;
    void hideWill() override;
    void destroy() override;

    // What today brought (empty on a second start the same date).
    const std::optional<rewardHelper::Grant>& grant() const { return grant_; }

  private:
    void build();
    void continueToMenu();
    void releaseSound();

    SessionState& state_;
    std::optional<rewardHelper::Grant> grant_;
    eng::SoundHandle rewardSound_;
    bool leaving_ = false;
};

} // namespace grubbly
