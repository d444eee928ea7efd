#pragma once
// The first interstitial service ("chartboost"), as adHelper reads it: every event of the
// service reaches the current status listener as a record whose genericStatus is the event's
// name. showAd makes its listener the current one, so the latest request hears what follows.
#include <functional>
#include <memory>
#include <string>

#include "services/Ads.hpp"

namespace grubbly {

struct ChartboostIds;

class chartBoostHelper {
  public:
    struct Status {
        std::string genericStatus; // the event's name, e.g. "didCloseInterstitial"
    };
    using StatusListener = std::function<void(const Status&)>;

    explicit chartBoostHelper(std::shared_ptr<svc::InterstitialService> service);

    // Starts the service with the platform's id and signature, its delegate and the app's
    // version; landscape; a status listener that does nothing; one interstitial cached ahead.
    // mayShow is what the delegate answers when the service asks to request or to display an
    // interstitial (also on the app's first run): the game's rule that ads may appear now.
    void init(const ChartboostIds& ids, const std::string& appVersion, std::function<bool()> mayShow);
    // Makes the listener the current one and asks the service to show an interstitial.
    void showAd(StatusListener listener);
    // The interstitial is cached by init; nothing more to do.
    void cacheAd() {}

  private:
    std::shared_ptr<svc::InterstitialService> service_;
    std::shared_ptr<StatusListener> current_ = std::make_shared<StatusListener>();
};

} // namespace grubbly
