#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.hpp"
#include "game/HandOver.hpp"
#include "game/config/keys.hpp"
#include "game/config/settings.hpp"
#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "game/facebookUtil.hpp"
#include "game/i18n/translate.hpp"
#include "services/Services.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

class GameScene;

// The one record of a running game: everything that lives as long as the game, built by boot().
// Nothing of a game lives anywhere else, so two games in one process never see each other.
struct SessionState {
    eng::Engine* engine = nullptr;
    Keys keys;
    Settings settings;
    svc::Services services;

    std::unique_ptr<grubbly::dbManager> dbManager;
    std::shared_ptr<facebookUtil> fbUtil; // the social-network session, on its plug-in
    std::optional<bool> isGCLogin;
    std::shared_ptr<svc::GameNetwork> gameNetwork; // only after a successful log-in
    eng::SoundHandle buttonSound;                  // loaded once at start-up

    Translator i18n;                  // the language chosen at start-up
    std::unique_ptr<Catalog> catalog; // texts in that language; ownership flags for this game

    // The day on screen or paused in the cache (the app-resume rule pauses it), and whether its
    // day has ended since it was last entered.
    GameScene* liveDay = nullptr;
    bool dayEnded = false;

    // The decision an overlay hands to the scene underneath.
    HandOverSlot handOver;
    bool entranceShown = false; // the menu's entrance opens once per process

    grubbly::dbManager& db() { return *dbManager; }
    Catalog& items() { return *catalog; }
};

} // namespace grubbly
