/*
 * Plays the game unattended by injecting touches and back keys into the engine. A frame listener
 * fires queued, timed steps; once the queue is empty and readyAt_ has passed, it takes a snapshot
 * with look() and lets decide() pick the handler for the scene on top, which queues the next
 * gesture. A day runs through playDay(), onReport(), the store and back to the report, where the
 * record held in pending_ is completed and delivered. Nothing happens before start(), and finish()
 * ends the run for good.
 */
#include "game/autoplay/Autoplayer.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/SceneNames.hpp"
#include "game/SessionState.hpp"
#include "game/datas/storeRules.hpp"

namespace grubbly::autoplay {

namespace {

// The player's finger: an id of its own, so a mouse in the window never takes over its touch.
constexpr int kFinger = 7;
// The store's first hint asks for a purchase: a new player makes it.
constexpr int firstPurchaseHint = 10;
// Counted from settledAt_, so it comes on top of the settling time.
constexpr double kWatchRewardMs = 1200;

// Two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
double rounded(double v) {
    return std::round(v * 100) / 100;
}

bool nonEmpty(const Rect2& r) {
    return r.w > 0 && r.h > 0;
}

// The size test comes first because std::equal would otherwise read past the end of a shorter
// whole. An empty part is a prefix of anything.
bool prefixOf(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The pointer leads into the snapshot d and dies with it; null means the desk has no such piece.
const DeskPiece* pieceNamed(const Day& d, const std::string& name) {
    if (name == d.bottomBun.name) return &d.bottomBun;
    if (name == d.topBun.name) return &d.topBun;
    for (const auto& c : d.containers)
        if (c.name == name) return &c;
    return nullptr;
}

const DeskPiece* bottleNamed(const Day& d, const std::string& name) {
    for (const auto& b : d.bottles)
        if (b.name == name) return &b;
    return nullptr;
}

const DeskPiece* sideNamed(const Day& d, const std::string& name) {
    for (const auto& s : d.sides)
        if (s.name == name) return &s;
    return nullptr;
}

// Every piece and sauce of the order has its place on the desk.
bool buildable(const Day& d, const Customer& c) {
    // An order without layers or sauces passes, so callers test for empty layers themselves.
    for (const auto& l : c.layers)
        if (!pieceNamed(d, l)) return false;
    for (const auto& s : c.sauces)
        if (!bottleNamed(d, s)) return false;
    return true;
}

// The burger on the board is on its way to this customer's order.
bool fits(const Day& d, const Customer& c) {
    // Order counts, not just content. For layers a, b, c, a board of a, b fits while it carries no
    // sauce; with all three down, the sauces so far must be the first ones of the order.
    if (c.layers.empty() || !prefixOf(d.onBoard, c.layers)) return false;
    if (d.onBoard.size() < c.layers.size()) return d.saucesOnBoard.empty();
    return prefixOf(d.saucesOnBoard, c.sauces);
}

// Matching lists are not enough: the desk must also report the burger complete.
bool done(const Day& d, const Customer& c) {
    return d.complete && d.onBoard == c.layers && d.saucesOnBoard == c.sauces;
}

// Leaves out the card's box and shown flag, which describe only the present screen, while the plan
// keeps its knowledge across looks.
KnownItem known(const Card& c) {
    KnownItem k;
    k.itemId = c.itemId;
    k.type = c.type;
    k.price = c.price;
    k.orderPrice = c.orderPrice;
    k.effect = c.effect;
    k.owned = c.owned;
    k.inUse = c.inUse;
    k.login = c.login;
    return k;
}

// The words must equal Confirm::action, since onConfirm() compares them to recognise the purchase
// it asked for.
const char* actionFor(StoreMove::Kind k) {
    switch (k) {
    case StoreMove::Buy:
        return "buy";
    case StoreMove::Use:
        return "use";
    case StoreMove::NotUse:
        return "notUse";
    }
    return "";
}

} // namespace

std::string DayRecord::json() const {
    // The ordered variant keeps the keys in the order they are set here; the plain json type would
    // sort them.
    nlohmann::ordered_json j;
    j["day"] = day;
    j["earned"] = earned;
    j["tips"] = tips;
    j["waste"] = waste;
    j["stars"] = stars;
    j["served"] = served;
    j["lost"] = lost;
    j["cash"] = cash;
    j["bought"] = bought;
    j["serviceSeconds"] = rounded(serviceSeconds);
    j["openSeconds"] = openSeconds;
    j["lengthSeconds"] = rounded(lengthSeconds);
    return j.dump();
}

// A day count of zero or less still plays one day.
Autoplayer::Autoplayer(SessionState& state, int days, Pace pace)
    : state_(state), days_(std::max(1, days)), pace_(pace),
      plan_(storeRules::ingredientLimit(state.settings.device.tall)) {}

Autoplayer::~Autoplayer() {
    // The engine may be gone first; its expired lifetime handle then keeps this from calling into
    // it.
    if (listener_ && !alive_.expired()) state_.engine->removeListener(listener_);
}

void Autoplayer::start() {
    eng::Engine& e = *state_.engine;
    alive_ = e.lifetime();
    // The stuck timer runs from here until the first report renews it.
    lastProgress_ = e.clock().now();
    listener_ = e.addFrameListener([this](double now) { frame(now); });
}

// --- Hands ----------------------------------------------------------------------------------

void Autoplayer::tap(Vec2 p) {
    // Began is due at once and goes out in the same frame, through the second fire() in frame(). A
    // caller wanting another pause sets readyAt_ after this call, as it is overwritten here; a
    // shorter one cannot cut the gesture, because frame() waits for the queue to empty.
    steps_.push_back({Step::Began, now_, p});
    steps_.push_back({Step::Ended, now_ + pace_.holdMs, p});
    readyAt_ = now_ + pace_.holdMs + pace_.tapGapMs;
}

void Autoplayer::drag(Vec2 from, Vec2 to, double ms) {
    steps_.push_back({Step::Began, now_, from});
    // About sixty moves a second, and never fewer than two: 310 ms gives 18.6, cut to 18. The last
    // move has k = 1, so the finger is at the target before it lifts.
    const int moves = std::max(2, static_cast<int>(ms / (1000.0 / 60)));
    for (int i = 1; i <= moves; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(moves);
        steps_.push_back(
            {Step::Moved, now_ + ms * k, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}});
    }
    steps_.push_back({Step::Ended, now_ + ms, to});
    readyAt_ = now_ + ms + pace_.dragGapMs;
}

void Autoplayer::backKey() {
    steps_.push_back({Step::Back, now_, {}});
    readyAt_ = now_ + 500;
}

void Autoplayer::perform(const Action& a) {
    if (a.kind == Action::Tap)
        tap(a.from);
    else if (a.kind == Action::Drag)
        drag(a.from, a.to, pace_.dragMs);
}

bool Autoplayer::stable(const Screen& s, const std::string& name) const {
    // Compares with the previous look, so a button seen for the first time is not stable yet and a
    // tap needs at least two looks. This keeps taps off buttons that are still sliding in.
    const auto now = s.buttons.find(name);
    const auto before = lastButtons_.find(name);
    return now != s.buttons.end() && before != lastButtons_.end() &&
           std::fabs(now->second.at.x - before->second.at.x) < 0.5f &&
           std::fabs(now->second.at.y - before->second.at.y) < 0.5f;
}

bool Autoplayer::tapButton(const Screen& s, const std::string& name) {
    // False means nothing was queued; the caller simply tries again at a later look.
    if (!stable(s, name)) return false;
    tap(s.buttons.at(name).at);
    return true;
}

// --- Each frame -------------------------------------------------------------------------------

void Autoplayer::frame(double now) {
    // The listener stays registered after the end, so later frames must stop here.
    if (finished_) return;
    now_ = now;
    eng::Engine& e = *state_.engine;
    auto fire = [&] {
        // The small tolerance keeps a step from slipping a frame through rounding of its due time.
        while (!steps_.empty() && steps_.front().at <= now_ + 1e-6) {
            // Copied and removed before the injection, so the step is off the queue whatever the
            // touch sets off.
            const Step st = steps_.front();
            steps_.pop_front();
            switch (st.kind) {
            case Step::Began:
                e.injectTouch(eng::TouchPhase::Began, st.p.x, st.p.y, kFinger);
                break;
            case Step::Moved:
                e.injectTouch(eng::TouchPhase::Moved, st.p.x, st.p.y, kFinger);
                break;
            case Step::Ended:
                e.injectTouch(eng::TouchPhase::Ended, st.p.x, st.p.y, kFinger);
                break;
            case Step::Back:
                e.injectKey("back", eng::KeyPhase::Down);
                e.injectKey("back", eng::KeyPhase::Up);
                break;
            }
        }
    };
    fire();
    // No decision is made in the middle of a gesture: a look taken while a finger is down would
    // act on a half-finished drag.
    if (!steps_.empty() || now_ < readyAt_) return;
    const Screen s = look(state_);
    // Progress is a new report, a finished record or a confirmed purchase. The snapshot is taken
    // first because the message names the screen, as in: stuck on "game" under "gamePause".
    if (now_ - lastProgress_ > pace_.stuckMs) {
        finish("no day finished for " + std::to_string(static_cast<long long>(pace_.stuckMs / 1000)) +
               " s; stuck on \"" + s.scene + (s.overlay.empty() ? "" : "\" under \"" + s.overlay) + "\"");
        return;
    }
    // Must precede decide(), whose gestures and waits overwrite it.
    readyAt_ = now_ + pace_.lookEveryMs; // unless a decision says otherwise
    decide(s);
    // Stored only after deciding; earlier, stable() would compare the buttons with themselves.
    lastButtons_ = s.buttons;
    fire();
}

void Autoplayer::decide(const Screen& s) {
    if (s.day) {
        // A new day starts with empty books. onReport() sets dayId_ to 0 so that the next day is
        // noticed even if its scene has the same id.
        if (s.day->id != dayId_) {
            dayId_ = s.day->id;
            dayStartedAt_ = now_;
            seen_.clear();
            served_ = 0;
            serviceTimes_.clear();
            target_.reset();
            givenUpUntil_.clear();
            tries_ = 0;
        }
        // Runs ahead of the early returns below, so servings seen while the screen settles or a
        // hint is up still count.
        track(*s.day);
    }
    if (s.alert) { // a question of the platform's: the back key answers no
        backKey();
        return;
    }
    if (s.changing) return;
    // A change of scene, overlay or hint restarts the settling time. Hint 7 in the day with no
    // overlay gives "game||7"; no hint counts as 0.
    const std::string key = s.scene + "|" + s.overlay + "|" + std::to_string(s.prompt ? s.prompt->number : 0);
    if (key != settleKey_) {
        settleKey_ = key;
        settledAt_ = now_ + pace_.settleMs;
    }
    if (now_ < settledAt_) {
        readyAt_ = settledAt_;
        return;
    }
    // An advert without a close button falls through to the scene's own handling.
    if (s.advert && s.buttons.count("close")) {
        tapButton(s, "close");
        return;
    }
    if (s.scene == scene::dailyRewards) {
        if (now_ < settledAt_ + kWatchRewardMs) { // the present opens after a second
            readyAt_ = settledAt_ + kWatchRewardMs;
            return;
        }
        const eng::Engine& e = *state_.engine;
        tap({e.contentWidth() / 2, e.contentHeight() / 2});
        readyAt_ = now_ + 500;
    } else if (s.scene == scene::mainMenu) {
        onMenu(s);
    } else if (s.scene == scene::game) {
        playDay(s);
    } else if (s.scene == scene::endOfDay) {
        onReport(s);
    } else if (s.scene == scene::enhance) {
        // The confirmation is itself an overlay, so it is tested first. With another overlay on
        // top nothing is tapped, and the stuck timer keeps running.
        if (s.confirm)
            onConfirm(s);
        else if (s.overlay.empty())
            onStore(s);
    } else if (!s.scene.empty()) {
        backKey(); // a screen the player has no business on
        readyAt_ = now_ + 1000;
    }
}

void Autoplayer::finish(const std::string& problem) {
    // The first call wins, and an empty problem means success. The callback comes last, when the
    // result is in place; it must not destroy this object, since frame() still uses it afterwards.
    if (finished_) return;
    finished_ = true;
    problem_ = problem;
    steps_.clear();
    if (!problem.empty()) eng::logError("autoplay: " + problem);
    if (onFinished) onFinished();
}

// --- The menu ---------------------------------------------------------------------------------

void Autoplayer::onMenu(const Screen& s) {
    if (!s.overlay.empty()) {
        // The like and follow invitations, or anything else with a way out.
        for (const char* out : {"quit", "close", "no", "cancel"})
            if (tapButton(s, out)) return;
        return;
    }
    if (s.buttons.count("entrance")) {
        tap(s.buttons.at("entrance").at);
        readyAt_ = now_ + 500;
        return;
    }
    const auto cont = s.buttons.find("continue");
    // A faded "continue" counts as unavailable: at alpha 0.5 the player takes "newgame".
    const bool canContinue = cont != s.buttons.end() && cont->second.alpha >= 0.99f;
    if (tapButton(s, canContinue ? "continue" : "newgame")) readyAt_ = now_ + 600;
}

// --- The day ----------------------------------------------------------------------------------

void Autoplayer::track(const Day& d) {
    // A customer who has walked out is forgotten: a new one may come to have its id.
    for (auto it = seen_.begin(); it != seen_.end();)
        if (std::none_of(d.customers.begin(), d.customers.end(),
                         [&](const Customer& c) { return c.id == it->first; }))
            it = seen_.erase(it);
        else
            ++it;
    for (const auto& c : d.customers) {
        Seen& k = seen_[c.id];
        // A negative seatedAt means not seen seated yet.
        if (c.seated && k.seatedAt < 0) k.seatedAt = now_;
        // A changed order restarts the reading time that serve() waits for.
        if (c.order != k.order) {
            k.order = c.order;
            k.orderSince = now_;
        }
        if (c.eating) {
            // Eating lasts over many looks, so servedAll makes the customer count once, at the
            // last order. With two orders left, eating only sets everServed, which switches
            // serve() to readNextMs. Without a seating time, the service is measured from the
            // start of the day.
            if (c.ordersLeft == 1 && !k.servedAll) {
                k.servedAll = true;
                ++served_;
                serviceTimes_.push_back(now_ - (k.seatedAt < 0 ? dayStartedAt_ : k.seatedAt));
            }
            k.everServed = true;
        }
    }
    // Remembered for onReport(), which runs when the day is no longer on screen.
    lastTips_ = d.tips;
}

// Chooses one action, in this order: a side, the burger on the board, a new burger; None means
// wait. It may change target_ even if the caller does not perform the action. track() must have
// seen the same snapshot first, as the waiting times come from seen_.
Autoplayer::Action Autoplayer::serve(const Day& d) {
    Action a;
    // Who can take something now, most hurried first.
    std::vector<const Customer*> waiting, ready;
    for (const auto& c : d.customers) {
        if (!c.seated || c.eating || c.order.empty()) continue;
        if (auto g = givenUpUntil_.find(c.id); g != givenUpUntil_.end() && g->second > now_) continue;
        // Waiting includes customers whose order is still being read. A burger already meant for
        // one of them goes on; only ready ones can get something new.
        waiting.push_back(&c);
        const Seen& k = seen_[c.id];
        if (now_ - k.orderSince >= (k.everServed ? pace_.readNextMs : pace_.readNewMs)) ready.push_back(&c);
    }
    // Lowest satisfaction first, and among equals whoever sat down first.
    std::stable_sort(ready.begin(), ready.end(), [this](const Customer* x, const Customer* y) {
        if (x->satisfaction != y->satisfaction) return x->satisfaction < y->satisfaction;
        return seen_[x->id].seatedAt < seen_[y->id].seatedAt;
    });

    // A side is one drag: it goes first.
    for (const Customer* c : ready)
        if (!c->side.empty())
            if (const DeskPiece* s = sideNamed(d, c->side)) {
                a.kind = Action::Drag;
                a.from = centreOf(s->box);
                a.to = c->dropAt;
                a.target = s->box;
                return a;
            }

    if (!d.onBoard.empty()) {
        const Customer* t = nullptr;
        // The earlier target is kept as long as the board fits its order, so a more hurried
        // customer does not take over a half-built burger.
        for (const Customer* c : waiting)
            if (target_ && c->id == *target_ && fits(d, *c)) t = c;
        if (!t)
            for (const Customer* c : ready)
                if (fits(d, *c) && buildable(d, *c)) {
                    t = c;
                    break;
                }
        // Emptying the board is the only way on here, since a new burger is begun only on an empty
        // one.
        if (!t) {
            // Its customer is gone or wants something else, and nobody else wants it: the bin.
            a.kind = Action::Drag;
            a.from = d.burger;
            a.to = d.dustbin;
            a.target = d.board;
            target_.reset();
            return a;
        }
        target_ = t->id;
        if (done(d, *t)) {
            a.kind = Action::Drag;
            a.from = d.burger;
            a.to = t->dropAt;
            a.target = d.board;
            return a;
        }
        // The number of pieces down is the index of the next: with two of four layers on the
        // board, layers[2] follows. Sauces start once the layers are all down, and are counted the
        // same way.
        const DeskPiece* next = d.onBoard.size() < t->layers.size()
                                    ? pieceNamed(d, t->layers[d.onBoard.size()])
                                    : bottleNamed(d, t->sauces[d.saucesOnBoard.size()]);
        if (!next) return a;
        a.kind = Action::Tap;
        a.from = centreOf(next->box);
        a.target = next->box;
        return a;
    }

    for (const Customer* c : ready)
        if (!c->layers.empty() && buildable(d, *c)) {
            // Set already with the first bun, so the following looks build for this customer.
            target_ = c->id;
            a.kind = Action::Tap;
            a.from = centreOf(d.bottomBun.box);
            a.target = d.bottomBun.box;
            return a;
        }
    return a;
}

void Autoplayer::playDay(const Screen& s) {
    const Day& d = *s.day;
    if (s.overlay == scene::gamePause) {
        tapButton(s, "resume");
        return;
    }
    if (!s.overlay.empty()) return;
    if (s.prompt) {
        onPrompt(s, d, *s.prompt);
        return;
    }
    // Forgotten between hints, so that the same number shown again starts its waiting time anew.
    promptSeen_ = 0;
    if (d.paused) return;
    const Action a = serve(d);
    if (a.kind == Action::None) return;
    // The same thing over and over without effect: give that customer up for a while.
    const std::string attempt = std::to_string(a.kind) + ":" + std::to_string(std::lround(a.from.x)) + "," +
                                std::to_string(std::lround(a.from.y)) + ">" +
                                std::to_string(std::lround(a.to.x)) + ":" +
                                std::to_string(d.onBoard.size() + d.saucesOnBoard.size());
    // The count on the board is part of the attempt, so tapping one container twice for two layers
    // is no repeat. The first try counts 0, so the fifth identical one in a row reaches 4 and is
    // not performed.
    tries_ = attempt == lastTry_ ? tries_ + 1 : 0;
    lastTry_ = attempt;
    if (tries_ >= 4) {
        // serve() passes this customer over for ten seconds, and the board is emptied so another
        // burger can begin.
        if (target_) givenUpUntil_[*target_] = now_ + 10000;
        target_.reset();
        tries_ = 0;
        if (!d.onBoard.empty()) drag(d.burger, d.dustbin, pace_.dragMs);
        return;
    }
    perform(a);
}

void Autoplayer::onPrompt(const Screen& s, const Day& d, const Prompt& p) {
    if (promptSeen_ != p.number) {
        promptSeen_ = p.number;
        promptSince_ = now_;
    }
    const Vec2 sensor = centreOf(p.sensor);
    // Where the hint lets a finger through onto the thing meant.
    auto through = [&](const Rect2& target) {
        // The touch must hit the target inside the area the hint lets through. A sensor over x 0
        // to 100 and a target over 80 to 140 share 80 to 100, so the finger goes to 90. Without
        // overlap the sensor's centre is used.
        const Rect2 both = eng::intersect(p.sensor, target);
        return nonEmpty(both) ? centreOf(both) : sensor;
    };
    // The way out when serve() never comes up with what the hint expects.
    const bool waitedLong = now_ - promptSince_ > 3000;
    Action a = serve(d);
    if (p.number <= 6) {
        // The first burger, piece by piece, where the arrow points.
        if (a.kind == Action::Tap)
            tap(through(a.target));
        else if (waitedLong)
            tap(sensor);
    } else if (p.number == 7 || p.number == 8) {
        // Drag the burger, or the side, that the hint points at.
        if (a.kind == Action::Drag && nonEmpty(eng::intersect(p.sensor, a.target))) {
            // The drag keeps its own starting point if the hint lets it through there, and
            // otherwise starts in the overlap.
            if (!p.sensor.contains(a.from.x, a.from.y)) a.from = through(a.target);
            perform(a);
        } else if (p.number == 8 || waitedLong) {
            tap(sensor); // nobody wants what it shows: touching it is enough
        }
    } else if (p.number == 9) {
        tap(p.sensor.contains(d.storeButton.x, d.storeButton.y) ? d.storeButton : sensor);
    } else {
        tap(sensor);
    }
}

// --- Between days -----------------------------------------------------------------------------

void Autoplayer::onReport(const Screen& s) {
    if (!s.report) return;
    const Report& r = *s.report;
    // Runs once for each report, at its first look. The record then waits in pending_ for the cash
    // and purchases of the store visit.
    if (r.day != reportDay_) {
        reportDay_ = r.day;
        dayId_ = 0; // the next day's scene is another, wherever it is built
        lastProgress_ = now_;
        DayRecord rec;
        rec.day = r.day;
        rec.earned = r.earned;
        rec.tips = lastTips_;
        rec.waste = r.wasted;
        rec.stars = r.stars;
        rec.served = served_;
        // served_ is the player's own count, so the difference is kept from going below zero: 12
        // customers and 9 served give 3.
        rec.lost = static_cast<int>(std::max<long long>(0, r.customers - served_));
        // Averages milliseconds into seconds: 4000 and 6000 give 5. A day with nobody served gives
        // 0 instead of a division by zero.
        double sum = 0;
        for (double t : serviceTimes_)
            sum += t;
        rec.serviceSeconds =
            serviceTimes_.empty() ? 0 : sum / static_cast<double>(serviceTimes_.size()) / 1000;
        rec.openSeconds = r.openSeconds;
        rec.lengthSeconds = (now_ - dayStartedAt_) / 1000;
        pending_ = rec;
        shopped_ = false;
        storeTries_ = 0;
    }
    if (s.prompt) {
        tap(centreOf(s.prompt->sensor));
        return;
    }
    // Only taps that were made count as tries, not looks at a moving button. After three without
    // reaching the store, the day is recorded without shopping.
    if (pending_ && !shopped_ && storeTries_ < 3) {
        if (tapButton(s, "store")) {
            ++storeTries_;
            readyAt_ = now_ + 600;
        }
        return;
    }
    if (pending_) finishRecord(s);
    // finishRecord() may have ended the run, and then no further day is opened.
    if (finished_) return;
    if (tapButton(s, "next")) readyAt_ = now_ + 600;
}

void Autoplayer::finishRecord(const Screen& s) {
    DayRecord rec = *pending_;
    pending_.reset();
    // Read only now, so the cash is what is left after shopping.
    rec.cash = s.cash;
    rec.bought = std::move(bought_);
    // A moved-from vector has unspecified contents, so it is emptied for the next day.
    bought_.clear();
    records_.push_back(rec);
    lastProgress_ = now_;
    if (onDay) onDay(rec);
    // onDay has the last record before the run is declared finished.
    if (static_cast<int>(records_.size()) >= days_) finish("");
}

// True means a touch was queued, perhaps only a scroll, so callers call again until the page is
// the one they want. False means the strip has no such tab.
bool Autoplayer::openTab(const Store& st, const std::string& id) {
    const Tab* tab = nullptr;
    for (const auto& t : st.tabs)
        if (t.id == id) tab = &t;
    if (!tab) return false;
    if (tab->shown) {
        tap(centreOf(tab->box));
        readyAt_ = now_ + 300;
        return true;
    }
    // Scroll the strip with the finger, slowly so it does not fly on.
    const Rect2& strip = st.tabStrip;
    const float x = strip.x + strip.w / 2;
    // Keeps both ends of the drag 15 inside the strip.
    const float room = strip.h - 30;
    const bool below = tab->box.y + tab->box.h > strip.y + strip.h;
    const float need =
        below ? (tab->box.y + tab->box.h) - (strip.y + strip.h) + 10 : strip.y - tab->box.y + 10;
    // For a strip at y 100, height 330, room is 300. A tab ending at 560 needs 560 - 430 + 10 =
    // 140, plus half the room 290, so the finger goes from 415 up to 125.
    const float dist = std::min(room, need + room / 2); // a few tabs at a time
    const float y0 = below ? strip.y + strip.h - 15 : strip.y + 15;
    drag({x, y0}, {x, below ? y0 - dist : y0 + dist}, 700);
    readyAt_ += 200;
    return true;
}

void Autoplayer::onStore(const Screen& s) {
    const Store& st = *s.store;
    // Arriving is enough to count as shopped, even if nothing is bought.
    if (pending_) shopped_ = true;
    for (const auto& c : st.cards)
        plan_.see(known(c));
    if (!st.page.empty() && st.page != "free") surveyed_.insert(st.page);
    if (s.prompt) {
        // Touching the card a hint points at opens it; doing what the hint says comes next.
        hintedBuy_ = s.prompt->number == firstPurchaseHint;
        tap(centreOf(s.prompt->sensor));
        readyAt_ = now_ + 500;
        return;
    }
    // Positions read during a scroll would be out of date when the finger lands.
    if (st.pageMoving || st.tabsMoving) return;
    // Read every tab that can matter once, before choosing.
    for (const auto& t : st.tabs)
        if (StorePlan::worthATab(t.id) && !surveyed_.count(t.id)) {
            // A tab the strip lacks is marked as read, or the survey would never end. The others
            // are marked above once their page shows, and stay so for later visits.
            if (!openTab(st, t.id)) surveyed_.insert(t.id);
            return;
        }
    const std::optional<StoreMove> move = plan_.next(s.cash, skip_);
    // Nothing left worth doing: leave, and let the next visit try skipped items again.
    if (!move) {
        tap(st.back);
        readyAt_ = now_ + 600;
        wanted_.reset();
        moveTries_.clear();
        skip_.clear();
        return;
    }
    const std::string key = std::string(actionFor(move->kind)) + " " + move->itemId;
    // Each look that works on the move counts, including those spent scrolling to its tab or
    // turning pages. Buying and using one item have separate counts.
    if (++moveTries_[key] > 10) { // it will not happen: let it be
        skip_.insert(move->itemId);
        return;
    }
    const std::string tab = StorePlan::tabOf(move->type);
    if (st.page != tab) {
        if (!openTab(st, tab)) skip_.insert(move->itemId);
        return;
    }
    const Card* card = nullptr;
    for (const auto& c : st.cards)
        if (c.itemId == move->itemId) card = &c;
    if (!card) {
        skip_.insert(move->itemId);
        return;
    }
    if (!card->shown) {
        // A hidden card whose centre is past the window's right edge lies on a later page; any
        // other is looked for backwards.
        const bool right = centreOf(card->box).x > st.pageWindow.x + st.pageWindow.w;
        tap(right ? st.nextPage : st.prevPage);
        readyAt_ = now_ + 300;
        return;
    }
    // Tells onConfirm() which item and action to accept.
    wanted_ = move;
    tap(centreOf(card->box));
    readyAt_ = now_ + 300;
}

void Autoplayer::onConfirm(const Screen& s) {
    const Confirm& c = *s.confirm;
    // Accepts only the move chosen in onStore(), or any purchase after the first-purchase hint,
    // where the hint picks the card. Everything else is closed.
    const bool meant = wanted_ && c.itemId == wanted_->itemId && c.action == actionFor(wanted_->kind);
    if ((meant && c.action != "coins") || (hintedBuy_ && c.action == "buy")) {
        tap(c.button);
        if (c.action == "buy") bought_.push_back(c.itemId);
        lastProgress_ = now_;
    } else {
        tap(c.close);
    }
    // Cleared either way, so one decision never confirms a second dialog.
    wanted_.reset();
    hintedBuy_ = false;
    readyAt_ = now_ + 400;
}

} // namespace grubbly::autoplay
