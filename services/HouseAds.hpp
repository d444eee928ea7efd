#pragma once
// "House ads": our own desktop advertising, where no ad network's library exists. A service reads
// an ad list from a web address (keys.json: CHARTBOOST.HOUSE_URL, REVMOB.HOUSE_URL,
// ADMOB.HOUSE_URL), a JSON object
//
//     {"ads": [{"image": "<http(s) address of a PNG or JPEG>", "link": "<http(s) address>"}, ...]}
//
// takes its entries in turn, downloads the picture into the caches folder ("houseads/") and shows
// it on the engine's ad layer, above every scene, overlay and toast:
// - an interstitial covers the screen and takes every touch; its close button appears after a
//   short delay; a tap on the picture opens the link; the back key closes it;
// - the banner is a strip from a given point to the screen's right and bottom edges; a tap on it
//   opens the link.
// With no address, a list that is empty, unreachable or not JSON, a picture that is missing, not
// a PNG or JPEG, or too large, a request reports "nothing to show": never a blocked frame, never a
// crash. A request with nothing ready within a few seconds gives up the same way, so an ad never
// turns up late on another screen. Only http(s) links are opened. Headless runs show nothing
// unless asked (showWhenHeadless). Addresses are never logged.
//
// A picture is downloaded once per image address and kept; serve a changed picture under a new
// address.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
class Group;
} // namespace eng

namespace svc {

struct HouseAd {
    std::string image; // http(s) address of the picture
    std::string link;  // http(s) address opened by a tap; empty = the tap opens nothing
};

// The list's entries; nullopt when the text is not such an object. Entries without a usable
// image address are skipped; a link that is not http(s) is dropped.
std::optional<std::vector<HouseAd>> parseHouseAdList(const std::string& text);
// An http or https address without spaces or control characters.
bool isWebAddress(const std::string& url);

struct HouseAdOptions {
    std::string listUrl;           // empty: nothing to show, nothing asked of the network
    std::string name = "house";    // names the cached files and the log lines
    bool showWhenHeadless = false; // tests that want ads on a headless engine say so
    double readyWithinMs = 5000;   // a show with nothing ready by then reports nothing to show
    double closeDelayMs = 1500;    // the interstitial's close button appears after this
    std::size_t maxListBytes = 256u << 10;
    std::size_t maxPictureBytes = 4u << 20;
    std::string cachesDir; // empty: the platform's caches folder
};

// One source of house ads: its list, its turn, its pictures and what it has on screen.
class HouseAds : public std::enable_shared_from_this<HouseAds> {
  public:
    enum class Outcome {
        NothingToShow, // final
        Shown,         // on screen now
        Closed,        // final: interstitial closed by the player
        Clicked,       // interstitial: final; banner: it stays up
    };
    using OutcomeListener = std::function<void(Outcome)>;

    // May outlive the engine: it then does nothing. Outcomes are delivered through the engine's
    // next frame, never from inside the call that asked.
    static std::shared_ptr<HouseAds> create(eng::Engine& engine, HouseAdOptions options);
    ~HouseAds();

    // Has an address and may show on this run.
    bool enabled() const;

    // Interstitial: Shown then Closed or Clicked, or NothingToShow alone. While one is loading or
    // up, a second request gets NothingToShow. mayDisplay (optional) is asked before anything is
    // fetched and again just before the ad appears; false ends the request with NothingToShow.
    void showInterstitial(OutcomeListener listener, std::function<bool()> mayDisplay = {});
    // Loads the next interstitial ahead; ready (optional) runs once it is in hand, failures are quiet.
    void cacheInterstitial(std::function<void()> ready = {});

    // Banner at (x, y) to the screen's right and bottom edges: Shown or NothingToShow, then Clicked
    // on every tap. A banner already up or loading stays as it is.
    void showBanner(float x, float y, OutcomeListener listener);
    void hideBanner();

    // What is on the ad layer now (tests look at it); null when nothing is.
    std::shared_ptr<eng::Group> interstitialView() const;
    std::shared_ptr<eng::Group> bannerView() const;

    struct Impl;

  private:
    explicit HouseAds(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace svc
