#include "game/overlays/followReward.hpp"

#include "game/dbManager.hpp"

namespace grubbly::followReward {

bool claimReward(dbManager& db, SocialFollow which) {
    const bool taken = which == SocialFollow::FacebookLike ? db.isFacebookLiked() : db.isTwitterLiked();
    if (taken) return false;
    // The flag and the money together: a failure leaves the reward on offer, never paid twice.
    return db.transaction([&] {
        const bool flagged =
            which == SocialFollow::FacebookLike ? db.setFacebookLiked() : db.setTwitterLiked();
        return flagged && db.addCash(kReward);
    });
}

} // namespace grubbly::followReward
