/*
 * Pure decisions for the menu: each function's answer depends on its arguments alone, so nothing
 * here touches a scene or the save.
 */
#include "game/scenes/mainMenuRules.hpp"

namespace grubbly::mainMenu {

EntrancePrompt entrancePrompt(long long appRunCount, bool facebookLiked, bool twitterLiked) {
    const bool even = appRunCount % 2 == 0;
    if (!facebookLiked && even) return EntrancePrompt::LikeOverlay;
    // Start 1 falls through to the advert, so start 3 is the first that can ask for the follow.
    if (!twitterLiked && !even && appRunCount != 1) return EntrancePrompt::FollowOverlay;
    return EntrancePrompt::Advert;
}

std::string fullscreenNetwork(const std::string& platform) {
    return platform == "Android" ? "chartboost" : "revmob";
}

bool hasGameCenterButton(const std::string& platform) {
    return platform == "iPhone OS" || platform == "Mac OS X";
}

} // namespace grubbly::mainMenu
