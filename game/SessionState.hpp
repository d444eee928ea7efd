#pragma once
// The one record every scene shares for the life of the process. Marks are hand-overs from an
// overlay to the scene underneath: the overlay sets one and closes, the scene reads and clears it.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.hpp"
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

    bool resumeGame = false;
    bool endGame = false;
    std::string getCoin; // "buyCoin", "freeCoin" or empty
    bool reset = false;
    bool logout = false;
    bool entranceShown = false; // the menu's entrance opens once per process
    // The store card the purchase confirmation's decision applies to; which one is set tells the
    // store what to do (item ids; empty = absent).
    std::string successPurchase, loginFacebook, choosenPatty, choosenIngredient, choosenCondiment,
        choosenItem;

    grubbly::dbManager& db() { return *dbManager; }
};

} // namespace grubbly
