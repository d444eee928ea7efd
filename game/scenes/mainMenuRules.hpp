#pragma once
// The main menu's decisions, apart from its drawing.
#include <string>

namespace grubbly::mainMenu {

enum class EntrancePrompt { LikeOverlay, FollowOverlay, Advert };

// After the entrance opens: the like prompt on even starts, the follow prompt on odd starts other
// than the very first, each until taken; otherwise a full-screen advert.
EntrancePrompt entrancePrompt(long long appRunCount, bool facebookLiked, bool twitterLiked);

// The network of the menu's full-screen adverts.
std::string fullscreenNetwork(const std::string& platform);

// The game-centre button exists only on iOS and in the desktop simulator.
bool hasGameCenterButton(const std::string& platform);

} // namespace grubbly::mainMenu
