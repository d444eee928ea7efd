#pragma once
// The outside services start-up sets going and the scenes touch: game network, advertising, the
// app store, analytics, the daily reminder, push and the rating prompt. Each is an interface; the
// defaults here are the do-nothing or recording versions tests read, and start-up puts the
// desktop's real parts in their place where there are some (house ads, DesktopPurchaseService,
// QueuedAnalytics, SystemdReminders, HttpPushRegistration, EngineRatingDialog).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/Ads.hpp"
#include "services/LocalNotifications.hpp"
#include "services/Purchases.hpp"
#include "services/Push.hpp"
#include "services/RatingDialog.hpp"
#include "services/microblog/Microblog.hpp"

namespace svc {

class GameNetwork {
  public:
    virtual ~GameNetwork() = default;
    // loggedIn receives true when the log-in reported a player.
    virtual void init(const std::string& provider, std::function<void(bool loggedIn)> listener) = 0;
    // The answer is not needed: the report only hands the score over.
    virtual void submitScore(const std::string& leaderboard, long long score) {}
    virtual void showLeaderboards(const std::string& timeScope) {}
};

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void init(const std::string& key) = 0;
    virtual void logEvent(const std::string& name) = 0;
};

// Desktop: nothing to talk to, so every call is a quiet no-op.
class NullGameNetwork : public GameNetwork {
  public:
    void init(const std::string&, std::function<void(bool)>) override {}
};

// Sends nothing; keeps the key and the events so tests can see what would have been sent.
class RecordingAnalytics : public Analytics {
  public:
    void init(const std::string& k) override { key = k; }
    void logEvent(const std::string& name) override { events.push_back(name); }
    std::string key;
    std::vector<std::string> events;
};

// Everything at once, as start-up hands it to the game.
struct Services {
    std::shared_ptr<GameNetwork> gameNetwork = std::make_shared<NullGameNetwork>();
    // The three ad services and the app store; start-up puts the desktop's in (house ads from the
    // keys' HOUSE_URL entries, the store by the keys' STORE) unless it is given others.
    AdServices ads;
    std::shared_ptr<PurchaseService> store;
    std::shared_ptr<Analytics> analytics = std::make_shared<RecordingAnalytics>();
    // The microblog posting library; start-up puts the desktop client here. (The social
    // network's plug-in belongs to the game's session object, SessionState::fbUtil.)
    std::shared_ptr<Microblog> microblog;
    // The platform parts of the daily reminder, the push registration and the rating prompt. The
    // defaults arm nothing real, send nothing and leave every question unanswered.
    std::shared_ptr<LocalNotifications> reminders = std::make_shared<RecordingNotifications>();
    std::shared_ptr<PushEvents> pushEvents = std::make_shared<PushEvents>();
    std::shared_ptr<PushRegistration> pushRegistration = std::make_shared<RecordingPushRegistration>();
    std::shared_ptr<RatingDialog> ratingDialog = std::make_shared<ScriptedRatingDialog>();
};

} // namespace svc
