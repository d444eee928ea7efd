/*
 * One shared spelling for scene and overlay names, as inline constants with a single definition
 * across the program. They are plain character pointers, so comparing by content needs a
 * std::string on one side; two pointers would compare by address.
 */
#pragma once
// The names the scenes are registered and entered by. Overlays are named by their modules.
namespace grubbly::scene {

inline constexpr const char* dailyRewards = "dailyRewards";
inline constexpr const char* mainMenu = "mainMenu";
inline constexpr const char* game = "game";
inline constexpr const char* gamePause = "gamePause";
inline constexpr const char* endOfDay = "endOfDay";
// The autoplayer handles both the store and its confirmation under this name.
inline constexpr const char* enhance = "enhance";
inline constexpr const char* inAppPurchase = "inAppPurchase";
inline constexpr const char* gameOptions = "gameOptions";
inline constexpr const char* tutorials = "tutorials";
inline constexpr const char* singleTutorial = "singleTutorial";

inline constexpr const char* confirmBuyOverlay = "confirmBuyOverlay";
inline constexpr const char* confirmResetOverlay = "confirmResetOverlay";
inline constexpr const char* confirmLogoutOverlay = "confirmLogoutOverlay";
inline constexpr const char* fbLikeOverlay = "fbLikeOverlay";
inline constexpr const char* twitterFollowOverlay = "twitterFollowOverlay";

} // namespace grubbly::scene
