#pragma once
// The two audio switches and the channel volumes they set: music 0.3 when on, effects 1 when on.
namespace eng {
class Audio;
}

namespace grubbly {
class dbManager;

namespace audiohelper {

inline constexpr float musicVolume = 0.3f;
inline constexpr float soundVolume = 1.0f;

void toggleMusic(dbManager& db, eng::Audio& audio);
void toggleSound(dbManager& db, eng::Audio& audio);
void setMusic(dbManager& db, eng::Audio& audio);
void setSound(dbManager& db, eng::Audio& audio);

} // namespace audiohelper
} // namespace grubbly
