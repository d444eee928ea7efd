#pragma once
// "fbLikeOverlay" (and, with another picture, link and flag, "twitterFollowOverlay"): a tap on the
// picture opens the maker's page and pays G$2,000 once.
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/overlays/followReward.hpp"

namespace grubbly {
struct SessionState;

class FollowOverlay : public eng::Scene {
  public:
    FollowOverlay(SessionState& state, SocialFollow which) : state_(state), which_(which) {}
    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;

  private:
    void close();
    SessionState& state_;
    SocialFollow which_;
    std::shared_ptr<eng::Rect> veil_;
    bool closing_ = false;
};

class FbLikeOverlay : public FollowOverlay {
  public:
    explicit FbLikeOverlay(SessionState& state) : FollowOverlay(state, SocialFollow::FacebookLike) {}
};

} // namespace grubbly
