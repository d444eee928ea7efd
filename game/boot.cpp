#include "game/boot.hpp"
#include "game/SceneNames.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/core/Log.hpp"
#include "game/SessionState.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/config/global.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/motion.hpp"
#include "game/helpers/ratingHelper.hpp"
#include "game/i18n/translate.hpp"
#include "game/overlays/confirmLogoutOverlay.hpp"
#include "game/overlays/confirmResetOverlay.hpp"
#include "game/overlays/twitterFollowOverlay.hpp"
#include "game/scenes/dailyRewards.hpp"
#include "game/scenes/endOfDay.hpp"
#include "game/scenes/enhance.hpp"
#include "game/scenes/game.hpp"
#include "game/scenes/gameOptions.hpp"
#include "game/scenes/gamePause.hpp"
#include "game/scenes/inAppPurchase.hpp"
#include "game/scenes/mainMenu.hpp"
#include "game/scenes/singleTutorial.hpp"
#include "game/scenes/tutorials.hpp"
#include "services/DesktopPurchases.hpp"
#include "services/HouseAdServices.hpp"
#include "services/QueuedAnalytics.hpp"
#include "services/SystemdReminders.hpp"
#include "services/microblog/MicroblogClient.hpp"
#include "services/social/GraphSocialNetwork.hpp"

namespace grubbly {

ContentSize chooseContentSize(const std::string& model, int pw, int ph) {
    const int longer = std::max(pw, ph), shorter = std::max(1, std::min(pw, ph));
    const bool apple = model.rfind("iP", 0) == 0;
    if (apple) return {longer > 960 ? 568.0f : 480.0f, 320};
    if (static_cast<double>(longer) / shorter > 1.72) return {568, 320};
    return {512, 320};
}

void startSocialServices(SessionState& s) {
    eng::Engine& engine = *s.engine;
    const Translator& t = s.i18n;
    svc::PanelStyle style;
    style.font = hoboFont;
    style.codeFont = hoboFont;

    svc::GraphConfig graph;
    graph.graphUrl = s.keys.FACEBOOK.GRAPH_URL;
    graph.clientToken = s.keys.FACEBOOK.CLIENT_TOKEN;
    graph.tokenFile =
        (std::filesystem::path(engine.platform().documentsDir()) / svc::kGraphTokenFileName).string();
    graph.texts = {t("fbpaneltitle"),   t("fbpanelvisit"), t("fbpanelentercode"),
                   t("fbpanelwaiting"), t("openpage"),     t("cancel")};
    graph.style = style;
    facebookUtil::Options fb;
    fb.appId = s.keys.FACEBOOK.APPID;
    fb.cachesDir = engine.platform().cachesDir();
    fb.signOutOnFailure = !s.settings.device.android;
    s.fbUtil = std::make_shared<facebookUtil>(
        engine, *s.dbManager, std::make_shared<svc::GraphSocialNetwork>(engine, std::move(graph)), s.i18n,
        fb);

    svc::MicroblogConfig microblog;
    microblog.apiUrl = s.keys.TWITTER.API_URL;
    microblog.consumerKey = s.keys.TWITTER.CONSUMER_KEY;
    microblog.consumerSecret = s.keys.TWITTER.CONSUMER_SECRET;
    microblog.texts = {t("twpaneltitle"), t("twpanelhint"), t("ok"), t("cancel")};
    microblog.style = style;
    s.services.microblog = std::make_shared<svc::MicroblogClient>(engine, std::move(microblog));
}

namespace {

// The analytics sink on the engine's client: batches to ANALYTICS_URL, queued in the caches
// folder meanwhile, sent at once when the app goes to the background.
std::shared_ptr<svc::Analytics> makeAnalytics(eng::Engine& engine, const SessionState& s) {
    eng::Engine* e = &engine;
    auto queued = std::make_shared<svc::QueuedAnalytics>(
        engine.http(),
        svc::AnalyticsConfig{s.keys.ANALYTICS_URL, s.keys.platform,
                             std::filesystem::path(engine.platform().cachesDir()) / "analytics-queue.json",
                             !s.debugBuild},
        [e] { return static_cast<std::int64_t>(e->clock().epochSeconds()); });
    queued->attach(engine);
    std::weak_ptr<svc::QueuedAnalytics> weak = queued;
    engine.addSystemListener([weak](const eng::SystemEvent& ev) {
        if (auto a = weak.lock(); a && ev.type == eng::SystemEventType::Suspend) a->flushSoon();
    });
    return queued;
}

} // namespace

std::unique_ptr<SessionState> boot(eng::Engine& engine, const BootOptions& options) {
    auto state = std::make_unique<SessionState>();
    SessionState& s = *state;
    s.engine = &engine;
    const auto& device = engine.platform().device();

    // Screen: the logical content area from the device, scaled to its pixels.
    const int pw = std::max(device.pixelWidth, device.pixelHeight);
    const int ph = std::min(device.pixelWidth, device.pixelHeight);
    const ContentSize content = chooseContentSize(device.model, pw > 0 ? pw : 480, ph > 0 ? ph : 320);
    engine.configureScreen(content.width, content.height, pw > 0 ? pw : 480, ph > 0 ? ph : 320);

    // 2. Random seed: --seed, else the time in whole seconds.
    const auto seconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    engine.random().seed(engine.options().seed.value_or(seconds));

    // 3-4. Configuration, analytics, the button sound; keys and settings records.
    s.keys = loadKeys(device.platformName, engine.options().dataDir);
    s.settings = makeSettings(device.model, pw, ph);
    s.debugBuild = options.debugBuild;
    s.processes = std::make_unique<eng::ChildProcesses>();
    s.processes->attach(engine);
    s.services.analytics = options.analytics ? options.analytics : makeAnalytics(engine, s);
    // The desktop's own ad services and store where none was given: house ads from the keys'
    // addresses (empty ones ask nothing of the network) and the store the keys' STORE names.
    {
        const svc::AdServices house = svc::makeHouseAdServices(
            engine, {s.keys.CHARTBOOST_HOUSE_URL, s.keys.REVMOB_HOUSE_URL, s.keys.ADMOB_HOUSE_URL});
        auto& ads = s.services.ads;
        ads.interstitial = options.ads.interstitial ? options.ads.interstitial : house.interstitial;
        ads.fullscreen = options.ads.fullscreen ? options.ads.fullscreen : house.fullscreen;
        ads.banner = options.ads.banner ? options.ads.banner : house.banner;
        s.services.store = options.store
                               ? options.store
                               : std::make_shared<svc::DesktopPurchaseService>(
                                     engine, svc::DesktopPurchaseOptions{s.keys.STORE == "sandbox", {}});
    }
    s.services.analytics->init(s.keys.flurry());
    s.buttonSound = engine.audio().loadSound(button_sound);

    // 5. The one save, and this run counted.
    eng::Engine* e = &engine;
    s.dbManager = std::make_unique<dbManager>(
        engine.platform().documentsDir(), s.keys.initialMoney,
        [e] { return static_cast<std::time_t>(e->clock().epochSeconds()); },
        [e](const std::string& text) { commonFunctions::showToast(*e, text, true); });
    // A browser keeps the save in memory and writes it through after each change.
    s.dbManager->setCommitHook([e] { e->platform().documentsChanged(); });
    s.dbManager->incrementAppRunCount();

    // 7. Game network. (The social session, step 6, and the reminder, step 8, follow the
    // language: the sign-in panel speaks it and the reminder's text is in it.)
    SessionState* sp = &s;

    // 9. Language, before anything shows translated text; the catalogue's texts are in it.
    s.i18n = Translator(convertLanguage(*s.dbManager,
                                        DeviceLanguage{device.platformName, device.locale, device.uiLanguage},
                                        s.settings.japan_version));
    s.catalog = std::make_unique<Catalog>(ItemTypes::standard(), s.i18n);
    eng::AssetResolver::shared().setLanguage(s.i18n.language()); // pictures with words have Japanese variants
    // Trouble with the save reaches the player as a toast, in their language (notices from the
    // start above wait until now).
    s.dbManager->setSaveProblemHook(
        [e, sp](const std::string& key) { commonFunctions::showToast(*e, sp->i18n(key), true); });

    // 6. The social session on the desktop's plug-ins: the network's Graph interface and the
    // microblog client, both at the addresses of the keys file.
    startSocialServices(s);

    // 8. The daily reminder (every start cancels and arms one: exactly one is armed) and the
    // push registration when the platform hands over a token.
    auto now = [e] { return static_cast<std::int64_t>(e->clock().epochSeconds()); };
    s.services.reminders = options.reminders
                               ? options.reminders
                               : svc::makeDesktopReminders(engine.options().headless, *s.processes);
    s.services.pushRegistration = std::make_shared<svc::HttpPushRegistration>(
        engine.http(), svc::PushConfig{s.keys.PUSH_URL, s.keys.pushwoosh(), device.deviceId}, now);
    s.notification = std::make_unique<Notification>(s.services.reminders, s.services.pushEvents,
                                                    s.services.pushRegistration, now, s.i18n("serveburger"));
    s.notification->registerNotification();

    // 10-12. Rating prompt, interstitials, the Kindle flavour without ads.
    s.services.ratingDialog =
        options.ratingDialog ? options.ratingDialog : std::make_shared<svc::EngineRatingDialog>(engine);
    ratingHelper::rateThis({s.keys.uniqueAppId(), s.keys.uniqueAppId()}, *s.dbManager,
                           *s.services.ratingDialog, s.i18n, device.platformName);
    const auto admob = s.keys.admob();
    s.chartBoostHelper = std::make_unique<chartBoostHelper>(s.services.ads.interstitial);
    s.adHelper = std::make_unique<adHelper>(engine, s.services.ads, *s.chartBoostHelper,
                                            s.settings.japan_version ? admob.PUBLISHERID_BANNER_JAPAN
                                                                     : admob.PUBLISHERID_BANNER);
    // The service asks before it fetches or shows anything; the answer is the game's own rule, so
    // an interstitial cached or on its way never appears once ads are removed or in the coin shop.
    s.chartBoostHelper->init(s.keys.chartboost(), s.keys.VERSION, [sp] {
        return sp->dbManager && !sp->dbManager->isAdRemoved() &&
               sp->engine->scenes().currentName() != scene::inAppPurchase;
    });
    if (isKindle) s.dbManager->setAdRemoved();
    // The coin packs' store (started by the coin shop).
    s.purchaseHelper = std::make_unique<purchaseHelper>(
        engine, s.services.store, s.i18n, s.keys.platform == "Android" ? "Android" : "iPhone OS");

    // 13. System events: game network on start (not on Android), the save closes on exit.
    engine.addSystemListener([sp](const eng::SystemEvent& ev) {
        if (ev.type == eng::SystemEventType::Start && !sp->settings.device.android) {
            sp->services.gameNetwork->init("gamecenter", [sp](bool loggedIn) {
                sp->isGCLogin = loggedIn;
                if (loggedIn) sp->gameNetwork = sp->services.gameNetwork;
            });
        } else if (ev.type == eng::SystemEventType::Exit && sp->dbManager) {
            sp->dbManager->close();
        }
    });

    // 14-15. Banner (the Japanese edition also loads its own interstitial) and the second
    // full-screen service, whose session has an id only on iOS.
    if (s.settings.japan_version) {
        s.services.ads.banner->init("admob", admob.PUBLISHERID_BANNER_JAPAN);
        s.services.ads.banner->loadInterstitial(admob.PUBLISHERID_INTERSTITIAL_JAPAN, false);
    } else {
        s.services.ads.banner->init("admob", admob.PUBLISHERID);
    }
    s.services.ads.fullscreen->startSession(s.keys.platform == "iPhone OS" ? s.keys.revmob() : std::string());

    // 16. Stored audio preferences.
    audiohelper::setMusic(*s.dbManager, engine.audio());
    audiohelper::setSound(*s.dbManager, engine.audio());
    // And the window as the player last left it; a switch by key is kept for the next start.
    if (s.dbManager->isFullScreen()) engine.platform().setFullScreen(true);
    engine.platform().onFullScreenChange([sp](bool on) {
        if (sp->dbManager) sp->dbManager->setFullScreen(on);
    });

    // Scenes.
    auto& scenes = engine.scenes();
    scenes.registerScene(scene::game, [sp] { return std::make_unique<GameScene>(*sp); });
    GameScene::installResumeListener(s);
    scenes.registerScene(scene::gamePause, [sp] { return std::make_unique<GamePauseScene>(*sp); });
    scenes.registerScene(scene::dailyRewards, [sp] { return std::make_unique<DailyRewardsScene>(*sp); });
    scenes.registerScene(scene::mainMenu, [sp] { return std::make_unique<MainMenuScene>(*sp); });
    scenes.registerScene(scene::endOfDay, [sp] { return std::make_unique<EndOfDayScene>(*sp); });
    scenes.registerScene(scene::gameOptions, [sp] { return std::make_unique<GameOptionsScene>(*sp); });
    scenes.registerScene(scene::tutorials, [sp] { return std::make_unique<TutorialsScene>(*sp); });
    scenes.registerScene(scene::singleTutorial, [sp] { return std::make_unique<SingleTutorialScene>(*sp); });
    scenes.registerScene(scene::confirmResetOverlay,
                         [sp] { return std::make_unique<ConfirmResetOverlay>(*sp); });
    scenes.registerScene(scene::confirmLogoutOverlay,
                         [sp] { return std::make_unique<ConfirmLogoutOverlay>(*sp); });
    scenes.registerScene(scene::fbLikeOverlay, [sp] { return std::make_unique<FbLikeOverlay>(*sp); });
    scenes.registerScene(scene::twitterFollowOverlay,
                         [sp] { return std::make_unique<TwitterFollowOverlay>(*sp); });
    registerStoreScenes(s);
    scenes.registerScene(scene::inAppPurchase, [sp] { return std::make_unique<InAppPurchaseScene>(*sp); });

    // 17. The first scene.
    scenes.gotoScene(scene::dailyRewards, effect("fade", 400));
    return state;
}

} // namespace grubbly
