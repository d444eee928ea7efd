/*
 * Connects the interstitial service to whichever status listener is current. init installs one
 * delegate for good, and showAd only swaps the listener that delegate looks up.
 */
#include "game/helpers/chartBoostHelper.hpp"

#include "game/config/keys.hpp"

namespace grubbly {

chartBoostHelper::chartBoostHelper(std::shared_ptr<svc::InterstitialService> service)
    : service_(std::move(service)) {}

void chartBoostHelper::init(const ChartboostIds& ids, const std::string& appVersion,
                            std::function<bool()> mayShow) {
    if (!service_) return;
    svc::InterstitialDelegate delegate;
    // Held weakly, so events that arrive after this helper is gone are dropped.
    std::weak_ptr<StatusListener> current = current_;
    delegate.onEvent = [current](const std::string& event) {
        auto l = current.lock();
        if (!l || !*l) return;
        auto listener = *l; // a copy: the listener may start another request
        listener({event});
    };
    delegate.shouldRequestInterstitial = mayShow;
    delegate.shouldDisplayInterstitial = mayShow;
    service_->start({ids.APPID, ids.APPSIGNATURE, appVersion}, std::move(delegate));
    service_->setOrientation("landscape");
    *current_ = [](const Status&) {};
    service_->cacheInterstitial();
}

void chartBoostHelper::showAd(StatusListener listener) {
    if (!service_) return;
    *current_ = std::move(listener);
    // The listener is already in place, so even an event raised during this call reaches it.
    service_->showInterstitial();
}

} // namespace grubbly
