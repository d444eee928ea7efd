/*
 * Shows ads from a JSON list on the web, as a full-screen interstitial or a banner on the engine's
 * ad layer. A show request starts a fetch: the list is read, the next entry picked, and its
 * picture taken from the caches folder or downloaded and checked; the fetch's callback then builds
 * the view or reports that there is nothing to show. The two placements have separate fetches,
 * deadlines and views but share the turn counter that walks the list. Outcomes are posted through
 * the engine instead of being called from within the code that changes state. Transfers, timers
 * and listeners hold only a weak reference to the owner and do nothing once it is gone.
 */
#include "services/HouseAds.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/assets/ImageProbe.hpp"
#include "engine/core/Hash.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/HttpClient.hpp"
#include "services/net/ServiceTransfers.hpp"

namespace svc {

namespace fs = std::filesystem;
using nlohmann::json;

bool isWebAddress(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size()) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // Spaces and control characters are refused anywhere. The unsigned type matters: with a signed
    // char, bytes above 127 would be negative and count as below a space.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
}

// nullopt means the text is not an ad list at all; an empty vector means a list without a usable
// entry. An entry with a bad image is skipped, one with a bad link is kept with the link left
// empty.
std::optional<std::vector<HouseAd>> parseHouseAdList(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto ads = j.find("ads");
    if (ads == j.end() || !ads->is_array()) return std::nullopt;
    std::vector<HouseAd> out;
    for (const auto& e : *ads) {
        if (!e.is_object()) continue;
        const auto image = e.find("image"), link = e.find("link");
        if (image == e.end() || !image->is_string() || !isWebAddress(image->get<std::string>())) continue;
        HouseAd ad{image->get<std::string>(), {}};
        if (link != e.end() && link->is_string() && isWebAddress(link->get<std::string>()))
            ad.link = link->get<std::string>();
        out.push_back(std::move(ad));
    }
    return out;
}

namespace {

// A picture on disk, checked, with what a tap on it opens.
struct ReadyAd {
    std::string file;
    int width = 0, height = 0; // pixels
    std::string link;
};

// Sixteen hex digits, highest first: the shift goes from 60 down to 0, so a hash of 0x1f gives
// "000000000000001f". The result holds no character of the address, which could otherwise be unfit
// for a file name.
std::string hashName(const std::string& s) {
    const std::uint64_t h = eng::hashBytes(s);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i)
        out += hex[(h >> (60 - 4 * i)) & 15];
    return out;
}

// For files already in the caches folder: unreadable pictures and those too large on either side
// give nullopt, the same limits onPicture() sets for a new download.
std::optional<ReadyAd> checkedPicture(const std::string& file, const std::string& link) {
    const auto info = eng::probeImageFile(file);
    if (!info || info->width > eng::kMaxOutsideImageSide || info->height > eng::kMaxOutsideImageSide)
        return std::nullopt;
    return ReadyAd{file, info->width, info->height, link};
}

// The visible screen, letterbox included, in content points.
eng::Rect2 visibleArea(eng::Engine& e) {
    return {e.screenOriginX(), e.screenOriginY(), e.actualContentWidth(), e.actualContentHeight()};
}

// A picture of pw x ph pixels fitted into a box, keeping its proportions.
eng::Vec2 fitted(int pw, int ph, float boxW, float boxH) {
    // The smaller ratio wins, so both sides fit: 400x200 in a 300x300 box gives min(0.75, 1.5) and
    // so 300x150. Small pictures are enlarged the same way.
    const float s = std::min(boxW / static_cast<float>(pw), boxH / static_cast<float>(ph));
    return {pw * s, ph * s};
}

// Claims the touch, so that one on the veil, the close disc or the banner strip is not left for
// the game beneath.
bool swallow(eng::TouchEvent&) {
    return true;
}

} // namespace

struct HouseAds::Impl {
    eng::Engine& engine;
    // Expires with the engine. The reference above says nothing about that, so code that can run
    // after the engine has gone must ask engineThere() first.
    std::weak_ptr<const void> engineAlive;
    HouseAdOptions options;
    // Set by create(). Weak, because a shared pointer here would make the object keep itself
    // alive; callbacks copy it and lock it before they touch this Impl.
    std::weak_ptr<HouseAds> self;
    // On the engine's shared client, which the engine pumps (and a headless frame waits for).
    ServiceTransfers http;
    // Shared by interstitial and banner, and advanced only when a list with ads has been read.
    std::size_t turn = 0; // the list entry shown next
    bool warnedAddress = false;

    // One fetch of "the next ad": the list, then its picture.
    struct Fetch {
        // The running transfer's id; 0 when there is none to cancel.
        int transfer = 0;
        std::function<void(std::optional<ReadyAd>)> done;
    };
    // These are the lasting owners of a fetch; its transfer callbacks hold it weakly, so resetting
    // the pointer is enough to have a late answer ignored.
    std::shared_ptr<Fetch> interstitialFetch, bannerFetch;

    // The interstitial: a request waiting for its ad, one in hand, one on screen.
    OutcomeListener pending;
    // Asked when the show is requested and again when the ad is ready, as the answer may change
    // during the fetch.
    std::function<bool()> pendingMayDisplay;
    eng::TimerHandle pendingDeadline;
    std::optional<ReadyAd> cached;
    // Tells the end of a fetch that cacheInterstitial() wants the ad kept if no show is waiting
    // for it.
    bool cacheRequested = false;
    std::function<void()> cacheReady;
    std::shared_ptr<eng::Group> interstitial;
    OutcomeListener showing;
    eng::TimerHandle closeTimer;
    int keyListener = 0;

    // The banner.
    bool bannerWanted = false;
    float bannerX = 0, bannerY = 0;
    // Kept after Outcome::Shown, since later taps on the banner report through it too.
    OutcomeListener bannerListener;
    eng::TimerHandle bannerDeadline;
    std::shared_ptr<eng::Group> banner;

    Impl(eng::Engine& e, HouseAdOptions o)
        : engine(e), engineAlive(e.lifetime()), options(std::move(o)), http(e.sharedHttp()) {}

    bool engineThere() const { return !engineAlive.expired(); }

    // The listener is copied into the posted call, so it stays valid when the caller clears its
    // field, and it may ask for another ad without re-entering a half-finished change of state.
    // Once the engine is gone the outcome is dropped.
    void emit(const OutcomeListener& l, Outcome o) {
        if (!l || !engineThere()) return;
        engine.post([l, o] { l(o); });
    }

    std::string log(const std::string& what) const { return "house ads (" + options.name + "): " + what; }

    // --- Fetching ------------------------------------------------------------------------------

    std::string cacheFolder() const {
        const fs::path base =
            options.cachesDir.empty() ? fs::path(engine.platform().cachesDir()) : fs::path(options.cachesDir);
        return (base / "houseads").string();
    }

    // Takes the field itself by reference and clears it. The fetch's done is not called, so a
    // caller that owes its listener an outcome must report it, as giveUp() does.
    void cancel(std::shared_ptr<Fetch>& f) {
        if (!f) return;
        if (f->transfer) http.cancel(f->transfer);
        f.reset();
    }

    // The next entry of the list, its picture on disk and checked; nullopt on any failure.
    std::shared_ptr<Fetch> fetchNext(std::function<void(std::optional<ReadyAd>)> done) {
        auto f = std::make_shared<Fetch>();
        f->done = std::move(done);
        eng::HttpRequest req;
        req.url = options.listUrl;
        req.plainHttpAnywhere = true; // a public list of public pictures: nothing of ours on board
        req.timeoutMs = 8000;
        req.connectTimeoutMs = 4000;
        req.maxResponseBytes = options.maxListBytes;
        std::weak_ptr<Fetch> weak = f;
        auto owner = self;
        f->transfer = http.request(req, [this, owner, weak](const eng::HttpResponse& r) {
            // The owner is locked first and held until the callback returns, because onList() may
            // run a listener that lets go of the last other reference.
            auto keep = owner.lock();
            auto fetch = weak.lock();
            if (!keep || !fetch) return;
            // This transfer is over; a later cancel() must not use its id.
            fetch->transfer = 0;
            onList(fetch, r);
        });
        return f;
    }

    void fail(const std::shared_ptr<Fetch>& f, const std::string& why) {
        eng::logInfo(log(why));
        if (auto d = std::move(f->done)) d(std::nullopt);
    }

    void onList(const std::shared_ptr<Fetch>& f, const eng::HttpResponse& r) {
        if (r.isError || r.status < 200 || r.status > 299)
            return fail(f, "the ad list could not be read (status " + std::to_string(r.status) + ")");
        const auto list = parseHouseAdList(r.body);
        if (!list) return fail(f, "the ad list is not a JSON object with an \"ads\" array");
        if (list->empty()) return fail(f, "the ad list has no ads");
        // The list is read anew for each fetch and may change length, so the counter is reduced
        // only here: with three ads, turn 4 picks entry 1 and becomes 5. The size is not zero
        // after the check above.
        const HouseAd ad = (*list)[turn++ % list->size()];
        std::error_code ec;
        fs::create_directories(cacheFolder(), ec);
        // The same service and image address give the same name, which is how a later fetch finds
        // the picture without a download. The options' name keeps services that share the folder
        // apart.
        const std::string base =
            (fs::path(cacheFolder()) / (options.name + "-" + hashName(ad.image))).string();
        // The address does not tell the format, so both extensions onPicture() can give are tried.
        // A good copy is used without asking the network; while it lasts, a new picture at the
        // same address is not seen.
        for (const char* ext : {".png", ".jpg"}) {
            const std::string have = base + ext;
            if (!fs::is_regular_file(have, ec)) continue;
            if (auto ready = checkedPicture(have, ad.link)) {
                if (auto d = std::move(f->done)) d(ready);
                return;
            }
            fs::remove(have, ec); // a damaged copy: fetch it again
        }
        eng::HttpRequest req;
        req.url = ad.image;
        req.plainHttpAnywhere = true;
        req.timeoutMs = 15000;
        req.connectTimeoutMs = 4000;
        req.maxResponseBytes = options.maxPictureBytes;
        // Neither extension of the lookup above matches this name, so a partial download is not
        // mistaken for a finished picture.
        const std::string part = base + ".download";
        std::weak_ptr<Fetch> weak = f;
        auto owner = self;
        f->transfer = http.download(
            req, part, [this, owner, weak, base, part, link = ad.link](const eng::HttpResponse& p) {
                auto keep = owner.lock();
                auto fetch = weak.lock();
                if (!keep || !fetch) return;
                fetch->transfer = 0;
                onPicture(fetch, p, base, part, link);
            });
    }

    void onPicture(const std::shared_ptr<Fetch>& f, const eng::HttpResponse& r, const std::string& base,
                   const std::string& part, const std::string& link) {
        std::error_code ec;
        if (r.isError)
            return fail(f, "the picture could not be downloaded (status " + std::to_string(r.status) + ")");
        // The header is checked before the file gets its final name, and a refused file is deleted
        // instead of being left in the folder.
        const auto info = eng::probeImageFile(part);
        if (!info) {
            fs::remove(part, ec);
            return fail(f, "refused a picture that is not a PNG or JPEG");
        }
        if (info->width > eng::kMaxOutsideImageSide || info->height > eng::kMaxOutsideImageSide) {
            fs::remove(part, ec);
            return fail(f, "refused a picture of " + std::to_string(info->width) + "x" +
                               std::to_string(info->height) + " pixels");
        }
        // The extension follows the content, never the address: nothing downloaded is read as SVG.
        const std::string file = base + (info->format == eng::ImageFormat::Png ? ".png" : ".jpg");
        // Only a picture that passed the checks takes the name onList() looks for.
        fs::rename(part, file, ec);
        if (ec) {
            fs::remove(part, ec);
            return fail(f, "cannot keep the picture in the caches folder");
        }
        if (auto d = std::move(f->done)) d(ReadyAd{file, info->width, info->height, link});
    }

    // --- Interstitial --------------------------------------------------------------------------

    void showInterstitial(OutcomeListener l, std::function<bool()> mayDisplay) {
        // One interstitial at a time: a request made while another waits or is on screen is
        // answered with NothingToShow and leaves the first one undisturbed.
        if (pending || interstitial || !enabled() || (mayDisplay && !mayDisplay()))
            return emit(l, Outcome::NothingToShow);
        // From here pending is both the listener and the mark of a waiting request; ready(),
        // giveUp() and the fetch's callback test it.
        pending = std::move(l);
        pendingMayDisplay = std::move(mayDisplay);
        auto owner = self;
        // One deadline covers the whole wait, list and picture together, whatever the transfers'
        // own timeouts are.
        pendingDeadline =
            engine.timers().performWithDelay(options.readyWithinMs, [this, owner](const eng::TimerEvent&) {
                if (auto keep = owner.lock()) giveUp();
            });
        if (cached) {
            // Still the file it was? The caches folder may have been emptied meanwhile.
            auto ad = checkedPicture(cached->file, cached->link);
            // Taken out of the cache whether or not it is still good; a bad one falls through to a
            // new fetch.
            cached.reset();
            if (ad) {
                // Posted, so this call returns before the view is built. If the request has ended
                // by then, ready() finds nothing pending and does nothing.
                engine.post([owner, ad = *ad] {
                    if (auto keep = owner.lock()) keep->impl_->ready(ad);
                });
                return;
            }
        }
        // A fetch already begun for the cache serves this request; a second one is not started.
        if (!interstitialFetch) startInterstitialFetch();
    }

    void startInterstitialFetch() {
        interstitialFetch = fetchNext([this](std::optional<ReadyAd> ad) {
            // Cleared first, so that code called from here on can start a fetch of its own. The
            // plain this is enough, as the transfer callbacks have locked the owner before done
            // runs.
            interstitialFetch.reset();
            if (pending) {
                cacheRequested = false; // a show took what the cache was fetching
                cacheReady = nullptr;
                if (ad)
                    ready(*ad);
                else
                    endPending(Outcome::NothingToShow);
            } else if (ad && cacheRequested) {
                cached = ad;
                cacheRequested = false;
                if (auto r = std::move(cacheReady)) r();
            }
        });
    }

    // Returns without calling readyFn when ads are off, an ad is already cached or a fetch is
    // running. Otherwise readyFn is called only if the ad ends up in the cache, not if a waiting
    // show takes it.
    void cacheInterstitial(std::function<void()> readyFn) {
        if (!enabled() || cached || interstitialFetch) return;
        cacheRequested = true;
        cacheReady = std::move(readyFn);
        startInterstitialFetch();
    }

    void endPending(Outcome o) {
        if (pendingDeadline) pendingDeadline->cancel();
        pendingDeadline.reset();
        auto l = std::move(pending);
        // A moved-from std::function has an unspecified state, and pending is tested as a flag, so
        // it is emptied explicitly.
        pending = nullptr;
        pendingMayDisplay = nullptr;
        emit(l, o);
    }

    void giveUp() {
        if (!pending) return;
        eng::logInfo(log("nothing ready in time"));
        cancel(interstitialFetch);
        endPending(Outcome::NothingToShow);
    }

    // The request moves from pending to showing, and the deadline is cancelled before the view is
    // built so that giveUp() cannot end a request already served.
    void ready(const ReadyAd& ad) {
        if (!pending) return;
        if (pendingMayDisplay && !pendingMayDisplay()) return endPending(Outcome::NothingToShow);
        if (pendingDeadline) pendingDeadline->cancel();
        pendingDeadline.reset();
        showing = std::move(pending);
        pending = nullptr;
        pendingMayDisplay = nullptr;
        buildInterstitial(ad);
        emit(showing, Outcome::Shown);
    }

    // The veil covers the visible screen and claims touches and taps, so the ad is left only by
    // the close button, the back key or a tap on a picture that has a link.
    void buildInterstitial(const ReadyAd& ad) {
        const eng::Rect2 screen = visibleArea(engine);
        const float cx = screen.x + screen.w / 2, cy = screen.y + screen.h / 2;
        interstitial = eng::newGroup(&engine.adLayer());
        interstitial->name = "houseInterstitial";
        auto veil = eng::newRect(interstitial.get(), cx, cy, screen.w, screen.h);
        veil->fill = eng::Color::rgb(0, 0, 0, 200);
        veil->isHitTestable = true;
        veil->addTouchListener(swallow);
        veil->addTapListener([](eng::TapEvent&) { return true; });

        // Leaves at least 12 points on each side: on a 320x480 screen the box is 296x456, and a
        // 600x900 picture becomes 296x444.
        const eng::Vec2 size = fitted(ad.width, ad.height, screen.w - 24, screen.h - 24);
        auto picture = eng::newImage(interstitial.get(), ad.file, size.x, size.y);
        picture->name = "houseInterstitialPicture";
        picture->x = cx;
        picture->y = cy;
        auto owner = self;
        const std::string link = ad.link;
        picture->addTapListener([this, owner, link](eng::TapEvent&) {
            auto keep = owner.lock();
            // Without a link the tap is claimed and the ad stays open.
            if (!keep || link.empty()) return true;
            engine.platform().openURL(link);
            closeInterstitial(Outcome::Clicked);
            return true;
        });

        // The close button, at the picture's top-right corner, kept on screen.
        auto close = eng::newGroup(interstitial.get());
        close->name = "houseInterstitialClose";
        // With that 296x444 picture centred on 320x480, x would be 160 + 148 - 4 = 304 and is held
        // at 302; y is 240 - 222 + 4 = 22, already below the limit of 18. The 18 points leave room
        // for the disc's radius of 14.
        close->x = std::min(cx + size.x / 2 - 4, screen.x + screen.w - 18);
        close->y = std::max(cy - size.y / 2 + 4, screen.y + 18);
        // Hidden until closeDelayMs has passed; the back key closes the ad from the start.
        close->isVisible = false;
        auto disc = eng::newCircle(close.get(), 0, 0, 14);
        disc->fill = eng::Color::rgb(30, 30, 30, 235);
        disc->stroke = eng::Color::rgb(255, 255, 255);
        disc->strokeWidth = 2;
        // The two passes draw the two diagonals: (-5,-5) to (5,5), then (-5,5) to (5,-5).
        for (float s : {1.0f, -1.0f}) {
            auto cross = eng::newLine(close.get(), {{-5, -5 * s}, {5, 5 * s}});
            cross->color = eng::Color::rgb(255, 255, 255);
            cross->strokeWidth = 2.5f;
        }
        disc->addTouchListener(swallow);
        disc->addTapListener([this, owner](eng::TapEvent&) {
            if (auto keep = owner.lock()) closeInterstitial(Outcome::Closed);
            return true;
        });
        std::weak_ptr<eng::Group> weakClose = close;
        closeTimer =
            engine.timers().performWithDelay(options.closeDelayMs, [weakClose](const eng::TimerEvent&) {
                if (auto c = weakClose.lock()) c->isVisible = true;
            });
        keyListener = engine.addKeyListener([this, owner](eng::KeyEvent& k) {
            auto keep = owner.lock();
            if (!keep || !interstitial || k.keyName != "back") return false;
            if (k.phase == eng::KeyPhase::Down) closeInterstitial(Outcome::Closed);
            return true;
        });
    }

    // Shared by closeInterstitial() and the destructor, so it reports nothing. The handles are
    // cleared even when the engine is gone and there is no view left to remove.
    void removeInterstitialView() {
        if (closeTimer) closeTimer->cancel();
        closeTimer.reset();
        if (engineThere()) {
            if (keyListener) engine.removeListener(keyListener);
            if (interstitial) interstitial->removeSelf();
        }
        keyListener = 0;
        interstitial.reset();
    }

    void closeInterstitial(Outcome o) {
        // The view's presence guards the report: a second close finds none, so an ad ends with one
        // outcome, Closed or Clicked.
        if (!interstitial) return;
        removeInterstitialView();
        auto l = std::move(showing);
        showing = nullptr;
        emit(l, o);
    }

    // --- Banner --------------------------------------------------------------------------------

    void showBanner(float x, float y, OutcomeListener l) {
        // Unlike a second interstitial, a repeated request is ignored without an outcome: the
        // first one's listener and position stay in force.
        if (banner || bannerWanted) return;
        if (!enabled()) return emit(l, Outcome::NothingToShow);
        // True only while the banner is being fetched; the answer, the deadline or hideBanner()
        // clears it, and whichever comes first decides.
        bannerWanted = true;
        bannerX = x;
        bannerY = y;
        bannerListener = std::move(l);
        auto owner = self;
        bannerDeadline =
            engine.timers().performWithDelay(options.readyWithinMs, [this, owner](const eng::TimerEvent&) {
                auto keep = owner.lock();
                if (!keep || !bannerWanted) return;
                eng::logInfo(log("no banner ready in time"));
                cancel(bannerFetch);
                bannerWanted = false;
                emit(bannerListener, Outcome::NothingToShow);
            });
        bannerFetch = fetchNext([this](std::optional<ReadyAd> ad) {
            bannerFetch.reset();
            if (!bannerWanted) return;
            bannerWanted = false;
            if (bannerDeadline) bannerDeadline->cancel();
            if (!ad) return emit(bannerListener, Outcome::NothingToShow);
            buildBanner(*ad);
            emit(bannerListener, Outcome::Shown);
        });
    }

    void buildBanner(const ReadyAd& ad) {
        const eng::Rect2 screen = visibleArea(engine);
        // The banner fills the area from the given point to the bottom-right corner of the visible
        // screen: at (0, 430) on 320x480 that is 320x50. The minimum of 1 keeps the size positive
        // when the point lies off screen.
        const float w = std::max(1.0f, screen.x + screen.w - bannerX),
                    h = std::max(1.0f, screen.y + screen.h - bannerY);
        banner = eng::newGroup();
        engine.adLayer().insert(0, banner); // under any interstitial
        banner->name = "houseBanner";
        auto strip = eng::newRect(banner.get(), bannerX + w / 2, bannerY + h / 2, w, h);
        strip->fill = eng::Color::rgb(24, 24, 24);
        strip->isHitTestable = true;
        strip->addTouchListener(swallow);
        const eng::Vec2 size = fitted(ad.width, ad.height, w, h);
        auto picture = eng::newImage(banner.get(), ad.file, size.x, size.y);
        picture->name = "houseBannerPicture";
        picture->x = bannerX + w / 2;
        picture->y = bannerY + h / 2;
        auto owner = self;
        const std::string link = ad.link;
        // On the strip, not the picture, so the bars beside a narrower picture answer too. The
        // banner stays up after a tap and can report Clicked again.
        strip->addTapListener([this, owner, link](eng::TapEvent&) {
            auto keep = owner.lock();
            if (!keep || link.empty()) return true;
            engine.platform().openURL(link);
            emit(bannerListener, Outcome::Clicked);
            return true;
        });
    }

    // Works at each stage, loading or shown, and reports no outcome.
    void hideBanner() {
        bannerWanted = false;
        cancel(bannerFetch);
        if (bannerDeadline) bannerDeadline->cancel();
        bannerDeadline.reset();
        if (banner && engineThere()) banner->removeSelf();
        banner.reset();
    }

    // An empty address is a quiet "off", while a malformed one is warned about once. engineThere()
    // must come before the engine's options are read.
    bool enabled() {
        if (options.listUrl.empty()) return false;
        if (!isWebAddress(options.listUrl)) {
            if (!warnedAddress) eng::logWarn(log("the ad list address is not an http(s) address"));
            warnedAddress = true;
            return false;
        }
        return engineThere() && (!engine.options().headless || options.showWhenHeadless);
    }
};

std::shared_ptr<HouseAds> HouseAds::create(eng::Engine& engine, HouseAdOptions options) {
    auto ads = std::shared_ptr<HouseAds>(new HouseAds(std::make_unique<Impl>(engine, std::move(options))));
    Impl& impl = *ads->impl_;
    // Needed before the first request: with self empty, the callbacks could not lock their owner
    // and would ignore each answer.
    impl.self = ads;
    return ads;
}

HouseAds::HouseAds(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The weak references have expired by now, so callbacks still to come do nothing. What remains is
// to stop transfers and timers and take the views off the ad layer; listeners get no outcome.
HouseAds::~HouseAds() {
    Impl& i = *impl_;
    i.cancel(i.interstitialFetch);
    i.cancel(i.bannerFetch);
    for (auto* t : {&i.pendingDeadline, &i.bannerDeadline})
        if (*t) (*t)->cancel();
    i.removeInterstitialView();
    if (i.banner && i.engineThere()) i.banner->removeSelf();
}

bool HouseAds::enabled() const {
    return impl_->enabled();
}

void HouseAds::showInterstitial(OutcomeListener listener, std::function<bool()> mayDisplay) {
    impl_->showInterstitial(std::move(listener), std::move(mayDisplay));
}

void HouseAds::cacheInterstitial(std::function<void()> ready) {
    impl_->cacheInterstitial(std::move(ready));
}

void HouseAds::showBanner(float x, float y, OutcomeListener listener) {
    impl_->showBanner(x, y, std::move(listener));
}

void HouseAds::hideBanner() {
    impl_->hideBanner();
}

// Null when no interstitial is on screen, also while one is still being fetched.
std::shared_ptr<eng::Group> HouseAds::interstitialView() const {
    return impl_->interstitial;
}

std::shared_ptr<eng::Group> HouseAds::bannerView() const {
    return impl_->banner;
}

} // namespace svc
