#pragma once
// "twitterFollowOverlay": the like overlay's twin for the microblog profile.
#include "game/overlays/fbLikeOverlay.hpp"

namespace grubbly {

class TwitterFollowOverlay : public FollowOverlay {
  public:
    explicit TwitterFollowOverlay(SessionState& state) : FollowOverlay(state, SocialFollow::TwitterFollow) {}
};

} // namespace grubbly
