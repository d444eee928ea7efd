#pragma once
// The desktop implementations of the three advertising services: house ads (services/HouseAds.hpp)
// speaking each service's own event names. The account ids the game passes (application ids,
// signatures, unit ids) are kept but not needed: the ad list's address decides what is shown.
#include <memory>
#include <string>

#include "services/Ads.hpp"
#include "services/HouseAds.hpp"

namespace eng {
class Engine;
}

namespace svc {

class HouseInterstitialService : public InterstitialService {
  public:
    HouseInterstitialService(eng::Engine& engine, HouseAdOptions options);
    void start(const InterstitialConfig& config, InterstitialDelegate delegate) override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    const std::shared_ptr<HouseAds>& houseAds() const { return ads_; }

  private:
    void event(const char* name);
    std::shared_ptr<HouseAds> ads_;
    std::shared_ptr<InterstitialDelegate> delegate_ = std::make_shared<InterstitialDelegate>();
};

class HouseFullscreenAdService : public FullscreenAdService {
  public:
    HouseFullscreenAdService(eng::Engine& engine, HouseAdOptions options);
    void startSession(const std::string& appId) override { appId_ = appId; }
    void showFullscreen(FullscreenAdListener listener, std::function<bool()> mayDisplay = {}) override;
    const std::shared_ptr<HouseAds>& houseAds() const { return ads_; }

  private:
    std::shared_ptr<HouseAds> ads_;
    std::string appId_;
};

class HouseBannerService : public BannerAdService {
  public:
    HouseBannerService(eng::Engine& engine, HouseAdOptions options);
    void init(const std::string& provider, const std::string& appId, BannerListener listener = {}) override;
    void showBanner(const std::string& adUnitId, float x, float y) override;
    void hideBanner() override;
    const std::shared_ptr<HouseAds>& houseAds() const { return ads_; }

  private:
    std::shared_ptr<HouseAds> ads_;
    std::shared_ptr<BannerListener> listener_ = std::make_shared<BannerListener>();
};

// The ad list addresses, one per service (keys.json CHARTBOOST.HOUSE_URL, REVMOB.HOUSE_URL,
// ADMOB.HOUSE_URL); empty ones show nothing and ask nothing of the network.
struct HouseAdAddresses {
    std::string chartboost, revmob, admob;
};

// All three, as start-up hands them to the game's ad helpers.
AdServices makeHouseAdServices(eng::Engine& engine, const HouseAdAddresses& addresses,
                               bool showWhenHeadless = false);

} // namespace svc
