/*
 * Applies the rules for showing ads and passes requests to the banner service, the chartboost
 * helper or the revmob service. A full-screen request becomes a chain of steps: each ask function
 * reports either that it had nothing to show or that its ad is gone, and the network list decides
 * which step follows. init must supply the record first, since without it every request is
 * dropped.
 */
#include "game/helpers/adHelper.hpp"

#include "engine/Engine.hpp"
#include "game/SceneNames.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/chartBoostHelper.hpp"

namespace grubbly {

namespace events = svc::interstitialEvents;

adHelper::adHelper(eng::Engine& engine, svc::AdServices services, chartBoostHelper& chartboost,
                   std::string bannerUnitId)
    : engine_(engine), services_(std::move(services)), chartboost_(chartboost),
      bannerUnitId_(std::move(bannerUnitId)) {}

adHelper::~adHelper() {
    *alive_ = false;
}

void adHelper::init(InitRecord record) {
    record_ = std::move(record);
}

// The pointers are tested first because the lines below dereference them.
bool adHelper::mayShowAds() const {
    if (!record_.dbManager || !record_.sceneManager) return false;
    if (record_.dbManager->isAdRemoved()) return false;
    return record_.sceneManager->currentName() != scene::inAppPurchase;
}

void adHelper::showMediumAds() {
    if (!services_.banner || !mayShowAds()) return;
    if (record_.sceneManager->currentName() != record_.mainMenuName) return;
    // A strip 45 points high along the bottom of the visible screen.
    services_.banner->showBanner(bannerUnitId_, engine_.screenOriginX(),
                                 engine_.screenOriginY() + engine_.actualContentHeight() - 45);
}

void adHelper::hideMediumAds() {
    if (services_.banner) services_.banner->hideBanner();
}

// The completion may run long after this call, so it checks the alive flag before using this
// object.
void adHelper::showFullscreenAdWithBanner(const std::string& networks) {
    std::weak_ptr<bool> alive = alive_;
    showFullscreenAd(networks, [this, alive] {
        if (auto a = alive.lock(); a && *a) showMediumAds();
    });
}

void adHelper::showFullscreenAd(const std::string& networks, std::function<void()> completion) {
    // A request refused here ends at once, and its completion does not run.
    if (!mayShowAds()) return;
    // The request's end, once: with the completion, or without it.
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    auto complete = [pending] {
        // The slot is emptied before the call, so a second report, even one made from inside the
        // completion, finds nothing to run. It is set to null explicitly because a moved-from
        // std::function has no specified value.
        auto f = std::move(*pending);
        *pending = nullptr;
        if (f) f();
    };
    auto endQuietly = [pending] { *pending = nullptr; };
    if (networks == "chartboost") {
        askChartboost(complete, complete);
    } else if (networks == "revmob") {
        askRevmob(complete, complete);
    } else if (networks == "chartboost#revmob") {
        // If chartboost has nothing, revmob is asked; if that has nothing either, the completion
        // runs. An ad that was shown by either service ends the request quietly.
        askChartboost([this, complete, endQuietly] { askRevmob(complete, endQuietly); }, endQuietly);
    } else if (networks == "revmob#chartboost") {
        askRevmob([this, complete, endQuietly] { askChartboost(complete, endQuietly); }, endQuietly);
    }
}

void adHelper::askChartboost(Step nothingToShow, Step gone) {
    auto ended = std::make_shared<bool>(false);
    // Only the first final event counts: a click followed by a close runs gone once. Other events
    // are passed over and leave the request open.
    chartboost_.showAd([ended, nothingToShow, gone](const chartBoostHelper::Status& s) {
        if (*ended) return;
        const std::string& e = s.genericStatus;
        if (e == events::didFailToLoad) {
            *ended = true;
            nothingToShow();
        } else if (e == events::didClose || e == events::didDismiss || e == events::didClick) {
            *ended = true;
            gone();
        }
    });
}

void adHelper::askRevmob(Step nothingToShow, Step gone) {
    // A missing service counts as having no ad, so a pair moves on to its next step.
    if (!services_.fullscreen) return nothingToShow();
    auto ended = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    services_.fullscreen->showFullscreen(
        [ended, nothingToShow, gone](const svc::FullscreenAdEvent& e) {
            if (*ended) return;
            if (e.type == "adNotReceived") {
                *ended = true;
                nothingToShow();
            } else if (e.type == "adClicked" || e.type == "adClosed") {
                *ended = true;
                gone();
            }
        },
        [this, alive] {
            // Asked when the ad is about to appear; the flag comes first because mayShowAds reads
            // this object's members.
            auto a = alive.lock();
            return a && *a && mayShowAds();
        });
}

} // namespace grubbly
