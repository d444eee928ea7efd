#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/platform/ChildProcess.hpp"
#include "game/HandOver.hpp"
#include "game/config/global.hpp"
#include "game/config/keys.hpp"
#include "game/config/settings.hpp"
#include "game/core/notification.hpp"
#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "game/facebookUtil.hpp"
#include "game/helpers/adHelper.hpp"
#include "game/helpers/chartBoostHelper.hpp"
#include "game/helpers/purchaseHelper.hpp"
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
    // The build switch `isDebug`, as this game was started with (only a test starts one set):
    // it silences logEvent.
    bool debugBuild = isDebug;
    // Helper programs (the service manager's tools); declared before the services that run them.
    std::unique_ptr<eng::ChildProcesses> processes;
    svc::Services services;
    std::unique_ptr<Notification> notification; // the daily reminder and the push listener

    std::unique_ptr<grubbly::dbManager> dbManager;
    std::shared_ptr<facebookUtil> fbUtil; // the social-network session, on its plug-in
    std::optional<bool> isGCLogin;
    std::shared_ptr<svc::GameNetwork> gameNetwork; // only after a successful log-in
    eng::SoundHandle buttonSound;                  // loaded once at start-up

    // Advertising (started at start-up; the main menu hands adHelper its record) and the coin
    // packs' store (started when the coin shop is first reached; its listener stays for the run).
    std::unique_ptr<grubbly::chartBoostHelper> chartBoostHelper;
    std::unique_ptr<grubbly::adHelper> adHelper;
    std::unique_ptr<grubbly::purchaseHelper> purchaseHelper;

    Translator i18n;                  // the language chosen at start-up
    std::unique_ptr<Catalog> catalog; // texts in that language; ownership flags for this game

    // The day on screen or paused in the cache (the app-resume rule pauses it), and whether its
    // day has ended since it was last entered.
    GameScene* liveDay = nullptr;
    bool dayEnded = false;

    // The decision an overlay hands to the scene underneath.
    HandOverSlot handOver;
    bool entranceShown = false; // the menu's entrance opens once per process

    // The one way to log an analytics event: nothing leaves with debugBuild set.
    void logEvent(const std::string& name) {
        if (!debugBuild && services.analytics) services.analytics->logEvent(name);
    }
    // logEvent as a callback, for helpers that take one (tutorial prompts, the report's rules).
    std::function<void(const std::string&)> eventLogger() {
        return [this](const std::string& name) { logEvent(name); };
    }

    grubbly::dbManager& db() { return *dbManager; }
    grubbly::adHelper& ads() { return *adHelper; }
    Catalog& items() { return *catalog; }
};

} // namespace grubbly
