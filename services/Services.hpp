#pragma once
// The outside services start-up sets going and the scenes touch: game network, advertising,
// analytics, the daily reminder, push and the rating prompt. Each is an interface; the defaults
// here are the do-nothing or recording versions tests read, and start-up puts the desktop's real
// parts in their place where there are some (QueuedAnalytics, SystemdReminders,
// HttpPushRegistration, EngineRatingDialog).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/LocalNotifications.hpp"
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

// The stand-in the scenes call today; the game's ad helpers on services/Ads.hpp replace it.
class Advertising {
  public:
    virtual ~Advertising() = default;
    virtual void init() = 0;
    virtual void initBanner(const std::string& provider, const std::string& publisherId) = 0;
    virtual void startSession(const std::string& appId) = 0;
    // providers such as "chartboost#revmob"; done runs when the ad is closed or none was shown.
    virtual void showFullscreenAd(const std::string& providers, std::function<void()> done) = 0;
    virtual void showMediumAds() = 0;
    virtual void hideMediumAds() = 0;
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

class NullAdvertising : public Advertising {
  public:
    void init() override {}
    void initBanner(const std::string&, const std::string&) override {}
    void startSession(const std::string&) override {}
    void showFullscreenAd(const std::string&, std::function<void()> done) override {
        ++fullscreenRequests;
        if (done) done();
    }
    void showMediumAds() override {}
    void hideMediumAds() override {}
    int fullscreenRequests = 0; // tests read how often one was asked for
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
    std::shared_ptr<Advertising> ads = std::make_shared<NullAdvertising>();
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
