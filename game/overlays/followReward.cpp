#include "game/overlays/followReward.hpp"

#include "game/dbManager.hpp"

namespace grubbly::followReward {

bool claimReward(dbManager& db, SocialFollow which) {
    const bool taken = which == SocialFollow::FacebookLike ? db.isFacebookLiked() : db.isTwitterLiked();
    if (taken) return false;
    if (which == SocialFollow::FacebookLike)
        db.setFacebookLiked();
    else
        db.setTwitterLiked();
    db.addCash(kReward);
    return true;
}

} // namespace grubbly::followReward
