#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/core/FrameHook.hpp"
#include "engine/render/Renderer.hpp"

using namespace eng;

namespace {

LaunchOptions quiet() {
    LaunchOptions o;
    o.seed = 1;
    o.headless = true;
    return o;
}

using Log = std::vector<std::string>;

// Records its lifecycle; optional hooks let a test act from inside a callback.
class Probe : public Scene {
  public:
    explicit Probe(Log& log) : log_(log) {}
    std::function<void(Probe&)> onShowDid, onOverlayEnded, onDestroy;
    void create(const SceneParams& p) override {
        note("create", p);
        auto bg = newRect(&view(), 240, 160, 480, 320);
        bg->addTouchListener([this](TouchEvent& e) {
            if (e.phase == TouchPhase::Began) log_.push_back(name() + ":touched");
            if (touchHandler) touchHandler();
            return true;
        });
    }
    void showWill(const SceneParams& p) override { note("showWill", p); }
    void showDid(const SceneParams& p) override {
        note("showDid", p);
        if (onShowDid) onShowDid(*this);
    }
    void hideWill() override { log_.push_back(name() + ":hideWill"); }
    void hideDid() override { log_.push_back(name() + ":hideDid"); }
    void destroy() override {
        log_.push_back(name() + ":destroy");
        if (onDestroy) onDestroy(*this);
    }
    void overlayBegan(const std::string& o) override { log_.push_back(name() + ":overlayBegan:" + o); }
    void overlayEnded(const std::string& o) override {
        log_.push_back(name() + ":overlayEnded:" + o);
        if (onOverlayEnded) onOverlayEnded(*this);
    }
    std::function<void()> touchHandler;

  private:
    void note(const char* what, const SceneParams& p) {
        std::string s = name() + ":" + what;
        if (p.is_object() && p.contains("item")) s += "(" + p["item"].get<std::string>() + ")";
        log_.push_back(s);
    }
    Log& log_;
};

struct Scenes : ::testing::Test {
    Log log; // outlives the engine, whose scenes write to it as they are destroyed
    Engine engine{quiet()};
    SceneManager& sm() { return engine.scenes(); }
    void SetUp() override {
        for (const char* n : {"a", "b", "c", "pause"})
            sm().registerScene(n, [this] { return std::make_unique<Probe>(log); });
    }
    Probe* probe(const std::string& n) { return static_cast<Probe*>(sm().cached(n)); }
    void run(double ms) {
        for (double t = 0; t < ms; t += 16)
            engine.step(std::min(16.0, ms - t));
    }
    SceneOptions fx(const std::string& effect, double time) {
        SceneOptions o;
        o.effect = effect;
        o.time = time;
        return o;
    }
};

} // namespace

TEST_F(Scenes, LifecycleCacheParamsAndDiscard) {
    SceneOptions withItem;
    withItem.effect = "";
    withItem.params = {{"item", "coin"}};
    sm().gotoScene("a", withItem);
    EXPECT_EQ(sm().currentName(), "a");
    sm().gotoScene("b");
    sm().gotoScene("a");
    EXPECT_EQ(sm().previousName(), "b");
    EXPECT_EQ(log, (Log{"a:create(coin)", "a:showWill(coin)", "a:showDid(coin)",          //
                        "b:create", "a:hideWill", "b:showWill", "a:hideDid", "b:showDid", //
                        "b:hideWill", "a:showWill", "b:hideDid", "a:showDid"}));
    // Only the scene on screen is in the tree.
    ASSERT_EQ(engine.sceneLayer().numChildren(), 1);
    EXPECT_EQ(engine.sceneLayer().child(0).get(), &probe("a")->view());

    log.clear();
    std::weak_ptr<Group> oldView = probe("b")->viewPtr();
    sm().removeScene("a"); // on screen: stays
    sm().removeScene("b");
    EXPECT_EQ(log, (Log{"b:destroy"}));
    EXPECT_EQ(sm().cached("b"), nullptr);
    sm().gotoScene("b");
    EXPECT_EQ(log.back(), "b:showDid");
    EXPECT_EQ(log[1], "b:create"); // built afresh
    EXPECT_TRUE(oldView.expired());

    sm().gotoScene("nowhere"); // unknown names change nothing
    EXPECT_EQ(sm().currentName(), "b");
}

TEST_F(Scenes, ChangeAskedInsideATouchHandlerWaitsForTheSafePoint) {
    sm().gotoScene("a");
    bool stillA = false;
    probe("a")->touchHandler = [&] {
        sm().gotoScene("b");
        sm().removeScene("a"); // discarding the scene whose handler is running
        stillA = sm().currentName() == "a";
    };
    engine.injectTouch(TouchPhase::Began, 10, 10);
    EXPECT_TRUE(stillA);
    EXPECT_EQ(sm().currentName(), "a");
    EXPECT_NE(sm().cached("a"), nullptr);
    engine.injectTouch(TouchPhase::Ended, 10, 10); // the old scene still finishes its touch
    engine.step(16);
    EXPECT_EQ(sm().currentName(), "b");
    EXPECT_EQ(sm().cached("a"), nullptr);
    EXPECT_EQ(log.back(), "a:destroy");

    // A scene that moves on from its own showDid (a reward already given today).
    probe("b")->onShowDid = [this](Probe&) { sm().gotoScene("c"); };
    sm().gotoScene("a");
    sm().gotoScene("b");
    EXPECT_EQ(sm().currentName(), "c");
}

TEST_F(Scenes, OverlaysModalOrNotAndTheirNotices) {
    sm().gotoScene("a");
    SceneOptions modal = fx("", 0);
    modal.isModal = true;
    modal.params = {{"item", "x"}};
    sm().showOverlay("pause", modal);
    EXPECT_EQ(sm().overlayName(), "pause");
    EXPECT_EQ(Log(log.end() - 3, log.end()),
              (Log{"pause:showWill(x)", "a:overlayBegan:pause", "pause:showDid(x)"}));
    // The overlay's own background only covers part of the screen, yet the scene below gets nothing.
    sm().overlay()->view().child(0)->xScale = 0.25f;
    run(SceneManager::kOverlaySettleMs);
    engine.injectTouch(TouchPhase::Began, 5, 5);
    engine.injectTouch(TouchPhase::Ended, 5, 5);
    engine.injectTouch(TouchPhase::Began, 240, 160);
    EXPECT_EQ(log.back(), "pause:touched");
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:touched"), 0);

    // It closes itself from its own handler; the scene below is told its name.
    static_cast<Probe*>(sm().overlay())->touchHandler = [this] { sm().hideOverlay(); };
    probe("a")->onOverlayEnded = [this](Probe&) { EXPECT_EQ(sm().overlay(), nullptr); };
    log.clear();
    engine.injectTouch(TouchPhase::Began, 240, 160);
    EXPECT_EQ(sm().overlayName(), "pause");
    engine.step(16);
    EXPECT_EQ(log, (Log{"pause:touched", "pause:hideWill", "pause:hideDid", "pause:destroy",
                        "a:overlayEnded:pause"}));
    EXPECT_EQ(engine.overlayLayer().numChildren(), 0);

    // A non-modal overlay lets touches that miss it through; a new showing builds it afresh.
    log.clear();
    sm().showOverlay("pause", fx("", 0));
    EXPECT_EQ(log.front(), "pause:create");
    sm().overlay()->view().child(0)->xScale = 0.25f;
    run(SceneManager::kOverlaySettleMs);
    engine.injectTouch(TouchPhase::Began, 5, 5);
    EXPECT_EQ(log.back(), "a:touched");

    // Leaving the scene takes the overlay with it.
    sm().gotoScene("b");
    EXPECT_EQ(sm().overlay(), nullptr);
    EXPECT_EQ(engine.overlayLayer().numChildren(), 0);
}

TEST_F(Scenes, FadeHalvesTheTimeAndHoldsTouches) {
    sm().gotoScene("a");
    sm().gotoScene("b", fx("fade", 400));
    Group& a = probe("a")->view();
    Group& b = probe("b")->view();
    EXPECT_TRUE(sm().isTransitioning());
    engine.step(100);
    EXPECT_FLOAT_EQ(a.alpha, 0.5f);
    EXPECT_FLOAT_EQ(b.alpha, 0);
    engine.injectTouch(TouchPhase::Began, 240, 160);
    engine.step(200);
    EXPECT_FLOAT_EQ(a.alpha, 0);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    engine.injectTouch(TouchPhase::Ended, 240, 160);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:showDid"), 0);
    engine.step(100);
    EXPECT_FALSE(sm().isTransitioning());
    EXPECT_FLOAT_EQ(b.alpha, 1);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_FLOAT_EQ(a.alpha, 1); // ready for its next showing
    EXPECT_EQ(log.back(), "b:showDid");
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:touched"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:touched"), 0);
    engine.injectTouch(TouchPhase::Began, 240, 160);
    EXPECT_EQ(log.back(), "b:touched");

    // A drag that began before an effect still reaches its focused object, so it sees its end.
    auto knob = newRect(&probe("b")->view(), 50, 50, 20, 20);
    std::vector<std::string> knobPhases;
    knob->addTouchListener([&, k = knob.get()](TouchEvent& e) {
        knobPhases.push_back(e.phaseName());
        if (e.phase == TouchPhase::Began) engine.setFocus(k);
        return true;
    });
    engine.injectTouch(TouchPhase::Began, 50, 50);
    sm().gotoScene("a", fx("slideLeft", 100));
    engine.injectTouch(TouchPhase::Moved, 200, 50);
    engine.injectTouch(TouchPhase::Ended, 200, 50);
    EXPECT_EQ(knobPhases, (std::vector<std::string>{"began", "moved", "ended"}));
    engine.step(100);
    sm().gotoScene("b", fx("noSuchEffect", 100)); // unknown names change at once
    EXPECT_FALSE(sm().isTransitioning());
    EXPECT_EQ(sm().currentName(), "b");

    // Requests made while an effect runs wait for it to finish.
    sm().gotoScene("c", fx("crossFade", 200));
    sm().gotoScene("a");
    engine.step(100);
    EXPECT_EQ(sm().currentName(), "c");
    engine.step(100);
    EXPECT_EQ(sm().currentName(), "a");
}

// Stands for a renderer making pictures on worker threads: busy until told otherwise.
struct FakeWarmer : PictureWarmer {
    std::vector<const DisplayObject*> warmed;
    bool busy = false;
    void warm(const DisplayObject& root, const ScreenMapping&) override {
        warmed.push_back(&root);
        busy = true;
    }
    bool warming() const override { return busy; }
    int worked = 0;
    void work() override { ++worked; }
};

TEST_F(Scenes, AnEntranceWaitsForItsPicturesButNotForLong) {
    FakeWarmer warmer;
    engine.setPictureWarmer(&warmer);
    sm().gotoScene("a");
    EXPECT_TRUE(warmer.warmed.empty()); // a change without an effect has nothing to hide behind
    sm().gotoScene("b", fx("crossFade", 200));
    Group& a = probe("a")->view();
    Group& b = probe("b")->view();
    ASSERT_EQ(warmer.warmed.size(), 1u);
    EXPECT_EQ(warmer.warmed[0], &b);
    // Held at its first step, touches still held, while the pictures are being made.
    run(100);
    EXPECT_TRUE(sm().isTransitioning());
    EXPECT_GE(warmer.worked, 6); // its main-thread part is done step by step, drawn or not
    EXPECT_FLOAT_EQ(a.alpha, 1);
    EXPECT_FLOAT_EQ(b.alpha, 0);
    warmer.busy = false;
    engine.step(16); // ready: the effect starts now, with all of its own time ahead
    engine.step(100);
    EXPECT_FLOAT_EQ(b.alpha, 0.5f);
    engine.step(100);
    EXPECT_FALSE(sm().isTransitioning());
    EXPECT_EQ(log.back(), "b:showDid");

    // Pictures that take too long are not waited for: the entrance starts after a quarter second.
    sm().showOverlay("pause", fx("fade", 100));
    ASSERT_EQ(warmer.warmed.size(), 2u);
    EXPECT_EQ(warmer.warmed[1], &sm().overlay()->view());
    EXPECT_TRUE(warmer.busy);
    run(250);
    run(50);
    EXPECT_GT(sm().overlay()->view().alpha, 0);
    run(100);
    EXPECT_FALSE(sm().isTransitioning());
    engine.setPictureWarmer(nullptr);
}

TEST_F(Scenes, EveryEffectMovesTheRightViewsAndEndsClean) {
    engine.configureScreen(480, 320, 960, 640);
    struct Case {
        const char* effect;
        // At the midpoint of a 400 ms change: old view x, y, scale; new view x, y, scale, alpha.
        float oldX, oldY, oldScale, newX, newY, newScale, newAlpha;
    };
    const float W = 480, H = 320;
    const float q = 0.25f; // OutQuad leaves a quarter of the way to go at the midpoint
    const Case cases[] = {
        {"crossFade", 0, 0, 1, 0, 0, 1, 0.5f},
        {"fromRight", 0, 0, 1, W * q, 0, 1, 1},
        {"fromLeft", 0, 0, 1, -W * q, 0, 1, 1},
        {"fromTop", 0, 0, 1, 0, -H * q, 1, 1},
        {"fromBottom", 0, 0, 1, 0, H * q, 1, 1},
        {"slideLeft", -W * (1 - q), 0, 1, W * q, 0, 1, 1},
        {"slideRight", W * (1 - q), 0, 1, -W * q, 0, 1, 1},
        {"slideUp", 0, -H * (1 - q), 1, 0, H * q, 1, 1},
        {"slideDown", 0, H * (1 - q), 1, 0, -H * q, 1, 1},
        {"zoomOutIn", 240, 160, 0, 240, 160, 0, 1},
    };
    for (const Case& c : cases) {
        sm().gotoScene("a");
        sm().gotoScene("b", fx(c.effect, 400));
        engine.step(200);
        Group& a = probe("a")->view();
        Group& b = probe("b")->view();
        EXPECT_NEAR(a.x, c.oldX, 0.01) << c.effect;
        EXPECT_NEAR(a.y, c.oldY, 0.01) << c.effect;
        EXPECT_NEAR(a.xScale, c.oldScale, 0.01) << c.effect;
        EXPECT_NEAR(b.x, c.newX, 0.01) << c.effect;
        EXPECT_NEAR(b.y, c.newY, 0.01) << c.effect;
        EXPECT_NEAR(b.xScale, c.newScale, 0.01) << c.effect;
        EXPECT_NEAR(b.alpha, c.newAlpha, 0.01) << c.effect;
        engine.step(200);
        EXPECT_FALSE(sm().isTransitioning()) << c.effect;
        EXPECT_FLOAT_EQ(b.x, 0);
        EXPECT_FLOAT_EQ(b.y, 0);
        EXPECT_FLOAT_EQ(b.xScale, 1);
        EXPECT_EQ(a.parent(), nullptr) << c.effect;
    }

    // Overlays come in and leave by the same names.
    sm().showOverlay("pause", fx("fromTop", 300));
    Group& ov = sm().overlay()->view();
    EXPECT_FLOAT_EQ(ov.y, -H);
    engine.step(300);
    EXPECT_FLOAT_EQ(ov.y, 0);
    EXPECT_EQ(log.back(), "pause:showDid");
    sm().hideOverlay("fade", 200);
    engine.step(100);
    EXPECT_NEAR(ov.alpha, 0.5f, 0.01);
    EXPECT_EQ(sm().overlayName(), "pause");
    engine.step(100);
    EXPECT_EQ(sm().overlay(), nullptr);
    EXPECT_EQ(log.back(), "b:overlayEnded:pause");
}

TEST_F(Scenes, ScenesAreDestroyedWithTheEngine) {
    {
        Engine e(quiet());
        e.scenes().registerScene("a", [this] { return std::make_unique<Probe>(log); });
        e.scenes().registerScene("o", [this] { return std::make_unique<Probe>(log); });
        e.scenes().gotoScene("a");
        e.scenes().showOverlay("o");
        // Tidying up on the way out still finds a whole engine.
        static_cast<Probe*>(e.scenes().current())->onDestroy = [](Probe& p) {
            p.engine().scenes().removeScene("a");
            p.engine().timers().performWithDelay(10, [](const TimerEvent&) {})->cancel();
        };
    }
    EXPECT_EQ(log.back(), "a:destroy");
    EXPECT_NE(std::find(log.begin(), log.end(), "o:destroy"), log.end());
}

TEST_F(Scenes, TheAdLayerCoversScenesOverlaysAndToastsAndOutlivesSceneChanges) {
    // Back to front: scenes, overlays, toasts, ads, alerts.
    const auto& layers = engine.stage().children();
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[2].get(), &engine.toastLayer());
    EXPECT_EQ(layers[3].get(), &engine.adLayer());
    EXPECT_EQ(layers[4].get(), &engine.alertLayer());

    sm().gotoScene("a");
    sm().showOverlay("pause");
    auto ad = newRect(&engine.adLayer(), 240, 160, 480, 320);
    int adTouches = 0;
    ad->addTouchListener([&](TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++adTouches;
        return true;
    });
    run(SceneManager::kOverlaySettleMs);
    engine.injectTouch(TouchPhase::Began, 100, 100);
    engine.injectTouch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(adTouches, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause:touched") +
                  std::count(log.begin(), log.end(), "a:touched"),
              0);

    sm().gotoScene("b"); // closes the overlay, changes the scene: the ad stays
    run(50);
    EXPECT_EQ(sm().currentName(), "b");
    EXPECT_FALSE(ad->removed());
    EXPECT_EQ(ad->parent(), &engine.adLayer());
}

TEST(EngineLifetime, ExpiresWhenTheEngineGoes) {
    std::weak_ptr<const void> token;
    {
        Engine engine{quiet()};
        token = engine.lifetime();
        EXPECT_FALSE(token.expired());
    }
    EXPECT_TRUE(token.expired());
}

// A service the game's session keeps goes after the engine: its frame hook has nothing to leave.
TEST(EngineLifetime, AFrameHookMayOutliveItsEngine) {
    int frames = 0;
    FrameHook hook;
    {
        auto engine = std::make_unique<Engine>(quiet());
        hook.attach(*engine, [&](double) { ++frames; });
        engine->step(16);
        EXPECT_EQ(frames, 1);
    }
    hook.detach(); // touches nothing of the engine that is gone
    EXPECT_EQ(frames, 1);
}

// The rule of the scene scope: what a scene leaves running ends with it.
TEST_F(Scenes, ASceneScopeEndsItsTimersWhenHiddenAndItsCallbacksWhenDestroyed) {
    sm().gotoScene("a");
    int timers = 0, guarded = 0;
    probe("a")->scope().timer(100, [&](const TimerEvent&) { ++timers; });
    auto answer = probe("a")->scope().guard([&](int n) { guarded += n; });
    answer(1); // while the scene lives
    sm().gotoScene("b");
    run(200);
    EXPECT_EQ(timers, 0); // hidden: its timer never fires
    answer(1);            // hidden but cached: still alive
    EXPECT_EQ(guarded, 2);
    sm().removeScene("a");
    answer(5); // an answer arriving after the scene is gone does nothing
    EXPECT_EQ(guarded, 2);
}

TEST_F(Scenes, TheBackKeyGoesToTheCurrentSceneEvenUnderAnOverlay) {
    sm().gotoScene("a");
    sm().gotoScene("b");
    int a = 0, b = 0;
    probe("a")->scope().onBack = [&] { return ++a > 0; };
    probe("b")->scope().onBack = [&] { return ++b > 0; };
    sm().showOverlay("pause");
    sm().overlay()->scope().onBack = [] { return true; }; // an overlay's own is never asked
    engine.injectKey("back", KeyPhase::Down);
    engine.injectKey("back", KeyPhase::Up); // only the key-down counts
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0); // a hidden scene is never asked
    EXPECT_FALSE(engine.quitRequested());

    // A listener added on top (an alert) comes first; a scene that does not handle it lets the
    // app quit as the platform's back action would.
    const int alert = engine.addKeyListener([](KeyEvent& k) { return k.keyName == "back"; });
    engine.injectKey("back", KeyPhase::Down);
    EXPECT_EQ(b, 1);
    engine.removeListener(alert);
    probe("b")->scope().onBack = [] { return false; };
    engine.injectKey("back", KeyPhase::Down);
    EXPECT_TRUE(engine.quitRequested());
}

// A tap that was on its way when an overlay came up was meant for what lay there before, and the
// second tap of a double tap on the button that closed one was meant for the overlay: for a moment
// after an overlay appears (its entrance included) and after it goes, no touch or tap lands.
TEST_F(Scenes, AnOverlayHoldsInputAMomentAfterItAppearsAndAfterItGoes) {
    sm().gotoScene("a");
    int taps = 0;
    probe("a")->view().child(0)->addTapListener([&](TapEvent&) { return ++taps > 0; });
    auto tap = [this] {
        engine.injectTouch(TouchPhase::Began, 240, 160);
        engine.injectTouch(TouchPhase::Ended, 240, 160);
    };
    // A press already on the scene keeps its focus and sees its end.
    std::vector<std::string> pressed;
    auto knob = newRect(&probe("a")->view(), 50, 50, 20, 20);
    knob->addTouchListener([&, k = knob.get()](TouchEvent& e) {
        pressed.push_back(e.phaseName());
        if (e.phase == TouchPhase::Began) engine.setFocus(k, e.id);
        return true;
    });
    engine.injectTouch(TouchPhase::Began, 50, 50, 2);

    SceneOptions modal = fx("zoomOutIn", 200);
    modal.isModal = true;
    sm().showOverlay("pause", modal);
    run(200 + SceneManager::kOverlaySettleMs - 20); // zoomed in, but only just
    tap();
    engine.injectTouch(TouchPhase::Ended, 50, 50, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause:touched"), 0);
    EXPECT_EQ(pressed, (std::vector<std::string>{"began", "ended"}));
    run(40);
    EXPECT_TRUE(!sm().isSettling());
    tap();
    EXPECT_EQ(std::count(log.begin(), log.end(), "pause:touched"), 1);

    // It closes from its own button; what it uncovered takes nothing for a moment, then as ever.
    static_cast<Probe*>(sm().overlay())->touchHandler = [this] { sm().hideOverlay(); };
    tap();
    engine.step(16);
    EXPECT_EQ(sm().overlay(), nullptr);
    run(SceneManager::kOverlaySettleMs - 40);
    tap();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:touched"), 0);
    EXPECT_EQ(taps, 0);
    run(40);
    tap();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:touched"), 1);
    EXPECT_EQ(taps, 1);
}
