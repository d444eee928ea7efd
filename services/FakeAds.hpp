#pragma once
// Advertising services for tests: each request is answered by the next scripted outcome, on the
// engine's next frame (or on deliver() without an engine), and every call is recorded.
//
//   ScriptedInterstitialService one(&engine);
//   one.script = {ScriptedInterstitialService::fails(), ScriptedInterstitialService::closes()};
//   ScriptedFullscreenAdService two(&engine);     // unscripted requests: "adNotReceived"
//   ScriptedBannerService banner(&engine);        // unscripted shows: "adReceived"
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "services/Ads.hpp"
#include "services/ScriptedDelivery.hpp"

namespace svc {

class ScriptedInterstitialService : public InterstitialService {
  public:
    explicit ScriptedInterstitialService(eng::Engine* engine = nullptr) : delivery_(engine) {}
    using Events = std::vector<std::string>;
    static Events fails() { return {interstitialEvents::didFailToLoad}; }
    static Events closes() { return {interstitialEvents::didDisplay, interstitialEvents::didClose}; }
    static Events dismisses() { return {interstitialEvents::didDisplay, interstitialEvents::didDismiss}; }
    static Events clicks() { return {interstitialEvents::didDisplay, interstitialEvents::didClick}; }

    // The events of each showInterstitial(), one entry per request; with none left it fails.
    std::deque<Events> script;

    int starts = 0, caches = 0, shows = 0;
    int displayed = 0; // requests that put an ad on screen
    int refused = 0;   // ads the delegate would not let appear
    InterstitialConfig config;
    std::string orientation;
    void deliver() { delivery_.deliver(); }

    void start(const InterstitialConfig& c, InterstitialDelegate d) override {
        ++starts;
        config = c;
        *delegate_ = std::move(d);
    }
    void setOrientation(const std::string& o) override { orientation = o; }
    void cacheInterstitial() override {
        if (!delegate_->shouldRequestInterstitial || delegate_->shouldRequestInterstitial()) ++caches;
    }
    // The delegate is asked as a real service would: a "no" to requesting or displaying ends the
    // request with "didFailToLoadInterstitial" (and leaves the scripted answer for the next one).
    void showInterstitial() override {
        ++shows;
        auto d = delegate_;
        const bool mayRequest = !d->shouldRequestInterstitial || d->shouldRequestInterstitial();
        Events events = fails();
        if (mayRequest && !script.empty()) {
            events = std::move(script.front());
            script.pop_front();
        }
        delivery_.later([this, d, events] {
            const bool shown = events.size() > 1 || (events.size() == 1 && events[0] != fails()[0]);
            if (shown && d->shouldDisplayInterstitial && !d->shouldDisplayInterstitial()) {
                ++refused;
                if (d->onEvent) d->onEvent(interstitialEvents::didFailToLoad);
                return;
            }
            if (shown) ++displayed;
            for (const auto& e : events)
                if (d->onEvent) d->onEvent(e);
        });
    }

  private:
    ScriptedDelivery delivery_;
    std::shared_ptr<InterstitialDelegate> delegate_ = std::make_shared<InterstitialDelegate>();
};

class ScriptedFullscreenAdService : public FullscreenAdService {
  public:
    explicit ScriptedFullscreenAdService(eng::Engine* engine = nullptr) : delivery_(engine) {}
    using Events = std::vector<std::string>;
    static Events notReceived() { return {"adNotReceived"}; }
    static Events closes() { return {"adDisplayed", "adClosed"}; }
    static Events clicks() { return {"adDisplayed", "adClicked"}; }

    // The events of each showFullscreen(), one entry per request; with none left: "adNotReceived".
    std::deque<Events> script;

    int sessions = 0, requests = 0;
    int displayed = 0; // requests that put an ad on screen
    int refused = 0;   // ads mayDisplay would not let appear
    std::string appId;
    void deliver() { delivery_.deliver(); }

    void startSession(const std::string& id) override {
        ++sessions;
        appId = id;
    }
    void showFullscreen(FullscreenAdListener listener, std::function<bool()> mayDisplay = {}) override {
        ++requests;
        Events events = notReceived();
        if ((!mayDisplay || mayDisplay()) && !script.empty()) {
            events = std::move(script.front());
            script.pop_front();
        }
        delivery_.later([this, listener = std::move(listener), mayDisplay = std::move(mayDisplay), events] {
            const bool shown = events != notReceived();
            if (shown && mayDisplay && !mayDisplay()) {
                ++refused;
                if (listener) listener({"adNotReceived"});
                return;
            }
            if (shown) ++displayed;
            for (const auto& e : events)
                if (listener) listener({e});
        });
    }

  private:
    ScriptedDelivery delivery_;
};

class ScriptedBannerService : public BannerAdService {
  public:
    explicit ScriptedBannerService(eng::Engine* engine = nullptr) : delivery_(engine) {}

    // The answer to each showBanner() that is not already up: "adReceived" (the default once the
    // script is empty) or "adNotReceived".
    std::deque<std::string> script;

    struct Request {
        std::string adUnitId;
        float x = 0, y = 0;
    };
    std::string provider, appId;
    std::vector<Request> requests; // every showBanner, in order
    int hides = 0;
    bool visible = false; // a banner is on screen now
    std::vector<std::pair<std::string, bool>> interstitialLoads;
    void deliver() { delivery_.deliver(); }

    void init(const std::string& p, const std::string& id, BannerListener l) override {
        provider = p;
        appId = id;
        *listener_ = std::move(l);
    }
    void showBanner(const std::string& unit, float x, float y) override {
        requests.push_back({unit, x, y});
        if (visible || loading_) return;
        std::string answer = "adReceived";
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        }
        loading_ = true;
        const int generation = generation_;
        auto l = listener_;
        delivery_.later([this, l, answer, generation] {
            if (generation != generation_) return; // hidden while loading
            loading_ = false;
            visible = answer == "adReceived";
            if (*l) (*l)({answer});
        });
    }
    void hideBanner() override {
        ++hides;
        ++generation_;
        loading_ = false;
        visible = false;
    }
    void loadInterstitial(const std::string& unit, bool testMode) override {
        interstitialLoads.emplace_back(unit, testMode);
    }

  private:
    ScriptedDelivery delivery_;
    std::shared_ptr<BannerListener> listener_ = std::make_shared<BannerListener>();
    bool loading_ = false;
    int generation_ = 0;
};

} // namespace svc
