/*
 * Keeps the saved music and effects switches and their channel volumes in step. The toggles flip
 * the saved switch and set the volume to match, while the setters only apply what is saved.
 */
#include "game/helpers/audiohelper.hpp"

#include "engine/audio/Audio.hpp"
#include "game/config/constants.hpp"
#include "game/dbManager.hpp"

namespace grubbly::audiohelper {

// Muting sets the volume to 0 and does not stop playback.
void toggleMusic(dbManager& db, eng::Audio& audio) {
    if (db.isMusicOn()) {
        db.setMusic("off");
        audio.setVolume(0, BGM_CHANNEL);
    } else {
        db.setMusic("on");
        audio.setVolume(musicVolume, BGM_CHANNEL);
    }
}

void toggleSound(dbManager& db, eng::Audio& audio) {
    if (db.isSoundOn()) {
        db.setSound("off");
        audio.setVolume(0, SOUND_CHANNEL);
    } else {
        db.setSound("on");
        audio.setVolume(soundVolume, SOUND_CHANNEL);
    }
}

void setMusic(dbManager& db, eng::Audio& audio) {
    audio.setVolume(db.isMusicOn() ? musicVolume : 0, BGM_CHANNEL);
}

void setSound(dbManager& db, eng::Audio& audio) {
    audio.setVolume(db.isSoundOn() ? soundVolume : 0, SOUND_CHANNEL);
}

} // namespace grubbly::audiohelper
