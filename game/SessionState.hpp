#pragma once
// The one record every scene shares for the life of the process.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.hpp"
#include "game/HandOver.hpp"
#include "game/config/keys.hpp"
#include "game/config/settings.hpp"
#include "game/dbManager.hpp"
#include "services/Services.hpp"

namespace eng {
class Engine;
}

namespace grubbly {

struct SessionState {
    eng::Engine* engine = nullptr;
    Keys keys;
    Settings settings;
    svc::Services services;

    std::unique_ptr<grubbly::dbManager> dbManager;
    std::shared_ptr<svc::SocialSession> fbUtil;
    std::optional<bool> isGCLogin;
    std::shared_ptr<svc::GameNetwork> gameNetwork; // only after a successful log-in
    eng::SoundHandle buttonSound;                  // loaded once at start-up

    // The decision an overlay hands to the scene underneath.
    HandOverSlot handOver;
    bool entranceShown = false; // the menu's entrance opens once per process

    grubbly::dbManager& db() { return *dbManager; }
};

} // namespace grubbly
