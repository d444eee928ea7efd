#pragma once
// The one place that decides whether an advertisement may be shown and which service is tried.
// Nothing is asked for while the ad-removed flag is set or the coin shop is the current scene,
// and an ad already on its way is refused by the same rule when it would appear. The banner
// shows only on the main menu.
#include <functional>
#include <memory>
#include <string>

#include "services/Ads.hpp"

namespace eng {
class Engine;
class SceneManager;
} // namespace eng

namespace grubbly {

class dbManager;
class chartBoostHelper;

class adHelper {
  public:
    // What the main menu hands over when it is built.
    struct InitRecord {
        grubbly::dbManager* dbManager = nullptr;
        eng::SceneManager* sceneManager = nullptr;
        std::string mainMenuName;
    };

    // bannerUnitId: the banner placement of this platform (the Japanese one in that edition).
    adHelper(eng::Engine& engine, svc::AdServices services, chartBoostHelper& chartboost,
             std::string bannerUnitId);
    ~adHelper();
    adHelper(const adHelper&) = delete;
    adHelper& operator=(const adHelper&) = delete;

    // Keeps the record. Until it is given, nothing is shown.
    void init(InitRecord record);
    // The banner, when ads are allowed and the main menu is the current scene.
    void showMediumAds();
    // Hides the banner, shown or not.
    void hideMediumAds();
    // One full-screen ad by a network list: "chartboost", "revmob", "chartboost#revmob" or
    // "revmob#chartboost" (the second tried only when the first has nothing to show). A single
    // service runs the completion whatever the outcome; a pair only when neither had an ad.
    void showFullscreenAd(const std::string& networks, std::function<void()> completion = {});
    // showFullscreenAd with the banner as its completion.
    void showFullscreenAdWithBanner(const std::string& networks);

    // Ads may be asked for now: the record is in, the flag is not set, the coin shop is not on.
    bool mayShowAds() const;

  private:
    using Step = std::function<void()>;
    void askChartboost(Step nothingToShow, Step gone);
    void askRevmob(Step nothingToShow, Step gone);

    eng::Engine& engine_;
    svc::AdServices services_;
    chartBoostHelper& chartboost_;
    std::string bannerUnitId_;
    InitRecord record_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace grubbly
