#pragma once
// The three advertising services the game's ad helpers sit on: the first interstitial service
// ("chartboost" to the game), the second full-screen service ("revmob") and the banner service
// (provider "admob"). Each reports outcomes by the names below; the game's helpers decide whether
// an ad may be asked for at all.
//
// Rules every implementation keeps:
// - Events arrive on the main thread, from the engine's frame, never from inside the call that
//   asked (a completion that shows the banner runs outside the request that led to it).
// - A request to show a full-screen ad ends with exactly one of its final events: nothing could be
//   shown, or it was shown and has gone (closed or clicked). Events between (cached, displayed)
//   may come before the final one; a listener ignores what it does not know.
// - Nothing is shown while a test or a script runs headless, unless it was asked for.
#include <functional>
#include <memory>
#include <string>

namespace svc {

// --- The first interstitial service -------------------------------------------------------------

struct InterstitialConfig {
    std::string appId;        // CHARTBOOST.<platform>.APPID
    std::string appSignature; // CHARTBOOST.<platform>.APPSIGNATURE
    std::string appVersion;   // the app's version text
};

// Event names the service hands to the delegate.
namespace interstitialEvents {
inline constexpr const char* didCache = "didCacheInterstitial";           // one is ready to show
inline constexpr const char* didFailToLoad = "didFailToLoadInterstitial"; // final: nothing to show
inline constexpr const char* didDisplay = "didDisplayInterstitial";       // on screen now
inline constexpr const char* didClose = "didCloseInterstitial";           // final: closed by the player
inline constexpr const char* didDismiss = "didDismissInterstitial";       // final: gone without a choice
inline constexpr const char* didClick = "didClickInterstitial";           // final: tapped; its link opened
} // namespace interstitialEvents

struct InterstitialDelegate {
    // Every event, by name (above).
    std::function<void(const std::string& event)> onEvent;
    // Asked before loading and before showing; unset means yes. A "no" ends a show request with
    // "didFailToLoadInterstitial".
    std::function<bool()> shouldRequestInterstitial;
    std::function<bool()> shouldDisplayInterstitial;
};

class InterstitialService {
  public:
    virtual ~InterstitialService() = default;
    // Once, at start-up.
    virtual void start(const InterstitialConfig& config, InterstitialDelegate delegate) = 0;
    // "landscape" or "portrait"; the game is landscape only.
    virtual void setOrientation(const std::string& orientation) {}
    // Loads one ad ahead so the next show is instant. A failed cache reports nothing: only a
    // show request ends in "didFailToLoadInterstitial".
    virtual void cacheInterstitial() = 0;
    // Shows one ad full screen over everything; ends with one final event.
    virtual void showInterstitial() = 0;
};

// --- The second full-screen service --------------------------------------------------------------

struct FullscreenAdEvent {
    // "adNotReceived" (final: nothing to show), "adDisplayed", "adClicked" (final: tapped; its
    // link opened), "adClosed" (final: closed by the player).
    std::string type;
};

using FullscreenAdListener = std::function<void(const FullscreenAdEvent&)>;

class FullscreenAdService {
  public:
    virtual ~FullscreenAdService() = default;
    // Once, at start-up, with the platform's application id (may be empty).
    virtual void startSession(const std::string& appId) = 0;
    // One ad full screen over everything; the listener gets this request's events. mayDisplay
    // (optional) is asked before anything is fetched and again just before the ad would appear;
    // false ends the request with "adNotReceived".
    virtual void showFullscreen(FullscreenAdListener listener, std::function<bool()> mayDisplay = {}) = 0;
};

// --- The banner service --------------------------------------------------------------------------

struct BannerEvent {
    // "adReceived" (the banner is on screen), "adNotReceived" (nothing to show), "adClicked".
    std::string type;
};

using BannerListener = std::function<void(const BannerEvent&)>;

class BannerAdService {
  public:
    virtual ~BannerAdService() = default;
    // Once, at start-up: the provider ("admob") and the publisher id (or the Japanese banner id).
    virtual void init(const std::string& provider, const std::string& appId,
                      BannerListener listener = {}) = 0;
    // Shows the banner with its top-left corner at (x, y) in content points; it spans the screen
    // from x to the right edge and from y down to the bottom edge (y = bottom - 45 gives a
    // 45-point strip). Showing it again while it is up changes nothing.
    virtual void showBanner(const std::string& adUnitId, float x, float y) = 0;
    // Hides it, shown or still loading; a banner still loading never appears.
    virtual void hideBanner() = 0;
    // The provider's own interstitial, loaded ahead (the Japanese edition asks for it).
    virtual void loadInterstitial(const std::string& adUnitId, bool testMode) {}
};

// The three together, as start-up hands them to the game.
struct AdServices {
    std::shared_ptr<InterstitialService> interstitial; // "chartboost"
    std::shared_ptr<FullscreenAdService> fullscreen;   // "revmob"
    std::shared_ptr<BannerAdService> banner;           // "admob"
};

} // namespace svc
