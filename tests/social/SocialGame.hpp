#pragma once
// The whole game against the loopback fakes of the social network and the microblog, configured
// as a player would: a keys.json in the data folder pointing at them. Restarts boot a new game on
// the same folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/widgets/TextBox.hpp"
#include "fakes/FakeGraphServer.hpp"
#include "fakes/FakeMicroblogServer.hpp"
#include "services/microblog/MicroblogClient.hpp"
#include "services/social/GraphSocialNetwork.hpp"
#include "support/GameHarness.hpp"

namespace socialtest {

inline fakes::FakeGraphServer::Options quickGraph() {
    fakes::FakeGraphServer::Options o;
    o.interval = 1;
    return o;
}

// Whether a toast with this text is up.
inline bool toastShows(const testsupport::Game& game, const std::string& text) {
    for (const auto& c : game.engine->toastLayer().children())
        if (auto* g = dynamic_cast<eng::Group*>(c.get()))
            for (const auto& t : g->children())
                if (auto* label = dynamic_cast<eng::Text*>(t.get()); label && label->text() == text)
                    return true;
    return false;
}

class SocialGame {
  public:
    explicit SocialGame(fakes::FakeGraphServer::Options g = quickGraph(),
                        std::optional<std::int64_t> now = {})
        : graph(g), now_(now) {
        writeKeys();
        restart();
    }

    // The keys file, as grubbly_fake_services writes it; a test may change it before a restart.
    nlohmann::json keys() const {
        return {{"FACEBOOK",
                 {{"APPID", graph.options().appId},
                  {"CLIENT_TOKEN", graph.options().clientToken},
                  {"GRAPH_URL", graph.url()}}},
                {"TWITTER",
                 {{"CONSUMER_KEY", microblog.options().consumerKey},
                  {"CONSUMER_SECRET", microblog.options().consumerSecret},
                  {"API_URL", microblog.url()}}},
                {"APPLK", "https://example.test/grubbly"}};
    }
    void writeKeys(const nlohmann::json& k) { std::ofstream(dir.path / "keys.json") << k.dump(); }
    void writeKeys() { writeKeys(keys()); }

    // A fresh start on the same data folder (the old game closes first).
    testsupport::Game& restart() {
        game.reset();
        testsupport::GameOptions o;
        o.dataDir = dir.path;
        o.now = now_;
        o.settleMs = 500;
        game = std::make_unique<testsupport::Game>(o);
        return *game;
    }
    testsupport::Game& g() { return *game; }

    // Straight to the main menu, without the entrance and its prompts.
    void toMenu() {
        g().state->entranceShown = true;
        g().go("mainMenu", nullptr, 500);
        ASSERT_EQ(g().scene(), "mainMenu");
    }
    eng::Vec2 connectButton() const { return {game->engine->contentWidth() / 2 - 100 + 60, 25}; }

    svc::GraphSocialNetwork& network() {
        return dynamic_cast<svc::GraphSocialNetwork&>(*g().state->fbUtil->facebook);
    }
    svc::MicroblogClient& microblogClient() {
        return dynamic_cast<svc::MicroblogClient&>(*g().state->services.microblog);
    }
    // Taps the middle of a panel button (the sign-in panel's and the PIN panel's).
    void press(const std::shared_ptr<eng::Group>& button) {
        ASSERT_TRUE(button);
        g().tap(testsupport::Game::centreOf(*button));
    }
    // Through the device sign-in: the panel shows, the player confirms on the network's page.
    void confirmSignIn() {
        ASSERT_TRUE(g().runUntil([&] { return network().loginPanel() != nullptr; }, 3000));
        graph.authorise();
        ASSERT_TRUE(g().runUntil([&] { return !network().isSigningIn(); }, 5000));
    }
    // The PIN panel up: types the PIN the fake's page shows and presses OK.
    void enterPin(const std::string& pin) {
        ASSERT_TRUE(g().runUntil([&] { return microblogClient().pinPanel() != nullptr; }, 3000));
        g().engine->injectTextInput(pin);
        press(microblogClient().pinPanel()->okButton);
    }

    bool toastShows(const std::string& text) const { return socialtest::toastShows(*game, text); }

    fakes::FakeGraphServer graph;
    fakes::FakeMicroblogServer microblog;
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::Game> game; // last: goes before the servers and the folder

  private:
    std::optional<std::int64_t> now_;
};

} // namespace socialtest
