#pragma once
// The game's entry: called once by the app after the engine, platform and backend are up.
#include <memory>
#include <string>

#include "game/config/global.hpp"
#include "services/Ads.hpp"

namespace eng {
class Engine;
}
namespace svc {
class Analytics;
class LocalNotifications;
class PurchaseService;
class RatingDialog;
} // namespace svc

namespace grubbly {
struct SessionState;

// What a start may take instead of the desktop's own parts; the app passes none of them, tests
// hand in fakes (a reminder list that lives across two starts, a scripted rating answer) and may
// start a game as a debug build would.
struct BootOptions {
    bool debugBuild = isDebug;
    std::shared_ptr<svc::LocalNotifications> reminders; // empty: makeDesktopReminders
    std::shared_ptr<svc::RatingDialog> ratingDialog;    // empty: the engine's alert
    std::shared_ptr<svc::Analytics> analytics;          // empty: QueuedAnalytics on ANALYTICS_URL
    svc::AdServices ads;                         // each one empty: house ads from the keys' HOUSE_URL entries
    std::shared_ptr<svc::PurchaseService> store; // empty: the desktop store (a sandbox by the keys' STORE)
};

struct ContentSize {
    float width = 480, height = 320;
};
// The logical screen for a device: its model name and pixel size (landscape or not).
ContentSize chooseContentSize(const std::string& model, int pixelWidth, int pixelHeight);

// Runs the start-up sequence and enters the first scene. The caller keeps the game alive for as
// long as the engine runs it, and lets it go only after the engine (whose scenes use it while
// they shut down).
std::unique_ptr<SessionState> boot(eng::Engine& engine, const BootOptions& options = {});

// The social session (fbUtil) and the microblog client on the desktop plug-ins, configured from
// the keys record, in the session's language. Part of boot(); called again (a test that points
// the keys at local fakes) it replaces both.
void startSocialServices(SessionState& s);

} // namespace grubbly
