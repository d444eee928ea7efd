// TEMPORARY local stand-in for the core, never committed.
#include <algorithm>
#include <cmath>
#include <map>
#include "engine/Engine.hpp"
namespace eng {
// Declared here because the Engine constructor below calls it.
std::unique_ptr<Audio> makeNullAudio();
DisplayObject::~DisplayObject() = default;
Rect2 DisplayObject::localBounds() const { return {-anchorX * width(), -anchorY * height(), width(), height()}; }
void DisplayObject::removeSelf() { if (parent_) { auto keep = parent_->detach(this); } markRemoved(); }
void DisplayObject::markRemoved() { removed_ = true; }
// Scale applies first, then rotation, then position. Without rotation, a point at 10 with xScale 2
// and x = 100 lands at 120, not 220.
Affine DisplayObject::localTransform() const { return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale); }
// Multiplies up through the parents at each call; nothing is cached, so a change to x or scale
// shows at once.
Affine DisplayObject::worldTransform() const { return parent_ ? parent_->worldTransform() * localTransform() : localTransform(); }
Vec2 DisplayObject::localToContent(Vec2 p) const { return worldTransform().apply(p); }
Vec2 DisplayObject::contentToLocal(Vec2 p) const { return worldTransform().inverse().apply(p); }
Rect2 DisplayObject::contentBounds() const { return {}; }
// The point is brought into local space instead of turning the bounds outward, so a rotated or
// scaled object is tested against its plain rectangle.
bool DisplayObject::hitTest(Vec2 p) const { Vec2 l = contentToLocal(p); return localBounds().contains(l.x, l.y); }
// Ids count from 1 in order of adding and are shared by touch and tap listeners. Each entry fills
// one callback and leaves the other null, which dispatchTap() checks.
int DisplayObject::addTouchListener(TouchListener l) { listeners_.push_back({(int)listeners_.size() + 1, l, nullptr}); return (int)listeners_.size(); }
int DisplayObject::addTapListener(TapListener l) { listeners_.push_back({(int)listeners_.size() + 1, nullptr, l}); return (int)listeners_.size(); }
void DisplayObject::removeListener(int) {}
bool DisplayObject::hasTouchListeners() const { return false; }
bool DisplayObject::hasTapListeners() const { return false; }
bool DisplayObject::dispatchTouch(TouchEvent&) { return false; }
// The first listener that returns true ends the dispatch, so order of adding matters.
bool DisplayObject::dispatchTap(TapEvent& e) { for (auto& l : listeners_) if (l.tap && l.tap(e)) return true; return false; }
void DisplayObject::toFront() {}
void DisplayObject::toBack() {}
Group::~Group() = default;
// A child has one parent, so it leaves the old one first. Inserting it again into the same group
// moves it to the end: a, b, c becomes b, c, a. The child must not be null.
void Group::insert(const std::shared_ptr<DisplayObject>& c) { if (c->parent_) c->parent_->detach(c.get()); c->parent_ = this; children_.push_back(c); }
// The index is clamped after the detach, against the shortened list: -1 goes to the front and 99
// to the end.
void Group::insert(int i, const std::shared_ptr<DisplayObject>& c) { if (c->parent_) c->parent_->detach(c.get()); c->parent_ = this; children_.insert(children_.begin() + std::clamp(i, 0, (int)children_.size()), c); }
int Group::indexOf(const DisplayObject* c) const { for (size_t i = 0; i < children_.size(); ++i) if (children_[i].get() == c) return (int)i; return -1; }
// Takes a copy of the pointer before erasing, so the child outlives its removal from the list and
// is handed to the caller. Gives null if c is not a child.
std::shared_ptr<DisplayObject> Group::detach(DisplayObject* c) { int i = indexOf(c); if (i < 0) return nullptr; auto s = children_[i]; children_.erase(children_.begin() + i); s->parent_ = nullptr; return s; }
// Walks a copy, since each removeSelf() erases from children_.
void Group::removeAll() { auto k = children_; for (auto& c : k) c->removeSelf(); }
Rect2 Group::localBounds() const { return {}; }
// A group is hit only through its children, so gaps between them miss and an empty group is never
// hit.
bool Group::hitTest(Vec2 p) const { for (auto& c : children_) if (c->hitTest(p)) return true; return false; }
// The mark goes down the whole subtree, so a descendant can tell that an ancestor was taken away.
void Group::markRemoved() { DisplayObject::markRemoved(); for (auto& c : children_) c->markRemoved(); }
Rect2 Container::localBounds() const { return DisplayObject::localBounds(); }
bool Container::hitTest(Vec2 p) const { return Group::hitTest(p); }
Rect2 Line::localBounds() const { return {}; }
// One provider for all texts. While none is set, Text::measure() falls back to an estimate.
static std::shared_ptr<TextMetrics> gMetrics;
void setTextMetrics(std::shared_ptr<TextMetrics> m) { gMetrics = std::move(m); }
TextMetrics* textMetrics() { return gMetrics.get(); }
Text::Text(std::string t, std::string f, float s) : DisplayObject(Kind::Text), text_(std::move(t)), font_(std::move(f)), size_(s) {}
// This and the other setters drop the cached size; a new property that affects the size has to do
// the same.
void Text::setText(std::string t) { text_ = std::move(t); measured_ = false; }
void Text::setFont(std::string f) { font_ = std::move(f); measured_ = false; }
void Text::setFontSize(float s) { size_ = s; measured_ = false; }
void Text::setWrapWidth(float w) { wrap_ = w; measured_ = false; }
// Measured on first demand and kept until a setter clears it. Without a provider the width is half
// the font size per byte, so "hello" at 14 is 35 wide and 16.8 high, and é counts twice.
void Text::measure() const { if (measured_) return; if (gMetrics) { auto v = gMetrics->measure(text_, font_, size_, wrap_); mw_ = v.x; mh_ = v.y; } else { mw_ = size_ * 0.5f * text_.size(); mh_ = size_ * 1.2f; } measured_ = true; }
float Text::width() const { measure(); return mw_; }
float Text::height() const { measure(); return mh_; }
// With a null parent the returned pointer is the sole owner, so the caller has to keep it. The
// other factories here follow the same pattern.
std::shared_ptr<Group> newGroup(Group* p) { auto g = std::make_shared<Group>(); if (p) p->insert(g); return g; }
std::shared_ptr<Container> newContainer(Group* p, float w, float h) { auto g = std::make_shared<Container>(w, h); if (p) p->insert(g); return g; }
std::shared_ptr<Image> newImage(Group* p, const std::string& path, float w, float h) { auto g = std::make_shared<Image>(path, w, h); if (p) p->insert(g); return g; }
// cx and cy go straight into x and y, the spot where the anchor sits. Callers that then set the
// anchors to 0 are in effect giving the top-left corner.
std::shared_ptr<Rect> newRect(Group* p, float cx, float cy, float w, float h) { auto g = std::make_shared<Rect>(w, h); g->x = cx; g->y = cy; if (p) p->insert(g); return g; }
std::shared_ptr<Circle> newCircle(Group* p, float cx, float cy, float r) { auto g = std::make_shared<Circle>(r); g->x = cx; g->y = cy; if (p) p->insert(g); return g; }
std::shared_ptr<Line> newLine(Group* p, std::vector<Vec2> pts) { auto g = std::make_shared<Line>(); g->points = std::move(pts); if (p) p->insert(g); return g; }
std::shared_ptr<Text> newText(Group* p, const std::string& t, float cx, float cy, const std::string& f, float s) { auto g = std::make_shared<Text>(t, f, s); g->x = cx; g->y = cy; if (p) p->insert(g); return g; }
float ease(Easing, float t) { return t; }
void Transition::cancel() { cancelled_ = true; }
void Transition::pause() {}
void Transition::resume() {}
// Has to cover the same properties as setProp() below: one missing here would animate from 0, one
// missing there would not move.
float getProp(const DisplayObject& o, Prop p) { switch (p) { case Prop::X: return o.x; case Prop::Y: return o.y; case Prop::Rotation: return o.rotation; case Prop::XScale: return o.xScale; case Prop::YScale: return o.yScale; case Prop::Alpha: return o.alpha; default: return 0; } }
void setProp(DisplayObject& o, Prop p, float v) { switch (p) { case Prop::X: o.x = v; break; case Prop::Y: o.y = v; break; case Prop::Rotation: o.rotation = v; break; case Prop::XScale: o.xScale = v; break; case Prop::YScale: o.yScale = v; break; case Prop::Alpha: o.alpha = v; break; default: break; } }
TransitionHandle TransitionService::to(const std::shared_ptr<DisplayObject>& t, std::initializer_list<std::pair<Prop, float>> props, TransitionSpec spec) {
  auto h = std::make_shared<Transition>(); h->target_ = t; h->spec_ = std::move(spec); h->startAt_ = clock_.now();
  // The start value is read now, so a transition begun in the middle of another goes on from where
  // the object stands.
  for (auto& [p, v] : props) h->channels_.push_back({p, v, getProp(*t, p)}); transitions_.push_back(h); return h; }
TransitionHandle TransitionService::from(const std::shared_ptr<DisplayObject>& t, std::initializer_list<std::pair<Prop, float>> props, TransitionSpec spec) { return to(t, props, spec); }
TransitionHandle TransitionService::value(std::function<void(float)>, float, float, TransitionSpec, std::weak_ptr<const void>) { return std::make_shared<Transition>(); }
void TransitionService::update() {
  // Walks a copy because an onComplete may start a transition, which appends to transitions_.
  auto list = transitions_;
  // The target is held weakly; once it is gone the transition ends without calling onComplete.
  for (auto& h : list) { if (!h->isActive()) continue; auto t = h->target_.lock(); if (!t) { h->done_ = true; continue; }
    // Progress from 0 to 1: 75 ms into 300 is 0.25, which takes alpha from 1 to 0.75 on its way to
    // 0. The floor of 1 ms avoids dividing by zero, and the cap prevents overshoot.
    float k = std::min(1.0, (clock_.now() - h->startAt_) / std::max(1.0, h->spec_.time));
    for (auto& c : h->channels_) setProp(*t, c.prop, c.start + (c.target - c.start) * k);
    // Marked done before the callback, so code run from it no longer finds the transition active.
    if (k >= 1) { h->done_ = true; if (h->spec_.onComplete) h->spec_.onComplete(); } }
  // Transitions added by callbacks are still active and stay; they get their first step at the
  // next update.
  transitions_.erase(std::remove_if(transitions_.begin(), transitions_.end(), [](auto& h) { return !h->isActive(); }), transitions_.end()); }
void TransitionService::cancel(const DisplayObject*) {}
void TransitionService::cancelAll() {}
void TransitionService::pauseAll() {}
void TransitionService::resumeAll() {}
size_t TransitionService::activeCount() const { return transitions_.size(); }
void TimerService::update() {}
struct SceneManager::Impl { Engine* e; std::map<std::string, SceneFactory> f; std::unique_ptr<Scene> cur; std::string name, pending; };
SceneManager::SceneManager(Engine& e) : impl_(std::make_unique<Impl>()) { impl_->e = &e; }
SceneManager::~SceneManager() = default;
void SceneManager::registerScene(const std::string& n, SceneFactory f) { impl_->f[n] = f; }
// Only notes the name; the switch waits for update(). Of several calls before that, the last one
// wins.
void SceneManager::gotoScene(const std::string& n, SceneOptions) { impl_->pending = n; }
// Cleared before the scene is built, so a gotoScene() made from create() survives until the next
// update.
void SceneManager::update() { if (impl_->pending.empty()) return; auto n = impl_->pending; impl_->pending.clear();
  // The name must have been registered, since calling an empty factory throws. Name, engine and
  // view are set before create() so the scene can use them there. Until the end of this line,
  // currentName() still gives the previous scene.
  auto s = impl_->f[n](); s->name_ = n; s->engine_ = impl_->e; s->view_ = newGroup(&impl_->e->sceneLayer()); s->create(nullptr); s->showWill(nullptr); s->showDid(nullptr); impl_->cur = std::move(s); impl_->name = n; }
std::string SceneManager::currentName() const { return impl_->name; }
struct Engine::Input {};
// Timers and transitions are given the same clock, which starts at 0 and is moved on by step().
Engine::Engine(LaunchOptions o) : options_(std::move(o)), clock_(0), timers_(clock_), transitions_(clock_), audio_(makeNullAudio()) {
  stage_ = std::make_shared<Group>(); sceneLayer_ = newGroup(stage_.get()); overlayLayer_ = newGroup(stage_.get()); toastLayer_ = newGroup(stage_.get()); alertLayer_ = newGroup(stage_.get());
  scenes_ = std::make_unique<SceneManager>(*this); }
// Scenes go first, while the layers and services they may use still exist.
Engine::~Engine() { scenes_.reset(); }
void Engine::setPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }
void Engine::configureScreen(float cw, float ch, int pw, int ph) {
  // The smaller ratio makes the whole content area fit. For 480 by 320 on 1920 by 1080 the scale
  // is 3.375, the visible width about 568.9 and originX about -44.4, so the extra width is split
  // evenly between both sides.
  contentW_ = cw; contentH_ = ch; pixelW_ = pw; pixelH_ = ph; pixelScale_ = std::min(pw / cw, ph / ch);
  actualW_ = pw / pixelScale_; actualH_ = ph / pixelScale_; originX_ = (cw - actualW_) / 2; originY_ = (ch - actualH_) / 2; }
// Needs configureScreen() first. With the numbers above, pixel 0 maps to about -44.4 and pixel 960
// to 240, the middle of the content.
Vec2 Engine::pixelToContent(float px, float py) const { return {px / pixelScale_ + originX_, py / pixelScale_ + originY_}; }
void Engine::injectTouch(TouchPhase, float, float, int) {}
void Engine::injectKey(const std::string&, KeyPhase) {}
void Engine::injectSystem(SystemEventType) {}
void Engine::injectTextInput(const std::string&) {}
// Order matters: transitions read the advanced clock, and scenes come last, so a gotoScene() from
// an onComplete takes effect in the same step.
void Engine::step(double ms) { clock_.advance(ms); transitions_.update(); scenes_->update(); }
} // namespace eng
