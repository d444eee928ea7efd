/*
 * Runs a game's frame loop and input dispatch. Backends feed in touches, wheel, keys, text and
 * system events, which go to display objects found by hit-testing or to registered listeners, and
 * call step() to advance the clock and run what has come due. These entry points hold a
 * HandlerScope while game code may run; step() lets it go before scenes_->update(), so scene
 * changes happen with no handler on the stack. Listener lists are copied before they are walked,
 * so callbacks may change them.
 */
#include "engine/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/core/Guard.hpp"
#include "engine/display/HitTest.hpp"
#include "engine/net/HttpClient.hpp"

namespace eng {

namespace {
constexpr float kTapSlop = 10;      // points a finger may wander and still tap
constexpr double kMultiTapMs = 350; // a second tap this soon on the same spot counts as a double
} // namespace

// A counter, not a flag, because a handler may itself inject an event: the inner scope then takes
// the depth from 2 back to 1, and inHandler() stays true until the outer one ends.
struct Engine::HandlerScope {
    explicit HandlerScope(Engine& e) : e_(e) { ++e_.handlerDepth_; }
    ~HandlerScope() { --e_.handlerDepth_; }
    Engine& e_;
};

struct Engine::Input {
    struct Touch {
        float xStart = 0, yStart = 0;
        bool blocked = false; // began while a scene effect ran: the whole touch is dropped
    };
    std::map<int, Touch> touches;
    // Weak, so focus never keeps an object alive. Readers also check removed(), since an object
    // off the stage may still be owned elsewhere.
    std::map<int, std::weak_ptr<DisplayObject>> focus;

    template <class F> struct Entry {
        int id;
        F fn;
    };
    std::vector<Entry<KeyListener>> keys;
    std::vector<Entry<SystemListener>> systems;
    std::vector<Entry<FrameListener>> frames;
    std::vector<Entry<std::function<bool(const std::string&)>>> texts;
    // One counter serves all four lists, so an id names a single listener and removeListener need
    // not be told its kind.
    int nextId = 0;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;

    // Far in the past, so the first tap of a run counts as a single even at time 0.
    double lastTapAt = -1e9;
    float lastTapX = 0, lastTapY = 0;
    int tapCount = 0;

    // Dispatch walks a copy and asks this about the live list, so a listener removed by an earlier
    // callback is not called.
    template <class F> static bool has(const std::vector<Entry<F>>& v, int id) {
        return std::any_of(v.begin(), v.end(), [id](const Entry<F>& e) { return e.id == id; });
    }
    template <class F> static void erase(std::vector<Entry<F>>& v, int id) {
        v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry<F>& e) { return e.id == id; }), v.end());
    }
};

Engine::Engine(LaunchOptions options)
    : options_(std::move(options)),
      clock_(options_.nowEpochSeconds.value_or(static_cast<std::int64_t>(std::time(nullptr)))),
      timers_(clock_), transitions_(clock_),
      random_(options_.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr)))),
      audio_(makeNullAudio()), http_(std::make_shared<HttpClient>()), input_(std::make_unique<Input>()) {
    // The pixel size still has its in-class defaults here: without a screen size in the options
    // the platform is made for 480 x 320.
    platform_ = makeDesktopPlatform(options_, options_.screenWidth.value_or(pixelW_),
                                    options_.screenHeight.value_or(pixelH_));
    stage_ = newGroup();
    stage_->name = "stage";
    sceneLayer_ = newGroup(stage_.get());
    sceneLayer_->name = "sceneLayer";
    overlayLayer_ = newGroup(stage_.get());
    overlayLayer_->name = "overlayLayer";
    toastLayer_ = newGroup(stage_.get());
    toastLayer_->name = "toastLayer";
    adLayer_ = newGroup(stage_.get());
    adLayer_->name = "adLayer";
    alertLayer_ = newGroup(stage_.get());
    alertLayer_->name = "alertLayer";
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // No network completion may reach a game that is shutting down; services holding the client
    // may still cancel their (gone) transfers.
    http_->cancelAll();
    // Scenes first, while everything they may use in destroy() is still here.
    if (scenes_) scenes_->shutdown();
    // Reset by hand because input_ is declared after scenes_ and would otherwise be destroyed
    // before it.
    scenes_.reset();
    if (stage_) stage_->removeSelf();
}

void Engine::setAudio(std::unique_ptr<Audio> audio) {
    if (audio) audio_ = std::move(audio);
}

void Engine::setPlatform(std::unique_ptr<Platform> platform) {
    if (platform) platform_ = std::move(platform);
}

// The smaller ratio sets the scale, so the whole content fits and the other axis shows more.
// Content of 480 x 320 on 1136 x 640 pixels gives min(2.37, 2) = 2, a visible area of 568 x 320
// points and originX_ = (480 - 568) / 2 = -44. An empty size leaves the old setup in place.
void Engine::configureScreen(float contentWidth, float contentHeight, int pixelWidth, int pixelHeight) {
    if (contentWidth <= 0 || contentHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        logWarn("screen: ignoring an empty size");
        return;
    }
    contentW_ = contentWidth;
    contentH_ = contentHeight;
    const float scale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
    actualW_ = pixelWidth / scale;
    actualH_ = pixelHeight / scale;
    originX_ = (contentW_ - actualW_) / 2;
    originY_ = (contentH_ - actualH_) / 2;
    // The device shown at its own size.
    pixelScale_ = scale;
    pixelW_ = pixelWidth;
    pixelH_ = pixelHeight;
    viewX_ = originX_;
    viewY_ = originY_;
}

// Fits the visible area, not the content area, into the new pixels. An area of 568 x 320 on 1136 x
// 1000 pixels gives min(2, 3.125) = 2; the viewport is 500 points high, so viewY_ lies (500 - 320)
// / 2 = 90 points above originY_.
bool Engine::setViewport(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    if (pixelWidth == pixelW_ && pixelHeight == pixelH_) return false;
    pixelW_ = pixelWidth;
    pixelH_ = pixelHeight;
    pixelScale_ = std::min(pixelWidth / actualW_, pixelHeight / actualH_);
    viewX_ = originX_ - (pixelWidth / pixelScale_ - actualW_) / 2;
    viewY_ = originY_ - (pixelHeight / pixelScale_ - actualH_) / 2;
    return true;
}

Rect2 Engine::viewportArea() const {
    return {viewX_, viewY_, pixelW_ / pixelScale_, pixelH_ / pixelScale_};
}

bool Engine::letterboxed() const {
    // Less than a pixel of bar is rounding, not a bar.
    const Rect2 v = viewportArea();
    return (v.w - actualW_) * pixelScale_ >= 1 || (v.h - actualH_) * pixelScale_ >= 1;
}

Vec2 Engine::pixelToContent(float px, float py) const {
    return {px / pixelScale_ + viewX_, py / pixelScale_ + viewY_};
}

// --- Input --------------------------------------------------------------------------------------

namespace {
std::vector<std::shared_ptr<DisplayObject>> hitsAt(const Group& stage, Vec2 p) {
    std::vector<DisplayObject*> raw;
    collectHits(stage, p, raw);
    // Hold them for the whole dispatch: a listener may remove any of them.
    std::vector<std::shared_ptr<DisplayObject>> out;
    out.reserve(raw.size());
    for (DisplayObject* o : raw)
        if (auto s = o->weak_from_this().lock()) out.push_back(std::move(s));
    return out;
}
} // namespace

// Began records the start point and whether the touch is blocked; later phases go to the focused
// object alone, or through the hit list when there is none; an ending phase forgets the touch and
// may become a tap. A phase for an id that never began is still dispatched, with its own position
// as the start, but makes no tap.
void Engine::injectTouch(TouchPhase phase, float cx, float cy, int touchId) {
    HandlerScope scope(*this);
    const bool held = scenes_->isTransitioning() || scenes_->isSettling();
    auto& in = *input_;
    auto known = in.touches.find(touchId);
    if (phase == TouchPhase::Began) {
        Input::Touch t;
        t.xStart = cx;
        t.yStart = cy;
        // Nothing in the bars is drawn, so nothing there can be touched.
        t.blocked = held || !visibleArea().contains(cx, cy);
        // A second Began for an id still down replaces the old start point, and the focus left
        // from it goes too.
        in.touches[touchId] = t;
        in.focus.erase(touchId);
        known = in.touches.find(touchId);
    }
    const bool blocked = known != in.touches.end() && known->second.blocked;
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    TouchEvent e;
    e.phase = phase;
    e.x = cx;
    e.y = cy;
    e.xStart = known != in.touches.end() ? known->second.xStart : cx;
    e.yStart = known != in.touches.end() ? known->second.yStart : cy;
    e.id = touchId;
    e.time = clock_.now();

    // The object that took this phase (the focused one, or the listener that consumed it). If it
    // goes away while handling the end of the touch (a button closing its dialog), the tap that
    // would follow must not land on whatever was underneath.
    std::shared_ptr<DisplayObject> handledBy;
    if (!blocked) {
        std::shared_ptr<DisplayObject> focused;
        if (auto f = in.focus.find(touchId); f != in.focus.end()) {
            focused = f->second.lock();
            if (!focused || focused->removed()) {
                focused.reset();
                in.focus.erase(f);
            }
        }
        // This branch does not look at held, so an object that has focus still gets the rest of
        // its touch while a scene effect runs. Without focus the phase is dropped then.
        if (focused && phase != TouchPhase::Began) {
            handledBy = focused;
            guarded("touch listener", [&] { focused->dispatchTouch(e); });
        } else if (!held) {
            for (auto& o : hitsAt(*stage_, {cx, cy})) {
                // An earlier listener in this walk may have removed the object; hitsAt keeps it
                // alive, but it takes no more events.
                if (o->removed() || !o->hasTouchListeners()) continue;
                bool consumed = false;
                guarded("touch listener", [&] { consumed = o->dispatchTouch(e); });
                if (consumed) {
                    handledBy = o;
                    break;
                }
            }
        }
    }

    if (!ending) return;
    // Only after the dispatch above, which needs the focus to deliver this last phase.
    in.focus.erase(touchId);
    const bool wasKnown = known != in.touches.end();
    if (wasKnown) in.touches.erase(known);
    if (phase != TouchPhase::Ended || !wasKnown || blocked || held) return;
    // Only start and end are compared: a finger that wandered off and came back within the slop
    // still taps.
    if (std::hypot(cx - e.xStart, cy - e.yStart) > kTapSlop) return;
    if (handledBy && handledBy->removed()) return;

    TapEvent tap;
    tap.x = cx;
    tap.y = cy;
    const double now = clock_.now();
    // Each tap is measured from the one before, not from the first: taps at 0, 300 and 600 ms on
    // one spot count 1, 2, 3, and one at 1000 ms starts again at 1.
    if (now - in.lastTapAt <= kMultiTapMs && std::hypot(cx - in.lastTapX, cy - in.lastTapY) <= kTapSlop)
        ++in.tapCount;
    else
        in.tapCount = 1;
    in.lastTapAt = now;
    in.lastTapX = cx;
    in.lastTapY = cy;
    tap.numTaps = in.tapCount;
    // Hit-tested afresh, because the touch listeners may have changed the stage since the first
    // walk.
    for (auto& o : hitsAt(*stage_, {cx, cy})) {
        if (o->removed() || !o->hasTapListeners()) continue;
        bool consumed = false;
        guarded("tap listener", [&] { consumed = o->dispatchTap(tap); });
        if (consumed) break;
    }
}

void Engine::injectWheel(float cx, float cy, float dx, float dy) {
    HandlerScope scope(*this);
    if ((dx == 0 && dy == 0) || scenes_->isTransitioning() || scenes_->isSettling() ||
        !visibleArea().contains(cx, cy))
        return;
    WheelEvent e;
    e.x = cx;
    e.y = cy;
    e.dx = dx;
    e.dy = dy;
    for (auto& o : hitsAt(*stage_, {cx, cy})) {
        if (o->removed() || !o->hasWheelListeners()) continue;
        bool consumed = false;
        guarded("wheel listener", [&] { consumed = o->dispatchWheel(e); });
        if (consumed) break;
    }
}

// injectTouch looks the focus up before it dispatches, so an object focused by a Began listener
// gets the following phases directly. An object that is removed or has no owner leaves the earlier
// focus as it was.
void Engine::setFocus(DisplayObject* object, int touchId) {
    if (!object) {
        input_->focus.erase(touchId);
        return;
    }
    auto w = object->weak_from_this();
    if (w.expired() || object->removed()) return; // not owned by anyone: nothing to hold on to
    input_->focus[touchId] = w;
}

DisplayObject* Engine::focus(int touchId) const {
    auto it = input_->focus.find(touchId);
    if (it == input_->focus.end()) return nullptr;
    auto o = it->second.lock();
    return o && !o->removed() ? o.get() : nullptr;
}

// Blocked touches are listed too. The map yields the ids in ascending order, not in the order the
// fingers came down.
std::vector<int> Engine::touchesDown() const {
    std::vector<int> ids;
    for (const auto& [id, t] : input_->touches)
        ids.push_back(id);
    return ids;
}

void Engine::injectKey(const std::string& keyName, KeyPhase phase) {
    HandlerScope scope(*this);
    KeyEvent e{keyName, phase};
    auto list = input_->keys; // listeners may add or remove listeners
    bool consumed = false;
    // Newest first. A listener added by one of these callbacks is not in the copy and waits for
    // the next key.
    for (auto it = list.rbegin(); it != list.rend() && !consumed; ++it) {
        if (!Input::has(input_->keys, it->id)) continue;
        guarded("key listener", [&] { consumed = it->fn(e); });
    }
    // Then the current scene; nobody handled the back key: do what the platform's own back
    // action would and leave.
    if (!consumed && keyName == "back" && phase == KeyPhase::Down) consumed = scenes_->back();
    // consumed now includes the scene's answer, so this quits only if neither a listener nor the
    // scene took the key. Releasing the key never quits.
    if (!consumed && keyName == "back" && phase == KeyPhase::Down) requestQuit();
}

// System events cannot be consumed: each listener still registered is told, oldest first.
void Engine::injectSystem(SystemEventType type) {
    HandlerScope scope(*this);
    SystemEvent e{type};
    auto list = input_->systems;
    for (auto& l : list) {
        if (!Input::has(input_->systems, l.id)) continue;
        guarded("system listener", [&] { l.fn(e); });
    }
}

void Engine::injectTextInput(const std::string& utf8) {
    HandlerScope scope(*this);
    auto list = input_->texts;
    bool consumed = false;
    for (auto it = list.rbegin(); it != list.rend() && !consumed; ++it) {
        if (!Input::has(input_->texts, it->id)) continue;
        guarded("text listener", [&] { consumed = it->fn(utf8); });
    }
}

int Engine::addTextListener(std::function<bool(const std::string&)> l) {
    const int id = ++input_->nextId;
    input_->texts.push_back({id, std::move(l)});
    return id;
}

int Engine::addKeyListener(KeyListener l) {
    const int id = ++input_->nextId;
    input_->keys.push_back({id, std::move(l)});
    return id;
}

int Engine::addSystemListener(SystemListener l) {
    const int id = ++input_->nextId;
    input_->systems.push_back({id, std::move(l)});
    return id;
}

int Engine::addFrameListener(FrameListener l) {
    const int id = ++input_->nextId;
    input_->frames.push_back({id, std::move(l)});
    return id;
}

void Engine::removeListener(int id) {
    Input::erase(input_->keys, id);
    Input::erase(input_->systems, id);
    Input::erase(input_->frames, id);
    Input::erase(input_->texts, id);
}

// --- Frame --------------------------------------------------------------------------------------

void Engine::post(std::function<void()> fn) {
    if (!fn) return;
    {
        std::lock_guard<std::mutex> lock(input_->postMutex);
        input_->posted.push_back(std::move(fn));
    }
    // Called outside the lock: a hook that came back into post() or idleMs() would otherwise
    // deadlock on postMutex.
    if (wake_) wake_();
}

// Whatever needs a frame at once gives 0; after that the nearest timer decides. With a timer due
// in 400 ms the answer is 400, or 100 if a frame listener is installed.
double Engine::idleMs() const {
    if (scenes_->isTransitioning() || transitions_.runningCount() > 0 || audio_->needsFrames() ||
        http_->inFlight() > 0)
        return 0;
    {
        std::lock_guard<std::mutex> lock(input_->postMutex);
        if (!input_->posted.empty()) return 0;
    }
    double wait = timers_.msUntilNextDue();
    // Frame listeners pump things (downloads, child processes, a caret) that have no timer of
    // their own: a tenth of a second is soon enough for any of them.
    constexpr double kListenerPollMs = 100;
    if (!input_->frames.empty()) wait = std::min(wait, kListenerPollMs);
    return wait;
}

void Engine::step(double ms) {
    // Waiting before the clock moves lets a transfer that finishes meanwhile be delivered by
    // http_->update() in this same step.
    if (networkWait_ && ms > 0 && http_->inFlight() > 0) http_->waitForCompletion(ms);
    {
        HandlerScope scope(*this);
        clock_.advance(ms);
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(input_->postMutex);
            // Swapped out under the lock and run without it, so posted work may post more; that
            // runs in the next step instead of prolonging this one.
            work.swap(input_->posted);
        }
        for (auto& fn : work)
            guarded("posted work", fn);
        http_->update();
        timers_.update();
        transitions_.update();
        auto frames = input_->frames;
        const double now = clock_.now();
        for (auto& l : frames) {
            if (!Input::has(input_->frames, l.id)) continue;
            guarded("frame listener", [&] { l.fn(now); });
        }
        guarded("audio update", [&] { audio_->update(now); });
    }
    // The safe point: no game handler is on the stack.
    scenes_->update();
}

} // namespace eng
