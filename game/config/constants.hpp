#pragma once
// Start-up constants shared by every screen.

namespace grubbly {

inline constexpr const char* hoboFont = "Abadi MT Condensed Extra Bold";
inline constexpr const char* impactFont = "Impact";
inline constexpr const char* edoFont = "Edo";

inline constexpr int BGM_CHANNEL = 10;
inline constexpr int SOUND_CHANNEL = 20;

inline constexpr int INITIAL_DIFF_INCREASE = 3;
inline constexpr int DIFF_STEP = 15;

// Played on SOUND_CHANNEL by most buttons before they act.
inline constexpr const char* button_sound = "media/audio/button-pause.mp3";

// Platform and language words used by the settings record.
inline constexpr const char* platformIphone = "iphone";
inline constexpr const char* platformAndroid = "android";
inline constexpr const char* languageJapanese = "ja";
inline constexpr const char* languageEnglish = "en";

// The main content area, in logical points (landscape).
inline constexpr int contentWidth = 480;
inline constexpr int contentHeight = 320;

// Banner positions.
inline constexpr const char* bannerTop = "top";
inline constexpr const char* bannerBottom = "bottom";

} // namespace grubbly
