#pragma once
// The engine a game runs on: one per process. Owns the clock, timers, transitions, the stage, input
// dispatch, the scene manager, audio, the platform and the one HTTP client every outside service
// shares. Backends drive it: they feed input and call step() once per frame, then draw the stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Random.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/input/Events.hpp"
#include "engine/platform/LaunchOptions.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/time/Clock.hpp"
#include "engine/time/Timers.hpp"
#include "engine/time/Transitions.hpp"

namespace eng {

class HttpClient;
class PictureWarmer;

using KeyListener = std::function<bool(KeyEvent&)>; // true = consumed
using SystemListener = std::function<void(const SystemEvent&)>;
using FrameListener = std::function<void(double nowMs)>;

class Engine {
  public:
    explicit Engine(LaunchOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const LaunchOptions& options() const { return options_; }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    TimerService& timers() { return timers_; }
    TransitionService& transitions() { return transitions_; }
    SceneManager& scenes() { return *scenes_; }
    const SceneManager& scenes() const { return *scenes_; }
    Random& random() { return random_; }
    Audio& audio() { return *audio_; }
    void setAudio(std::unique_ptr<Audio> audio);
    Platform& platform() { return *platform_; }
    void setPlatform(std::unique_ptr<Platform> platform);
    // The HTTP client every outside service uses; step() pumps it. Shared so a service may keep it
    // (and cancel its own transfers) even when it outlives the engine: a client whose engine is
    // gone simply delivers nothing more.
    HttpClient& http() { return *http_; }
    const std::shared_ptr<HttpClient>& sharedHttp() const { return http_; }
    // Who makes a scene's pictures ahead of its entrance (the window's renderer); null: nobody.
    // The scene manager holds an entrance effect back until its pictures are ready (or a moment
    // has passed), so the effect's frames never wait for them. Not owned.
    void setPictureWarmer(PictureWarmer* warmer) { warmer_ = warmer; }
    PictureWarmer* pictureWarmer() const { return warmer_; }

    // --- Screen -------------------------------------------------------------------------------
    // The logical content area (e.g. 480x320) and the device's pixel size. The content is scaled
    // uniformly to fit and centred; where proportions differ the visible area is larger than the
    // content area (letterbox), described by the actual size and the screen origin. Scenes lay out
    // against these once, so they stay as the device gave them for the whole run.
    // Also shows the device screen at its own pixel size (see setViewport).
    void configureScreen(float contentWidth, float contentHeight, int pixelWidth, int pixelHeight);
    float contentWidth() const { return contentW_; }
    float contentHeight() const { return contentH_; }
    float actualContentWidth() const { return actualW_; }
    float actualContentHeight() const { return actualH_; }
    float screenOriginX() const { return originX_; } // content x of the visible area's left edge (<= 0)
    float screenOriginY() const { return originY_; }
    // The visible area in content points: what the device screen shows.
    Rect2 visibleArea() const { return {originX_, originY_, actualW_, actualH_}; }

    // The pixels the device screen is shown on (a window of any shape and density). The visible
    // area keeps its size in points and is scaled uniformly into them, centred, with bars where the
    // proportions differ; nothing about the layout changes. Returns true when something changed.
    bool setViewport(int pixelWidth, int pixelHeight);
    float pixelScale() const { return pixelScale_; } // viewport pixels per content point
    int pixelWidth() const { return pixelW_; }       // the viewport
    int pixelHeight() const { return pixelH_; }
    // The whole viewport in content points (the visible area plus any bars).
    Rect2 viewportArea() const;
    // True when the viewport has bars around the visible area.
    bool letterboxed() const;
    // Viewport pixel position -> content point (for backends).
    Vec2 pixelToContent(float px, float py) const;

    // --- Display ------------------------------------------------------------------------------
    // stage: the root, drawn back to front: scene layer, overlay layer, toast layer, ad layer,
    // alert layer.
    Group& stage() { return *stage_; }
    Group& sceneLayer() { return *sceneLayer_; }
    Group& overlayLayer() { return *overlayLayer_; }
    Group& toastLayer() { return *toastLayer_; } // above every scene; survives scene changes
    Group& adLayer() { return *adLayer_; }       // advertisements: above scenes, overlays and toasts
    Group& alertLayer() { return *alertLayer_; } // platform alerts and widgets that must be on top
    const Group& adLayer() const { return *adLayer_; }
    const Group& alertLayer() const { return *alertLayer_; }
    const std::shared_ptr<Group>& stagePtr() const { return stage_; }

    // --- Input ----------------------------------------------------------------------------------
    // Hit-tests front to back and calls touch listeners until one consumes; a focused object gets
    // every later phase of that touch directly. Ended touches that stayed put also send a tap.
    // A touch that begins outside the visible area (in a window's bars) reaches nothing.
    void injectTouch(TouchPhase phase, float contentX, float contentY, int touchId = 0);
    // The wheel over (contentX, contentY): the frontmost object there with a wheel listener that
    // consumes it gets it (scroll views do).
    void injectWheel(float contentX, float contentY, float dx, float dy);
    void injectKey(const std::string& keyName, KeyPhase phase);
    void injectSystem(SystemEventType type);
    // Text typed on the keyboard (UTF-8), for the widget that holds keyboard focus. Editing keys
    // ("backspace", "delete", "left", "right", "home", "end", "enter") come as key events.
    void injectTextInput(const std::string& utf8);
    int addTextListener(std::function<bool(const std::string& utf8)> l); // newest first
    // A text field asks the backend to open (or close) the on-screen keyboard / text input.
    void setTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }
    void setFocus(DisplayObject* object, int touchId = 0); // nullptr clears that touch's focus
    DisplayObject* focus(int touchId = 0) const;
    // The ids of the touches that have begun and not yet ended, in order: one per finger down.
    std::vector<int> touchesDown() const;

    // Runtime listeners. Key listeners are asked newest first until one consumes; then a back
    // key goes to the current scene's scope (SceneScope::onBack); unconsumed, it asks the app to
    // quit (as the platform's own back action would).
    int addKeyListener(KeyListener l);
    int addSystemListener(SystemListener l);
    int addFrameListener(FrameListener l);
    void removeListener(int id);

    // --- Frame --------------------------------------------------------------------------------
    // Runs fn on the main thread at the start of the next step (safe from any thread).
    void post(std::function<void()> fn);
    // Called (on the posting thread) whenever work is posted, so a window asleep between frames
    // wakes for it. Set before other threads post.
    void setWakeHook(std::function<void()> wake) { wake_ = std::move(wake); }
    // How long a window may sleep before the next step could change anything, in ms: 0 while
    // something moves every frame (a transition, a scene effect, an audio fade, posted work, the
    // network), else until the next timer fires, at most a tenth of a second while frame listeners
    // (pumps) are installed; infinity when nothing is pending at all.
    double idleMs() const;
    // Advance the clock by ms and run everything due: posted work, finished HTTP transfers, timers,
    // transitions, frame listeners, audio, then the scene manager's safe point.
    // Network time: while a transfer of http() is in flight, the step first waits up to ms of real
    // time for one to finish, so virtual time never runs ahead of the network; with nothing in
    // flight it does not wait at all. The window backend turns the wait off (its frames already
    // last their real time).
    void step(double ms);
    void setNetworkWait(bool on) { networkWait_ = on; }
    bool networkWait() const { return networkWait_; }

    // True while the engine is calling game code (a step, an injected event); scene changes asked
    // for meanwhile wait for the frame's safe point.
    bool inHandler() const { return handlerDepth_ > 0; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Expires when the engine goes away. Something that may outlive the engine (a service kept
    // by the game's session) holds this and touches the engine only while it has not expired.
    std::weak_ptr<const void> lifetime() const { return alive_; }

  private:
    struct Input;
    LaunchOptions options_;
    Clock clock_;
    TimerService timers_;
    TransitionService transitions_;
    Random random_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Platform> platform_;
    std::shared_ptr<HttpClient> http_;
    PictureWarmer* warmer_ = nullptr;
    std::shared_ptr<Group> stage_, sceneLayer_, overlayLayer_, toastLayer_, adLayer_, alertLayer_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    float contentW_ = 480, contentH_ = 320, actualW_ = 480, actualH_ = 320, originX_ = 0, originY_ = 0;
    float pixelScale_ = 1, viewX_ = 0, viewY_ = 0; // viewport scale and its top-left in content points
    int pixelW_ = 480, pixelH_ = 320;
    bool quit_ = false;
    bool textInputActive_ = false;
    bool networkWait_ = true;
    std::function<void()> wake_;
    int handlerDepth_ = 0;
    struct HandlerScope;
    // Last member: destroyed first, so it has expired before anything else of the engine goes.
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

} // namespace eng
