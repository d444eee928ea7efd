/*
 * Runs scene changes and overlays as a queue of requests, applied one at a time and held back
 * while an effect is animating. A public call becomes a Request; pump() applies it, which builds
 * the scene if needed, calls the lifecycle hooks and starts an effect with a done callback.
 * update() advances that effect, runs done at its end and then pumps what has queued up meanwhile.
 * Scenes stay in a cache between showings, whereas an overlay is built for one showing and
 * destroyed when it closes. The busy flag keeps requests made inside a hook from being applied in
 * the middle of another one.
 */
#include "engine/scene/SceneManager.hpp"

#include <deque>
#include <optional>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/core/Guard.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/time/Easing.hpp"

namespace eng {

namespace {

// A scene effect animates the views itself, on the clock, rather than through the transition
// service: the game pausing or cancelling all its transitions must never freeze a scene change.
enum class Channel { Alpha, X, Y, Zoom };

// One property of one view moving from one value to another. The shared pointer keeps the view
// alive until the effect is over, even if its scene is gone by then.
struct Track {
    std::shared_ptr<Group> view;
    Channel channel;
    float from, to;
    double start, length; // ms from the effect's start
    Easing easing;
};

// A running scene change. length covers the whole effect, so a track whose start plus length went
// past it would be cut short. startedAt first marks the beginning of the hold, if there is one,
// and is then set again when the motion begins.
struct Effect {
    std::vector<Track> tracks;
    double startedAt = 0, length = 0;
    std::function<void()> done;
    bool held = false; // waiting for the incoming view's pictures, at its first step
};

// The longest an entrance waits for its pictures; past it the frames make what is missing.
constexpr double kMaxHoldMs = 250;

// Undoes whatever an effect may have left on a view, such as zero alpha or a position off the
// screen, before it is shown again.
void resetView(Group& v) {
    v.x = v.y = 0;
    v.xScale = v.yScale = 1;
    v.alpha = 1;
    v.isVisible = true;
}

// Has to agree with the names handled in changeTracks and overlayTracks. A name with a branch
// there but no entry here is turned down by checkedEffect; a name listed here without a branch
// yields no tracks, so the change happens at once without a warning.
const char* const kEffects[] = {"fade",      "crossFade",  "fromRight", "fromLeft",  "fromTop",  "fromBottom",
                                "slideLeft", "slideRight", "slideUp",   "slideDown", "zoomOutIn"};

bool knownEffect(const std::string& e) {
    for (const char* k : kEffects)
        if (e == k) return true;
    return false;
}

} // namespace

struct SceneManager::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    std::map<std::string, SceneFactory> factories;
    std::map<std::string, std::unique_ptr<Scene>> cache;
    std::string currentName, previousName;
    std::unique_ptr<Scene> overlay;
    std::string overlayName;
    std::shared_ptr<Rect> blocker;

    // Which fields count depends on the kind: Hide reads only the effect and time from options,
    // and Remove reads only the name.
    struct Request {
        enum Kind { Goto, Show, Hide, Remove } kind;
        std::string name;
        SceneOptions options;
    };
    std::deque<Request> queue;
    // At most one effect exists at a time, and while it does pump() takes nothing from the queue.
    // That is why a scene cannot be removed halfway through its own exit.
    std::optional<Effect> effect;
    bool busy = false, shuttingDown = false;
    double settleUntil = -1; // clock time until which an overlay's coming or going holds input

    double now() const { return engine.clock().now(); }
    float width() const { return engine.actualContentWidth(); }
    float height() const { return engine.actualContentHeight(); }

    void request(Request r) {
        if (shuttingDown) return;
        queue.push_back(std::move(r));
        // Outside any handler it is safe to act at once; otherwise wait for the frame's safe point.
        if (!engine.inHandler() && !busy) pump();
    }

    void pump() {
        // A bound, so two scenes that send each other on at once cannot hang the frame.
        int budget = 32;
        // An applied request may start an effect, which ends the loop; the rest waits until
        // update() has finished that effect. Whatever exceeds the budget stays queued for the next
        // pump.
        while (!effect && !queue.empty() && budget-- > 0) {
            Request r = std::move(queue.front());
            queue.pop_front();
            // Hooks called from here may make requests of their own. With busy set they only join
            // the queue, and this loop takes them up once the current request is complete.
            busy = true;
            switch (r.kind) {
            case Request::Goto:
                applyGoto(r.name, r.options);
                break;
            case Request::Show:
                applyShowOverlay(r.name, r.options);
                break;
            case Request::Hide:
                applyHideOverlay(r.options.effect, r.options.time);
                break;
            case Request::Remove:
                applyRemove(r.name);
                break;
            }
            busy = false;
        }
    }

    void update() {
        if (busy) return;
        // The done callback runs inside advanceEffect and calls hooks, so their requests have to
        // wait for the pump() below, when the old effect has been cleared away.
        busy = true;
        advanceEffect();
        busy = false;
        pump();
    }

    // --- effects ---

    static void apply(const Track& t, float v, float cx, float cy) {
        Group& g = *t.view;
        switch (t.channel) {
        case Channel::Alpha:
            g.alpha = v;
            break;
        case Channel::X:
            g.x = v;
            break;
        case Channel::Y:
            g.y = v;
            break;
        case Channel::Zoom: // about the screen's centre
            g.xScale = g.yScale = v;
            // The offset makes up for scaling about the view's own origin. With cx = 240 and v =
            // 0.5, x becomes 120, and the centre lands at 120 + 0.5 * 240 = 240, where it was.
            g.x = cx * (1 - v);
            g.y = cy * (1 - v);
            break;
        }
    }

    // Puts the views where they belong at a given time. Before its start a track holds its from
    // value, and after its end its to value, so finished tracks stay put. In a "fade" of 400 ms,
    // at 300 ms the old view is at alpha 0 and the new one, which started at 200, is halfway at
    // 0.5.
    void applyTracks(double elapsed) {
        const float cx = engine.contentWidth() / 2, cy = engine.contentHeight() / 2;
        for (const Track& t : effect->tracks) {
            float k;
            if (elapsed <= t.start)
                k = 0;
            else if (t.length <= 0 || elapsed >= t.start + t.length)
                k = 1;
            else
                k = ease(t.easing, static_cast<float>((elapsed - t.start) / t.length));
            apply(t, t.from + (t.to - t.from) * k, cx, cy);
        }
    }

    // The pictures of a view about to come on, made off the frame while the effect waits.
    void warm(const std::shared_ptr<Group>& view) {
        if (PictureWarmer* w = engine.pictureWarmer())
            guarded("warm pictures", [&] { w->warm(*view, ScreenMapping::of(engine)); });
    }

    // Takes over the last part of a change. With nothing to animate, done runs before this returns
    // and no effect is left behind, so pump() can go straight on to the next request.
    void startEffect(std::vector<Track> tracks, double length, std::function<void()> done) {
        if (tracks.empty() || length <= 0) {
            guarded("scene change", done);
            return;
        }
        effect = Effect{std::move(tracks), now(), length, std::move(done)};
        const PictureWarmer* w = engine.pictureWarmer();
        // Only pictures still being made by now cause a hold, which is why callers warm the view
        // before they start the effect.
        effect->held = w && w->warming();
        // Places the views at their first step right away; otherwise the incoming view could be
        // drawn at its final place before the first update.
        applyTracks(0);
    }

    void advanceEffect() {
        if (!effect) return;
        if (effect->held) {
            PictureWarmer* w = engine.pictureWarmer();
            if (w) guarded("warm pictures", [&] { w->work(); });
            // While held, the tracks stay at their first step. The wait ends when the warmer is
            // finished, when it no longer exists or when the limit has passed.
            if (w && w->warming() && now() - effect->startedAt < kMaxHoldMs) return;
            // Ready: the effect's own time starts now.
            effect->held = false;
            effect->startedAt = now();
        }
        const double elapsed = now() - effect->startedAt;
        // Applied before the end is tested, so the last update leaves the views exactly at their
        // final values even when it comes late.
        applyTracks(elapsed);
        if (elapsed < effect->length) return;
        // Moved out and cleared before the call, so hooks run by done find no transition in
        // progress and the callback is not destroyed while it runs.
        auto done = std::move(effect->done);
        effect.reset();
        if (done) guarded("scene change", done);
    }

    // Tracks for a change from old (may be null) to next.
    std::vector<Track> changeTracks(const std::string& name, double T, const std::shared_ptr<Group>& old,
                                    const std::shared_ptr<Group>& next) {
        // The actual sizes include the area of the bars, so a view that slides by W or H leaves
        // that area as well.
        const float W = width(), H = height();
        std::vector<Track> t;
        auto add = [&](const std::shared_ptr<Group>& v, Channel c, float from, float to, double start,
                       double len, Easing e) {
            // On the first change there is no old view, and its tracks are simply left out.
            if (v) t.push_back({v, c, from, to, start, len, e});
        };
        const Easing move = Easing::OutQuad;
        if (name == "fade") {
            add(old, Channel::Alpha, 1, 0, 0, T / 2, Easing::Linear);
            add(next, Channel::Alpha, 0, 1, T / 2, T / 2, Easing::Linear);
        } else if (name == "crossFade") {
            add(old, Channel::Alpha, 1, 0, 0, T, Easing::Linear);
            add(next, Channel::Alpha, 0, 1, 0, T, Easing::Linear);
        } else if (name == "fromRight") {
            // The "from" effects move only the new view. The old one stays where it is until done
            // detaches it.
            add(next, Channel::X, W, 0, 0, T, move);
        } else if (name == "fromLeft") {
            add(next, Channel::X, -W, 0, 0, T, move);
        } else if (name == "fromTop") {
            add(next, Channel::Y, -H, 0, 0, T, move);
        } else if (name == "fromBottom") {
            add(next, Channel::Y, H, 0, 0, T, move);
        } else if (name == "slideLeft") {
            add(old, Channel::X, 0, -W, 0, T, move);
            add(next, Channel::X, W, 0, 0, T, move);
        } else if (name == "slideRight") {
            add(old, Channel::X, 0, W, 0, T, move);
            add(next, Channel::X, -W, 0, 0, T, move);
        } else if (name == "slideUp") {
            add(old, Channel::Y, 0, -H, 0, T, move);
            add(next, Channel::Y, H, 0, 0, T, move);
        } else if (name == "slideDown") {
            add(old, Channel::Y, 0, H, 0, T, move);
            add(next, Channel::Y, -H, 0, 0, T, move);
        } else if (name == "zoomOutIn") {
            // The halves follow each other: the old view shrinks to nothing by T / 2, and only
            // then does the new one grow.
            add(old, Channel::Zoom, 1, 0, 0, T / 2, Easing::InQuad);
            add(next, Channel::Zoom, 0, 1, T / 2, T / 2, Easing::OutQuad);
        }
        return t;
    }

    // An overlay's own entrance (entering) or exit, by the same names.
    std::vector<Track> overlayTracks(const std::string& name, double T, const std::shared_ptr<Group>& v,
                                     bool entering) {
        const float W = width(), H = height();
        Channel c = Channel::Alpha;
        float off = 0; // where the view is when it is out
        if (name == "fade" || name == "crossFade") {
            c = Channel::Alpha;
        } else if (name == "zoomOutIn") {
            c = Channel::Zoom;
        } else if (name == "fromRight") {
            c = Channel::X, off = W;
        } else if (name == "fromLeft") {
            c = Channel::X, off = -W;
        } else if (name == "fromTop") {
            c = Channel::Y, off = -H;
        } else if (name == "fromBottom") {
            c = Channel::Y, off = H;
        } else if (name == "slideLeft") { // moves leftwards: in from the right, out to the left
            c = Channel::X, off = entering ? W : -W;
        } else if (name == "slideRight") {
            c = Channel::X, off = entering ? -W : W;
        } else if (name == "slideUp") {
            c = Channel::Y, off = entering ? H : -H;
        } else if (name == "slideDown") {
            c = Channel::Y, off = entering ? -H : H;
        } else {
            return {};
        }
        // Alpha and zoom are 1 when shown and 0 when hidden, while a position is 0 when shown and
        // off when hidden. With W = 480, "slideLeft" enters from 480 to 0 and leaves from 0 to
        // -480.
        const float shown = (c == Channel::Alpha || c == Channel::Zoom) ? 1.0f : 0.0f;
        const float hidden = (c == Channel::Alpha || c == Channel::Zoom) ? 0.0f : off;
        const Easing e = c == Channel::Alpha ? Easing::Linear : (entering ? Easing::OutQuad : Easing::InQuad);
        if (entering) return {{v, c, hidden, shown, 0, T, e}};
        return {{v, c, shown, hidden, 0, T, e}};
    }

    // Settles whether a change is animated. Without a name, with a time of zero or less, or with a
    // name that is not in kEffects, it is made at once; only the unknown name is worth a warning.
    std::string checkedEffect(const std::string& name, double time) {
        if (name.empty() || time <= 0) return "";
        if (!knownEffect(name)) {
            logWarn("scenes: unknown effect \"" + name + "\", changing at once");
            return "";
        }
        return name;
    }

    // --- scenes ---

    std::unique_ptr<Scene> build(const std::string& name) {
        auto f = factories.find(name);
        if (f == factories.end()) {
            logError("scenes: no scene named \"" + name + "\"");
            return nullptr;
        }
        std::unique_ptr<Scene> s;
        guarded("scene factory", [&] { s = f->second(); });
        if (!s) {
            logError("scenes: the factory of \"" + name + "\" made nothing");
            return nullptr;
        }
        // These members are filled in after the factory has returned, so a scene's constructor
        // must not use engine(), view() or scope(). From create() on they are set.
        s->name_ = name;
        s->engine_ = &engine;
        s->view_ = newGroup();
        s->view_->name = name;
        s->scope_ = std::make_unique<SceneScope>(engine.timers(), engine.transitions());
        return s;
    }

    // Looks only among cached scenes: null means the scene has not been built or was removed. An
    // overlay is never found here.
    Scene* find(const std::string& name) const {
        auto it = cache.find(name);
        return it == cache.end() ? nullptr : it->second.get();
    }

    void applyGoto(const std::string& name, const SceneOptions& o) {
        if (!factories.count(name)) {
            logError("scenes: no scene named \"" + name + "\"");
            return;
        }
        if (name == currentName && !overlay) {
            logInfo("scenes: \"" + name + "\" is already on screen");
            return;
        }
        if (overlay) closeOverlay(true, false); // leaving the scene takes its overlay along
        // Going to the current scene while an overlay is up amounts to closing the overlay; the
        // scene itself gets no hooks.
        if (name == currentName) return;

        Scene* next = find(name);
        if (!next) {
            auto made = build(name);
            if (!made) return;
            next = made.get();
            // Cached before create() runs, so the scene can already be looked up by name from
            // inside it. currentName still names the old scene at that point.
            cache[name] = std::move(made);
            guarded("scene create", [&] { next->create(o.params); });
            if (find(name) != next) return; // the scene discarded itself while being built
        }
        Scene* old = find(currentName);
        const std::string oldName = currentName;
        // The names change before hideWill and showWill, so both hooks see the new scene as the
        // current one.
        previousName = currentName;
        currentName = name;

        auto nextView = next->view_;
        resetView(*nextView);
        engine.sceneLayer().insert(nextView);
        std::shared_ptr<Group> oldView = old ? old->view_ : nullptr;
        if (old) {
            guarded("scene hideWill", [&] { old->hideWill(); });
            old->scope_->cancel(); // what it left running stops with its showing
        }
        guarded("scene showWill", [&] { next->showWill(o.params); });
        // Comes after showWill, so that what the hook adds to the view is warmed too.
        if (!o.effect.empty()) warm(nextView);

        // Copied because the request lives only for one round of pump(), whereas done may run many
        // frames later. For the same reason done keeps the scenes' names and looks them up again
        // instead of holding pointers to them.
        const SceneParams params = o.params;
        auto done = [this, name, oldName, oldView, params] {
            if (oldView && oldName != currentName) {
                // The old view leaves the tree but stays whole for its next showing.
                if (auto* p = oldView->parent()) p->detach(oldView.get());
                resetView(*oldView);
            }
            if (Scene* old = find(oldName); old && oldName != currentName)
                guarded("scene hideDid", [&] { old->hideDid(); });
            if (Scene* next = find(name)) guarded("scene showDid", [&] { next->showDid(params); });
        };
        const std::string fx = checkedEffect(o.effect, o.time);
        startEffect(changeTracks(fx, o.time, oldView, nextView), o.time, done);
    }

    void applyShowOverlay(const std::string& name, const SceneOptions& o) {
        auto made = build(name);
        if (!made) return;
        // The new overlay is built first, so an unknown name or a failing factory leaves the one
        // on screen alone.
        if (overlay) closeOverlay(true, true);
        overlay = std::move(made);
        overlayName = name;
        Scene* ov = overlay.get();
        guarded("overlay create", [&] { ov->create(o.params); });
        // The hook may have brought the overlay to an end, for instance by shutting the manager
        // down. ov is only compared here, not followed, since it could be dangling.
        if (overlay.get() != ov) return;
        if (o.isModal) {
            // Invisible and everywhere: a modal overlay takes every touch meant for what is below.
            blocker = std::make_shared<Rect>(100000.0f, 100000.0f);
            blocker->x = engine.contentWidth() / 2;
            blocker->y = engine.contentHeight() / 2;
            blocker->isVisible = false;
            blocker->isHitTestable = true;
            blocker->name = "modalBlocker";
            blocker->addTouchListener([](TouchEvent&) { return true; });
            blocker->addTapListener([](TapEvent&) { return true; });
            engine.overlayLayer().insert(blocker);
        }
        resetView(*ov->view_);
        engine.overlayLayer().insert(ov->view_);
        guarded("overlay showWill", [&] { ov->showWill(o.params); });
        if (!o.effect.empty()) warm(ov->view_);
        // The scene below hears of the overlay before the entrance starts, while overlayEnded
        // reaches it only after the overlay has been taken off.
        if (Scene* below = find(currentName)) guarded("overlayBegan", [&] { below->overlayBegan(name); });
        const SceneParams params = o.params;
        auto done = [this, ov, params] {
            if (overlay.get() == ov) guarded("overlay showDid", [&] { ov->showDid(params); });
        };
        const std::string fx = checkedEffect(o.effect, o.time);
        // From its first frame until it has been fully on screen a moment: a tap already on its way
        // was meant for what lay there before.
        settleUntil = now() + (fx.empty() ? 0 : o.time) + SceneManager::kOverlaySettleMs;
        startEffect(fx.empty() ? std::vector<Track>{} : overlayTracks(fx, o.time, ov->view_, true), o.time,
                    done);
    }

    void applyHideOverlay(const std::string& effectName, double time) {
        if (!overlay) {
            logInfo("scenes: no overlay to hide");
            return;
        }
        Scene* ov = overlay.get();
        guarded("overlay hideWill", [&] { ov->hideWill(); });
        if (overlay.get() != ov) return;
        // hideWill has been called already, so closeOverlay is told to leave it out. Until the
        // exit is over the overlay stays in the tree and its blocker keeps taking touches.
        auto done = [this, ov] {
            if (overlay.get() == ov) closeOverlay(false, true);
        };
        const std::string fx = checkedEffect(effectName, time);
        startEffect(fx.empty() ? std::vector<Track>{} : overlayTracks(fx, time, ov->view_, false), time,
                    done);
    }

    // Takes the overlay off for good: hideDid, destroy, and the notice to the scene below.
    void closeOverlay(bool callHideWill, bool notify) {
        // Moved out first, so the hooks below find no overlay registered. The scene lives in this
        // local until the function returns, which keeps it valid through its last hooks.
        std::unique_ptr<Scene> ov = std::move(overlay);
        const std::string name = std::move(overlayName);
        overlayName.clear();
        if (blocker) blocker->removeSelf();
        blocker.reset();
        if (!ov) return;
        if (callHideWill) guarded("overlay hideWill", [&] { ov->hideWill(); });
        guarded("overlay hideDid", [&] { ov->hideDid(); });
        guarded("overlay destroy", [&] { ov->destroy(); });
        ov->scope_->end();
        ov->view_->removeSelf();
        // The second tap of a double tap on its button must not land on what it uncovered.
        settleUntil = now() + SceneManager::kOverlaySettleMs;
        if (notify)
            if (Scene* below = find(currentName)) guarded("overlayEnded", [&] { below->overlayEnded(name); });
    }

    void applyRemove(const std::string& name) {
        if (name == currentName) {
            logInfo("scenes: \"" + name + "\" is on screen and stays");
            return;
        }
        auto it = cache.find(name);
        if (it == cache.end()) return;
        // Taken out of the cache before destroy() runs, so a lookup by name no longer finds it.
        // The next change to this scene builds a fresh one, provided its factory is still
        // registered.
        std::unique_ptr<Scene> s = std::move(it->second);
        cache.erase(it);
        guarded("scene destroy", [&] { s->destroy(); });
        s->scope_->end();
        s->view_->removeSelf();
    }

    // The back key goes to the current scene, also while an overlay is up (overlays keep none).
    bool back() {
        Scene* s = find(currentName);
        if (!s || !s->scope_->onBack) return false;
        // Stays false unless the handler reports that it used the key, so the caller can tell
        // whether to act on it.
        bool handled = false;
        guarded("back key", [&] { handled = s->scope_->onBack(); });
        return handled;
    }

    void shutdown() {
        if (shuttingDown) return;
        // Set before any hook runs: requests made from destroy() are then dropped, and the cache
        // cannot change while it is walked below.
        shuttingDown = true;
        queue.clear();
        // An unfinished change is dropped without its done callback, so hideDid and showDid are
        // not called for it.
        effect.reset();
        if (overlay) {
            guarded("overlay destroy", [&] { overlay->destroy(); });
            overlay->scope_->end();
            overlay->view_->removeSelf();
            overlay.reset();
        }
        if (blocker) blocker->removeSelf();
        for (auto& entry : cache) {
            auto& s = entry.second; // a named variable: clang 14 (the web's) cannot capture bindings
            guarded("scene destroy", [&] { s->destroy(); });
            s->scope_->end();
            s->view_->removeSelf();
        }
        cache.clear();
    }
};

SceneManager::SceneManager(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

// Shutting down twice does no harm, so the owner may call shutdown() earlier, while the things
// that scenes use in destroy() still exist.
SceneManager::~SceneManager() {
    impl_->shutdown();
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    if (name.empty() || !factory) return;
    // A later registration replaces the factory, but a scene already in the cache is kept and goes
    // on being used until it is removed.
    impl_->factories[name] = std::move(factory);
}

bool SceneManager::hasScene(const std::string& name) const {
    return impl_->factories.count(name) != 0;
}

// The change may still be pending when this returns, as it is inside a handler or during an
// effect. current() then still gives the old scene.
void SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    impl_->request({Impl::Request::Goto, name, std::move(options)});
}

void SceneManager::showOverlay(const std::string& name, SceneOptions options) {
    impl_->request({Impl::Request::Show, name, std::move(options)});
}

void SceneManager::hideOverlay(const std::string& effect, double time) {
    SceneOptions o;
    o.effect = effect;
    o.time = time;
    impl_->request({Impl::Request::Hide, "", std::move(o)});
}

void SceneManager::removeScene(const std::string& name) {
    impl_->request({Impl::Request::Remove, name, {}});
}

std::string SceneManager::currentName() const {
    return impl_->currentName;
}
std::string SceneManager::previousName() const {
    return impl_->previousName;
}
std::string SceneManager::overlayName() const {
    return impl_->overlayName;
}
Scene* SceneManager::current() const {
    return impl_->find(impl_->currentName);
}
Scene* SceneManager::overlay() const {
    return impl_->overlay.get();
}
Scene* SceneManager::cached(const std::string& name) const {
    return impl_->find(name);
}
// Also true while an effect is held at its first step waiting for pictures.
bool SceneManager::isTransitioning() const {
    return impl_->effect.has_value();
}
// Nothing resets settleUntil; the clock just passes it. Its starting value of -1 keeps this false
// on a clock that starts at zero until an overlay has come or gone.
bool SceneManager::isSettling() const {
    return impl_->now() < impl_->settleUntil;
}

bool SceneManager::back() {
    return impl_->back();
}

void SceneManager::update() {
    impl_->update();
}

void SceneManager::shutdown() {
    impl_->shutdown();
}

} // namespace eng
