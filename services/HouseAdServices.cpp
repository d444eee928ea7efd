/*
 * Adapts three advertising interfaces to HouseAds, which does the fetching and drawing. Each
 * service owns its own HouseAds, passes requests to it, and turns the Outcome values that come
 * back into the event names its interface uses. The callbacks capture shared listener or delegate
 * objects instead of the service, so a report that arrives after the service is gone still has
 * something valid to call.
 */
#include "services/HouseAdServices.hpp"

#include "engine/Engine.hpp"

namespace svc {

using Outcome = HouseAds::Outcome;

namespace {
// A name the caller chose is kept; an empty one or "house" is replaced. The name goes into log
// lines and picture file names, so "admob" gives files starting with "admob-", apart from the
// other services' files.
HouseAdOptions named(HouseAdOptions o, const char* name) {
    if (o.name.empty() || o.name == "house") o.name = name;
    return o;
}
} // namespace

// --- The first interstitial service --------------------------------------------------------------

HouseInterstitialService::HouseInterstitialService(eng::Engine& engine, HouseAdOptions options)
    : ads_(HouseAds::create(engine, named(std::move(options), "chartboost"))) {}

// Replaces what the shared delegate holds, not the pointer, so requests already under way report
// to the new delegate.
void HouseInterstitialService::start(const InterstitialConfig&, InterstitialDelegate delegate) {
    *delegate_ = std::move(delegate);
}

void HouseInterstitialService::cacheInterstitial() {
    if (delegate_->shouldRequestInterstitial && !delegate_->shouldRequestInterstitial()) return;
    auto d = delegate_;
    // HouseAds drops this callback when a picture is already cached or being fetched, so didCache
    // does not follow each call.
    ads_->cacheInterstitial([d] {
        if (d->onEvent) d->onEvent(interstitialEvents::didCache);
    });
}

void HouseInterstitialService::showInterstitial() {
    auto d = delegate_;
    // A "no" to loading ends the request as nothing to show, before anything is fetched.
    const bool mayRequest = !d->shouldRequestInterstitial || d->shouldRequestInterstitial();
    // The loading answer is fixed here, but shouldDisplayInterstitial is asked afresh each time:
    // HouseAds calls this before fetching and again when the picture is ready.
    std::function<bool()> mayDisplay = [d, mayRequest] {
        return mayRequest && (!d->shouldDisplayInterstitial || d->shouldDisplayInterstitial());
    };
    ads_->showInterstitial(
        [d](Outcome o) {
            if (!d->onEvent) return;
            switch (o) {
            case Outcome::NothingToShow:
                d->onEvent(interstitialEvents::didFailToLoad);
                break;
            case Outcome::Shown:
                d->onEvent(interstitialEvents::didDisplay);
                break;
            case Outcome::Closed:
                d->onEvent(interstitialEvents::didClose);
                break;
            case Outcome::Clicked:
                d->onEvent(interstitialEvents::didClick);
                break;
            }
        },
        std::move(mayDisplay));
}

// --- The second full-screen service --------------------------------------------------------------

HouseFullscreenAdService::HouseFullscreenAdService(eng::Engine& engine, HouseAdOptions options)
    : ads_(HouseAds::create(engine, named(std::move(options), "revmob"))) {}

void HouseFullscreenAdService::showFullscreen(FullscreenAdListener listener,
                                              std::function<bool()> mayDisplay) {
    // Copies of the outcome callback share this one listener, which belongs to this request alone.
    auto l = std::make_shared<FullscreenAdListener>(std::move(listener));
    ads_->showInterstitial(
        [l](Outcome o) {
            if (!*l) return;
            switch (o) {
            case Outcome::NothingToShow:
                (*l)({"adNotReceived"});
                break;
            case Outcome::Shown:
                (*l)({"adDisplayed"});
                break;
            case Outcome::Closed:
                (*l)({"adClosed"});
                break;
            case Outcome::Clicked:
                (*l)({"adClicked"});
                break;
            }
        },
        std::move(mayDisplay));
}

// --- The banner service ----------------------------------------------------------------------------

HouseBannerService::HouseBannerService(eng::Engine& engine, HouseAdOptions options)
    : ads_(HouseAds::create(engine, named(std::move(options), "admob"))) {}

void HouseBannerService::init(const std::string&, const std::string&, BannerListener listener) {
    *listener_ = std::move(listener);
}

void HouseBannerService::showBanner(const std::string&, float x, float y) {
    auto l = listener_;
    // HouseAds ignores the call, with no report, while a banner is up or loading.
    ads_->showBanner(x, y, [l](Outcome o) {
        if (!*l) return;
        switch (o) {
        case Outcome::Shown:
            (*l)({"adReceived"});
            break;
        case Outcome::Clicked:
            (*l)({"adClicked"});
            break;
        // For a banner this is NothingToShow; Closed is reported for interstitials.
        default:
            (*l)({"adNotReceived"});
            break;
        }
    });
}

void HouseBannerService::hideBanner() {
    ads_->hideBanner();
}

AdServices makeHouseAdServices(eng::Engine& engine, const HouseAdAddresses& a, bool showWhenHeadless) {
    // The name is left alone here, for named() to settle in each constructor.
    auto opts = [&](const std::string& url) {
        HouseAdOptions o;
        o.listUrl = url;
        o.showWhenHeadless = showWhenHeadless;
        return o;
    };
    return {std::make_shared<HouseInterstitialService>(engine, opts(a.chartboost)),
            std::make_shared<HouseFullscreenAdService>(engine, opts(a.revmob)),
            std::make_shared<HouseBannerService>(engine, opts(a.admob))};
}

} // namespace svc
