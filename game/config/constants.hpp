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

inline constexpr const char* buttonSound = "media/audio/button-pause.mp3";

} // namespace grubbly
