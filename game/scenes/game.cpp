/*
 * Runs one day in the burger restaurant, from the first customer to the hand-over to the report.
 * create() builds the screen and fills the pool `friends`; from there walkInTick() seats
 * customers, the two drag handlers serve them, beforeLeave() books what they pay and afterLeave()
 * frees the seat. When clockTick() finds the time used up, no one new comes in, and endDay()
 * follows once the seats are empty. Nearly all of this runs on `registry`, whose timers and
 * transitions pauseGame() and resumeGame() stop and start together; afterMs() works outside it.
 * Other screens answer through the session state's hand-over slot, read in showWill() and
 * overlayEnded().
 */
#include "game/scenes/game.hpp"
#include "game/SceneNames.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/widgets/Button.hpp"
#include "game/SceneParams.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/DayRules.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/helpers/audiohelper.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/motion.hpp"
#include "game/helpers/tutorialPrompts.hpp"
#include "game/i18n/translate.hpp"
#include "game/scenes/endOfDayRules.hpp"

namespace grubbly {
namespace {

// Where a draggable object belongs and whether it is shown small at the moment. It is stored on
// the object itself under "drag", so the burger and each side dish carry their own.
struct DragInfo {
    float restX = 0, restY = 0;
    bool small = false;
};

// The first call takes the object's present position as its rest position, so it has to come
// before anything moves the object. Both drag handlers call it ahead of looking at the touch phase
// for that reason. The returned reference points into the stored value, which lets shrink() change
// `small` in place.
DragInfo& dragInfo(eng::DisplayObject& o) {
    if (!o.has("drag")) {
        DragInfo d;
        d.restX = o.x;
        d.restY = o.y;
        o.set("drag", d);
    }
    return *const_cast<DragInfo*>(o.get<DragInfo>("drag"));
}

} // namespace

GameScene::GameScene(SessionState& state) : state_(state) {}

// Another day may have put itself into liveDay since, and its pointer must survive this one's end;
// hence the comparison.
GameScene::~GameScene() {
    if (state_.liveDay == this) state_.liveDay = nullptr;
}

// The listener holds the session and not a scene: it looks up liveDay when the event comes, so one
// registration serves whichever day is running. The session state must outlive the listener.
void GameScene::installResumeListener(SessionState& state) {
    SessionState* s = &state;
    state.engine->addSystemListener([s](const eng::SystemEvent& e) {
        if (e.type != eng::SystemEventType::Resume || s->dayEnded) return;
        // Without effect on a day that is already paused, so no second pause menu opens over the
        // first.
        if (s->liveDay) s->liveDay->pauseGame(true);
        s->ads().showFullscreenAd("chartboost#revmob", [] {});
    });
}

// Uses the engine's timers and not `registry`, so neither a paused day nor
// registry->cancelAllTimers() holds the call back. endDay() and the way to the coin shop depend on
// that, since both leave a day whose own clock is stopped.
void GameScene::afterMs(double ms, std::function<void()> fn) {
    engine().timers().performWithDelay(ms, scope().guard([fn](const eng::TimerEvent&) { fn(); }));
}

std::vector<std::shared_ptr<CatalogEntry>> GameScene::inUse() const {
    return dataMapper::getInUseItems(state_.db(), state_.items());
}

void GameScene::playButton() {
    if (buttonSound_) engine().audio().play(buttonSound_, onChannel(SOUND_CHANNEL));
}

// Called again after a visit to the store, so the old picture is taken out first and the item now
// in use replaces it.
void GameScene::drawBackground() {
    auto& e = engine();
    if (bgImage_) bgImage_->removeSelf();
    auto bg = commonFunctions::getInUseAccessories("background", inUse());
    // From the screen's top, as wide as the screen at least: a screen wider than the picture sees
    // it a little larger rather than past its sides (the counter covers its bottom).
    const float k = std::max(1.0f, e.actualContentWidth() / 682);
    // Without a background in use, or with one that has no picture, bg1.png is shown. A screen 750
    // points wide gives k of about 1.1 and a picture of 750 by about 422; at 682 points or less k
    // stays 1.
    bgImage_ =
        eng::newImage(bgLayer.get(), bg && bg->usageImg ? *bg->usageImg : "media/game/backgrounds/bg1.png",
                      682 * k, 384 * k);
    bgImage_->x = e.screenOriginX() + e.actualContentWidth() / 2;
    // 192 is half of the unscaled height of 384, so the picture's upper edge meets the top of the
    // screen at any k.
    bgImage_->y = e.screenOriginY() + 192 * k;
}

// Also run again after the store: the old pictures go and new ones are put in their place. Sets
// chefTableY_, from which customerY() works out where customers stand, so it has to run before any
// customer is placed.
void GameScene::buildTables() {
    auto& e = engine();
    const auto items = inUse();
    const float A = e.actualContentWidth(), left = e.screenOriginX();
    const float bottom = e.screenOriginY() + e.actualContentHeight(); // a taller screen's own bottom
    auto chef = commonFunctions::getInUseAccessories("cheftable", items);
    auto table = commonFunctions::getInUseAccessories("customertable", items);
    if (chefTableImg_) chefTableImg_->removeSelf();
    if (customerTableImg_) customerTableImg_->removeSelf();
    chefTableImg_ = eng::newImage(
        nullptr, chef && chef->usageImg ? *chef->usageImg : "media/game/cheftables/cheftable1.png", A, 151);
    chefTableImg_->x = left + A / 2;
    // The lower edge ends 10 points below the screen. With a bottom of 320 the centre is at 254.5
    // and the picture reaches from 179 to 330.
    chefTableImg_->y = bottom + 10 - 151.0f / 2;
    chefTableY_ = chefTableImg_->y;
    customerTableImg_ = eng::newImage(
        nullptr, table && table->usageImg ? *table->usageImg : "media/game/cheftables/table1.png", A, 47);
    customerTableImg_->x = left + A / 2;
    // In the same example the centre is at 159 and the picture, 47 high, reaches down to 182.5, so
    // it covers the top 3.5 points of the chef's table.
    customerTableImg_->y = chefTableImg_->y - 95.5f;
    // The pictures go at the back of the table group so every table setting stays in front.
    eatingTable->insert(0, customerTableImg_);
    // Inserted second at index 0, so it lands behind the customers' table, which must cover its
    // upper edge.
    eatingTable->insert(0, chefTableImg_);
}

void GameScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& db = state_.db();
    auto& v = view();
    state_.liveDay = this;
    // Has to exist before the roster and the two day timers below, which are all built on it.
    registry = std::make_unique<eng::Registry>(e.timers(), e.transitions());
    const float W = e.contentWidth();
    const float left = e.screenOriginX(), right = e.screenOriginX() + e.actualContentWidth();
    // The bars at the top stay at the top of the screen and the counter at its bottom, also on
    // screens taller than the content.
    const float top = e.screenOriginY(), bottom = e.screenOriginY() + e.actualContentHeight();

    // 1. Pool, pause hooks, background group, tallies.
    friends.clear();
    tutorial.engine = &e;
    tutorial.i18n = &state_.i18n;
    tutorial.group = viewPtr();
    // A prompt stops the day without the pause menu; that menu would come up on top of it.
    tutorial.pauseGame = [this] { pauseGame(false); };
    tutorial.resumeGame = [this] { resumeGame(); };
    tutorial.logEvent = state_.eventLogger();
    tutorial.tall = state_.settings.device.tall;
    tutorial.targets = [this](int n) { return tutorialTargets(n); };
    // A group of its own at the back, so that drawBackground() can swap the picture later without
    // changing what lies in front of it.
    bgLayer = eng::newGroup(&v);
    dailyWasted = totalOrdered = totalCustomer = totalCustLost = 0;

    // 2. Background from the item in use.
    drawBackground();

    // 3. Sounds.
    buttonSound_ = e.audio().loadSound(button_sound);
    music_ = e.audio().loadStream("media/audio/bgm_1.mp3");
    audiohelper::setMusic(db, e.audio());

    // 4. The main menu's continue button depends on this.
    db.setGameStarted(true);

    // 5. Day banner.
    auto banner = eng::newImage(&v, "media/game/ui/day.png", 90, 28);
    banner->x = W / 2;
    banner->y = top + 18;
    auto dayText = eng::newText(&v, state_.i18n.format("day", db.getDay()), W / 2, top + 18, hoboFont, 16);
    dayText->color = eng::Color::rgb(255, 255, 255);

    // 6. Difficulty, walking lane, clock, cash counter.
    iLevels = std::make_unique<ILevels>(db, state_.items());
    iLevels->loadDifficulty();
    // Made after the background and before the table group and the desk, which puts the customers
    // between them: in front of the wall, behind the counter.
    walkingGroup = eng::newGroup(&v);
    iTimer = std::make_unique<ITimer>(v, *iLevels, right, state_.i18n("time"));
    iTimer->view->y += top;
    satisfactionScore = 0;
    iBank = std::make_unique<IBank>(v, db, left);
    iBank->view->y += top;

    // 7. Store button with the affordable-items badge.
    ButtonLook shop{
        .up = "media/game/ui/shop.png", .down = "media/game/ui/shop_pressed.png", .width = 37, .height = 38};
    // The day is left paused, not ended: it goes on when showWill() finds a resumeGame hand-over.
    // Going to the store also marks prompt 9 as done, the one that points at this button.
    storeBtn = gameButton(e, &v, shop, right - 64, top + 22, [this] {
        playButton();
        pauseGame(false);
        engine().scenes().gotoScene(scene::enhance, effect("fromRight", 300));
        state_.db().setTutorialRan(9);
    });
    commonFunctions::showAffordCount(e, std::nullopt, db, state_.items(), *storeBtn, 10, -10);

    // 8. Pause button.
    ButtonLook pause{.up = "media/game/ui/pause.png",
                     .down = "media/game/ui/pause_pressed.png",
                     .width = 37,
                     .height = 39};
    pauseBtn = gameButton(e, &v, pause, right - 22, top + 22, [this] {
        playButton();
        pauseGame(true);
    });

    // 9. Tables, then the desk flush with the bottom of the screen.
    eatingTable = eng::newGroup(&v);
    buildTables();
    iBurgerDesk = std::make_unique<IBurgerDesk>(
        e, db, state_.items(), [this](eng::TouchEvent& ev) { return onBurgerDrag(ev); },
        [this](eng::TouchEvent& ev) { return onSideDrag(ev); }, state_.settings.device.tall,
        e.actualContentWidth());
    desk_ = iBurgerDesk->init();
    v.insert(desk_);
    desk_->x = left;
    // Puts the desk's lower edge 4 points below the screen. A bottomEdge() of 70 on a screen
    // ending at 320 gives 254, and 254 + 70 = 324.
    deskY_ = bottom + 4 - iBurgerDesk->bottomEdge();
    desk_->y = deskY_;
    iBurgerDesk->onPlaced = [this](const std::string& piece) {
        commonFunctions::tutorialPiecePlaced(tutorial, piece, state_.db());
    };

    // 10. The roster and the first ten customers.
    iFriends = std::make_unique<IFriends>(
        e, *registry, state_.fbUtil, [this](IFriend& f) { beforeLeave(f); },
        [this](IFriend& f) { afterLeave(f); });
    // Each customer arrives through the callback, and ready() adds it to the pool, so nothing here
    // may count on ten being there when the loop ends.
    for (int i = 0; i < 10; ++i)
        iFriends->createFriend([this](std::shared_ptr<IFriend> f) { ready(std::move(f)); });

    // 11. Seats.
    seats.assign(dayRules::seatCount, Seat{});
    // Seats stand at odd multiples of one step, W / 8 - 3. For a content width of 480 the step is
    // 57, so the first seats are at 57, 171 and 285, 114 points apart.
    for (int i = 1; i <= dayRules::seatCount; ++i)
        seats[static_cast<size_t>(i - 1)].x = (2.0f * i - 1) * (W / 8 - 3);

    // 12. Open the restaurant.
    dailyEarning = dailyTips = 0;
    // The closing 0 makes both timers repeat until they are cancelled. The first customer is
    // therefore called in three seconds after the day is built.
    walkInTimer = registry->timer(
        3000, [this](const eng::TimerEvent&) { walkInTick(); }, 0);
    tickClockTimer = registry->timer(
        1000, [this](const eng::TimerEvent&) { clockTick(); }, 0);

    // Returns true even when the day has ended, so that the back key counts as handled and the
    // platform's own back action does not follow.
    scope().onBack = [this] {
        if (!state_.dayEnded) pauseGame(true); // the report is on its way: nothing to pause
        return true;
    };
}

// Takes a finished customer into the pool. A null is ignored, and one that arrives after the
// walking lane has gone has its view removed again and does not join.
void GameScene::ready(std::shared_ptr<IFriend> f) {
    if (!f) return;
    if (!walkingGroup || walkingGroup->removed()) {
        f->view->removeSelf();
        return;
    }
    walkingGroup->insert(0, f->view);
    // Waits 100 points beyond the left edge of the screen, at standing height, until walkInTick()
    // calls it in.
    f->setCoordinate(engine().screenOriginX() - 100, customerY());
    friends.push_back(std::move(f));
}

// Seats at most one customer per tick. Where it returns without seating anyone, the next tick
// tries again, unless the day has ended.
void GameScene::walkInTick() {
    if (gameState == "ended") {
        if (walkInTimer) walkInTimer->cancel();
        return;
    }
    const int taken =
        static_cast<int>(std::count_if(seats.begin(), seats.end(), [](const Seat& s) { return s.taken(); }));
    // The difficulty and the number of seats both set a limit. Past this line at least one seat is
    // free, which the random choice below needs: with an empty list its range would run from 0 to
    // -1.
    if (taken >= iLevels->maxCustomer || taken >= static_cast<int>(seats.size())) return;

    const AvailableItems items = iBurgerDesk->getAvailableOrder();
    // With an empty pool a customer from outside the friends list is made on the spot, so the day
    // does not stand still.
    if (friends.empty()) ready(iFriends->createNonFriend());
    std::shared_ptr<IFriend> next;
    for (const auto& f : friends)
        if (!f->isSummoned) {
            next = f;
            break;
        }
    if (!next) return;
    auto& db = state_.db();
    // The first burger is taught only with every piece of it on the desk (the store can take one
    // out of use before the first day).
    const bool tutorialPending = !db.isTutorialRan(1) && deskHasFirstBurger();
    // Marks the customer as called before it has walked anywhere; otherwise the next tick could
    // pick the same one for a second seat.
    next->isSummoned = true;
    next->takeOrder(items, iLevels->maxBurgerStack, tutorialPending);

    // While the first burger is being taught the customer sits at seat 1; if seat 1 is taken
    // meanwhile (a later day allows two), any free seat will do rather than waiting for it.
    Seat* seat = nullptr;
    if (tutorialPending && !seats[0].taken()) {
        seat = &seats[0];
    } else {
        std::vector<Seat*> free;
        for (auto& s : seats)
            if (!s.taken()) free.push_back(&s);
        seat = free[static_cast<size_t>(engine().random().between(0, static_cast<int>(free.size()) - 1))];
    }
    // The seat holds a weak reference, and `friends` keeps the customer alive. The seat counts as
    // taken from now on, while the customer is still walking in.
    seat->occupied = next;
    clearPaymentsAt(seat->x); // the last customer's money no longer covers the new one
    // Must be set before comeIn(), which receives the seat and brings the customer to it.
    next->balloonDrop = balloonDropAt(seat->x, *next);
    const bool teach = tutorialPending;
    next->comeIn(*seat, *iBurgerDesk, inUse(), *eatingTable, chefTableY_, [this, teach](IFriend&) {
        if (teach) promptLater(1, 800);
    });
}

// How far the balloon has to move down to clear the store and pause buttons; 0 when it overlaps
// neither.
float GameScene::balloonDropAt(float seatX, const IFriend& f) const {
    // The balloon beside a customer at the right-hand seats would tuck under the store and pause
    // buttons: it hangs just below them instead.
    const float originY = customerY() - (f.centreY() - f.view->y);
    const eng::Rect2 balloon{seatX + IFriend::kBalloonX - IFriend::kBalloonW / 2,
                             originY + IFriend::kBalloonY - IFriend::kBalloonH / 2, IFriend::kBalloonW,
                             IFriend::kBalloonH};
    float drop = 0;
    for (const auto& button : {storeBtn, pauseBtn}) {
        if (!button) continue;
        const eng::Rect2 b = button->contentBounds();
        const eng::Rect2 both = eng::intersect(balloon, b);
        // A button ending at y 42 and a balloon starting at y 30 give 42 + 2 - 30 = 14. The larger
        // of the two drops wins, so the balloon clears both buttons.
        if (both.w > 0 && both.h > 0) drop = std::max(drop, b.y + b.h + 2 - balloon.y);
    }
    return drop;
}

// Follows chefTableY_, so it holds a usable value only after buildTables() has run.
float GameScene::customerY() const {
    // Behind the counter, whatever the height of the screen.
    return chefTableY_ - kCustomerAboveTable;
}

// Prompts 1 to 6 each need something on the desk to point at; an empty target list for one of them
// means its piece is not there.
bool GameScene::deskHasFirstBurger() const {
    for (int n = 1; n <= 6; ++n)
        if (tutorialTargets(n).empty()) return false;
    return true;
}

// Asks for prompt n after a delay. Some callers ask again and again, as afterLeave() does for
// prompt 9 with each customer, so pendingPrompts_ lets one request per number wait at a time and
// db keeps a finished prompt from coming back.
void GameScene::promptLater(int n, double ms) {
    if (state_.db().isTutorialRan(n) || pendingPrompts_.count(n)) return;
    pendingPrompts_.insert(n);
    // On the day's clock: a pause or another prompt holds it back.
    registry->timer(ms, [this, n](const eng::TimerEvent&) { showPromptWhenFree(n); });
}

// Shows the prompt or looks again in 100 ms. While it waits, n stays in pendingPrompts_; each way
// out that does not start a new wait takes it off.
void GameScene::showPromptWhenFree(int n) {
    if (state_.dayEnded || state_.db().isTutorialRan(n)) {
        pendingPrompts_.erase(n);
        return;
    }
    // Nor in the middle of a drag: the prompt's shield would come up under the player's finger,
    // and what they were carrying would land on a paused day. (A touch the engine no longer
    // follows has ended, whatever became of its end.)
    std::erase_if(dragging_, [this](int id) { return engine().focus(id) == nullptr; });
    // Three things hold a prompt back: a paused day, another prompt on show and a finger still
    // dragging.
    if (isPaused || tutorial.promptUp() || !dragging_.empty()) {
        registry->timer(100, [this, n](const eng::TimerEvent&) { showPromptWhenFree(n); });
        return;
    }
    pendingPrompts_.erase(n);
    // The number is already off the pending list and not marked as done, so a later promptLater()
    // can try again. Prompt 8 gets its next chance when another burger has been served.
    if (tutorialTargets(n).empty()) return; // nothing to point at now (no side is waited for)
    tutorial.currentTut = n;
    commonFunctions::showTutorial(tutorial, n, state_.db());
}

// The first seated customer, in pool order, whose present request has this name. It serves for
// side dishes as well as burgers. Orders are tested for being empty before the request is read.
IFriend* GameScene::waitingFor(const std::string& food) const {
    for (const auto& f : friends)
        if (f->isSummoned && f->sitDown && !f->isEating && !f->orders.empty() &&
            f->getRequestedBurgerImgName() == food)
            return f.get();
    return nullptr;
}

// The areas prompt n points at or must leave in sight. An empty list has a meaning to the callers:
// showPromptWhenFree() drops the prompt, and deskHasFirstBurger() takes the piece as missing.
std::vector<eng::Rect2> GameScene::tutorialTargets(int n) const {
    using tutorialPrompts::touchableBounds;
    if (!iBurgerDesk) return {};
    const IBurgerDesk& d = *iBurgerDesk;
    // Finds a piece by name: the two buns have fixed boxes, the rest is looked up among the
    // containers and then the condiments. Null when the desk does not hold it.
    auto onDesk = [&](const std::string& piece) -> const eng::DisplayObject* {
        if (piece == "bun_bottom") return d.btmBunBox.get();
        if (piece == "bun_top") return d.topBunBox.get();
        for (const auto& c : d.containers())
            if (c->name == piece) return c.get();
        for (const auto& c : d.condiments())
            if (c->name == piece) return c.get();
        return nullptr;
    };
    // Where a customer stands, for the dragging arrow, and the balloon that says what it wants,
    // which the prompt's box must leave in sight.
    auto at = [this](const IFriend& f) { return eng::Rect2{f.getX() - 30, customerY() - 30, 60, 60}; };
    auto withBalloon = [](std::vector<eng::Rect2> t, const IFriend& f) {
        if (f.balloon && !f.balloon->removed()) t.push_back(f.balloon->contentBounds());
        return t;
    };
    if (const auto piece = tutorialPrompts::askedPiece(n)) {
        const eng::DisplayObject* o = onDesk(*piece);
        if (!o) return {};
        std::vector<eng::Rect2> t{touchableBounds(*o)};
        // The first prompt also counts the text in the balloon of the customer who wants the
        // tutorial burger as a target.
        if (n == 1)
            if (IFriend* f = waitingFor(OrderGenerator::tutorialBurger().name()); f && f->balloon)
                for (const auto& c : f->balloon->children())
                    if (c->kind() == eng::Kind::Text) t.push_back(c->contentBounds());
        return t;
    }
    // The burger may reach beyond its board, so the two areas are joined. If no customer is
    // waiting for exactly this burger, the board alone is the target.
    if (n == 7) {
        IFriend* f = waitingFor(d.getCurrentBurger());
        const eng::Rect2 board =
            eng::unite(d.prepBoard->contentBounds(), d.prepBoardBurgerGroup->contentBounds());
        if (!f) return {board};
        return withBalloon({board, at(*f)}, *f);
    }
    // Takes the first side dish that some customer is waiting for right now; with none there is
    // nothing to point at.
    if (n == 8) {
        for (const auto& side : d.sides())
            if (IFriend* f = waitingFor(side->name)) return withBalloon({touchableBounds(*side), at(*f)}, *f);
        return {};
    }
    if (n == 9 && storeBtn) return {storeBtn->contentBounds()};
    return {};
}

// Once tick() returns false the doors close: both repeating timers stop, but customers already
// seated can still be served. A new timer then looks every 500 ms whether the last seat is free,
// which afterLeave() brings about.
void GameScene::clockTick() {
    if (iTimer->tick()) return;
    if (tickClockTimer) tickClockTimer->cancel();
    if (walkInTimer) walkInTimer->cancel();
    // Read by beforeLeave() too, which then stops ordering replacements for the customers who go.
    gameState = "ended";
    closeShopTimer = registry->timer(
        500,
        [this](const eng::TimerEvent&) {
            if (std::none_of(seats.begin(), seats.end(), [](const Seat& s) { return s.taken(); })) {
                if (closeShopTimer) closeShopTimer->cancel();
                endDay();
            }
        },
        0);
}

// Closes the day once; the dayEnded test turns a second call away. The totals are copied into the
// parameters here, and the report scene opens a second later.
void GameScene::endDay() {
    if (state_.dayEnded) return;
    state_.dayEnded = true;
    // Comes after dayEnded is set because holdScreen() reads it; the other way round the screen
    // would be kept on.
    holdScreen();
    auto& e = engine();
    // The report comes in a second: the store and the pause menu would only be torn away.
    for (auto* b : {storeBtn.get(), pauseBtn.get()})
        if (auto* button = dynamic_cast<eng::Button*>(b)) button->setEnabled(false);
    for (auto& f : friends)
        f->cancelAllTimers();
    e.audio().fadeOut(BGM_CHANNEL, 1000);
    stars = dayRules::stars(satisfactionScore, totalCustomer);
    // Also stops closeShopTimer and prompts still waiting. What follows has to use afterMs(),
    // outside the registry.
    registry->cancelAllTimers();
    e.audio().stop(SOUND_CHANNEL);
    if (buttonSound_) e.audio().dispose(buttonSound_);
    // Emptying the handle keeps destroy() from disposing of the same sound again.
    buttonSound_.reset();
    endOfDay::DayResults results;
    results.dailyEarning = dailyEarning;
    results.stars = stars;
    results.dailyWasted = dailyWasted;
    results.totalTime = iLevels->time;
    results.totalCustomer = totalCustomer;
    results.totalCustLost = totalCustLost;
    results.totalOrdered = totalOrdered;
    const eng::SceneParams params = results.toParams();
    // The delay matches the 1000 ms fade of the music, so the stream is stopped and released after
    // it has gone quiet. `params` is captured by value, as the local results are gone by then.
    afterMs(1000, [this, params] {
        auto& en = engine();
        en.audio().stop(BGM_CHANNEL);
        if (music_) en.audio().dispose(music_);
        music_.reset();
        en.scenes().gotoScene(scene::endOfDay, effect("crossFade", 400, params));
    });
}

// The screen is kept on while this is the live day, running and not ended. Call it after a change
// to any of these three conditions.
void GameScene::holdScreen() {
    engine().platform().keepScreenOn(state_.liveDay == this && !isPaused && !state_.dayEnded);
}

// Pauses do not stack: a second call does nothing, and a single resumeGame() ends the pause
// whoever began it. The store and the prompts pause without the overlay.
void GameScene::pauseGame(bool withOverlay) {
    if (isPaused) return;
    isPaused = true;
    registry->pauseAllTimers();
    registry->pauseAllTransitions();
    holdScreen();
    if (withOverlay) engine().scenes().showOverlay(scene::gamePause, effect("fromTop", 300, nullptr, true));
}

void GameScene::resumeGame() {
    if (tutorial.promptUp()) return; // a prompt holds the day until it goes
    registry->resumeAllTransitions();
    isPaused = false;
    registry->resumeAllTimers();
    holdScreen();
}

// Runs on the first entry as well as on the way back from another scene. Without a resumeGame
// hand-over the pictures made in create() stay as they are.
void GameScene::showWill(const eng::SceneParams&) {
    auto& e = engine();
    state_.dayEnded = false;
    // Starts the music only on a silent channel, so coming back does not begin it again over
    // itself; -1 keeps it looping.
    if (music_ && !e.audio().isPlaying(BGM_CHANNEL)) e.audio().play(music_, onChannel(BGM_CHANNEL, -1));
    // Dropping these scenes makes them be built afresh next time, with the cash and items of that
    // moment.
    for (const char* n : {scene::mainMenu, scene::endOfDay, scene::enhance})
        e.scenes().removeScene(n);
    if (state_.handOver.take({HandOver::Kind::resumeGame})) {
        // Back from the store or the coin shop: what was bought shows at once.
        resumeGame();
        // Desk, cash, background and tables each read the save again, because they were drawn
        // before the visit to the store.
        iBurgerDesk->refresh();
        iBank->refresh();
        drawBackground();
        buildTables();
        for (auto& f : friends)
            if (f->plateSet && !f->plateSet->removed()) eatingTable->insert(f->plateSet);
        // Money spent or won away from the day changes what is affordable.
        commonFunctions::showAffordCount(e, std::nullopt, state_.db(), state_.items(), *storeBtn, 10, -10);
    }
    holdScreen();
}

// Timers and transitions are stopped before the customers go, since their callbacks reach into
// this scene and its objects.
void GameScene::destroy() {
    if (registry) {
        registry->cancelAllTimers();
        registry->cancelAllTransitions();
        registry->forget();
    }
    friends.clear();
    // Sounds go with the scene (the day's end has released them already).
    if (buttonSound_) engine().audio().dispose(buttonSound_);
    if (music_) engine().audio().dispose(music_);
    buttonSound_.reset();
    music_.reset();
    if (state_.liveDay == this) state_.liveDay = nullptr;
    engine().platform().keepScreenOn(false);
}

// Acts on the choice made in the pause menu, which arrives through the hand-over slot. If the slot
// holds none of the three kinds, nothing happens here and the day stays paused.
void GameScene::overlayEnded(const std::string& name) {
    if (name != scene::gamePause) return;
    auto& e = engine();
    using Kind = HandOver::Kind;
    const auto h = state_.handOver.take({Kind::endGame, Kind::resumeGame, Kind::getCoin});
    if (!h) return;
    if (h->kind == Kind::endGame) {
        // Leaving for the main menu drops the day without endDay(): no report opens and its totals
        // are not handed on. Payments that beforeLeave() has already saved stay in the save.
        registry->cancelAllTimers();
        registry->cancelAllTransitions();
        registry->forget();
        for (auto& f : friends)
            f->cancelAllTimers();
        e.audio().fadeOut(BGM_CHANNEL, 500);
        e.scenes().gotoScene(scene::mainMenu, effect("fade", 400));
    } else if (h->kind == Kind::resumeGame) {
        resumeGame();
    } else {
        const CoinChoice coin = h->coin;
        // The day stays paused under the coin shop or the store's free page; showWill() resumes it
        // on the way back.
        afterMs(10, [this, coin] {
            if (coin == CoinChoice::buyCoin)
                engine().scenes().gotoScene(scene::inAppPurchase,
                                            effect("fromRight", 300, StorePageParams{"coin"}.toParams()));
            else
                engine().scenes().gotoScene(scene::enhance,
                                            effect("fromRight", 300, StorePageParams{"free"}.toParams()));
        });
    }
}

// --- Serving ---------------------------------------------------------------------------------

IFriend* GameScene::customerUnder(const eng::DisplayObject& dragged) const {
    if (dragged.y >= 0) return nullptr; // still over the desk
    // Positions of dragged things are relative to the desk, so the desk's x is added before
    // comparing with a customer. One standing at 171 is hit between 121 and 221, at any height
    // above the desk's top.
    const float x = desk_->x + dragged.x;
    for (const auto& f : friends)
        if (f->isSummoned && f->sitDown && std::fabs(f->getX() - x) < 50) return f.get();
    return nullptr;
}

// Bounded on the left and at the top only: a drop to the right of the bin or below it counts as
// well.
bool GameScene::overDustbin(const eng::DisplayObject& dragged) const {
    const auto& bin = *iBurgerDesk->dustbin;
    return dragged.x > bin.x - bin.w && dragged.y > bin.y;
}

// Called on each move of the finger, so it returns at once unless the size really changes. A
// scaling still under way is cancelled first; two at a time would pull the object in different
// directions.
void GameScene::shrink(eng::DisplayObject& o, bool small) {
    auto& info = dragInfo(o);
    if (info.small == small) return;
    info.small = small;
    const float s = small ? 0.4f : 1.0f;
    engine().transitions().cancel(&o);
    engine().transitions().to(std::static_pointer_cast<eng::DisplayObject>(o.shared_from_this()),
                              {{eng::Prop::XScale, s}, {eng::Prop::YScale, s}}, motion(50));
}

// The position jumps back at once, while the size returns over 50 ms.
void GameScene::snapBack(eng::DisplayObject& o) {
    auto& info = dragInfo(o);
    shrink(o, false);
    o.x = info.restX;
    o.y = info.restY;
}

// Open means 30 points to the right of and 60 above the closed place. The move under way is
// cancelled first, so a lid that turns round halfway sets off from where it is.
void GameScene::setLid(bool open) {
    if (lidOpen_ == open) return;
    lidOpen_ = open;
    auto& d = *iBurgerDesk;
    if (lidMove_) lidMove_->cancel();
    lidMove_ = engine().transitions().to(
        d.dustbinCover,
        {{eng::Prop::X, open ? d.oriX + 30 : d.oriX}, {eng::Prop::Y, open ? d.oriY - 60 : d.oriY}},
        motion(200));
}

// Lifts the object, waits, fades it out in 300 ms and removes it. The callbacks hold weak
// references because clearPaymentsAt() may have removed it sooner. For a payment that makes 900 +
// 300 + 300 = 1500 ms in all.
void GameScene::floatText(const std::shared_ptr<eng::DisplayObject>& o, float rise, double riseMs,
                          double waitMs) {
    std::weak_ptr<eng::DisplayObject> weak = o;
    eng::Registry* reg = registry.get();
    registry->transition(o, {{eng::Prop::Y, o->y - rise}}, motion(riseMs, 0, [weak, reg, waitMs] {
                             auto t = weak.lock();
                             if (!t) return;
                             reg->transition(t, {{eng::Prop::Alpha, 0}}, motion(300, waitMs, [weak] {
                                                 if (auto tt = weak.lock()) tt->removeSelf();
                                             }));
                         }));
}

// Follows the burger on the preparation board. Moving gives a preview, with a smaller burger and
// an open lid; letting go decides between the bin, a customer and going back to the board.
bool GameScene::onBurgerDrag(eng::TouchEvent& e) {
    auto& group = *iBurgerDesk->prepBoardBurgerGroup;
    auto& info = dragInfo(group);
    auto& en = engine();
    switch (e.phase) {
    case eng::TouchPhase::Began:
        // Ties this finger to the burger, so it keeps following when the finger slides off it. The
        // id in dragging_ holds prompts back meanwhile.
        en.setFocus(&group, e.id);
        dragging_.insert(e.id);
        return true;
    case eng::TouchPhase::Moved: {
        if (en.focus(e.id) != &group) return true;
        // Reckoned from the rest position and the finger's whole way, not added up step by step,
        // so no error builds up over a long drag.
        group.x = info.restX + (e.x - e.xStart);
        group.y = info.restY + (e.y - e.yStart);
        const bool bin = overDustbin(group);
        shrink(group, bin || customerUnder(group));
        setLid(bin);
        return true;
    }
    // A cancelled touch is handled like a normal release. The bin is tested before the customers.
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled: {
        en.setFocus(nullptr, e.id);
        dragging_.erase(e.id);
        auto& db = state_.db();
        if (overDustbin(group)) {
            // The price has to be read while the burger is still on the board, ahead of
            // removeBurger().
            const long long cost = dayRules::wasteCost(iBurgerDesk->getBurgerPrice(), db.getDay());
            dailyWasted += 1;
            // The burger is gone either way; the cost only shows when the save took it.
            const bool taken = iBank->removeCash(static_cast<double>(cost));
            iBurgerDesk->removeBurger();
            if (taken) {
                const auto& bin = *iBurgerDesk->dustbin;
                auto text = eng::newText(desk_.get(), "-G$" + std::to_string(cost), bin.x - bin.w / 2, bin.y,
                                         hoboFont, 20);
                text->color = eng::Color::rgb(0, 0, 0);
                floatText(text, 30, 500, 0);
            }
            setLid(false);
        } else if (IFriend* f = customerUnder(group)) {
            // Served only if the names match and the customer is not still eating. Otherwise the
            // customer sweats and the burger stays on the board for another try.
            if (f->getRequestedBurgerImgName() == iBurgerDesk->getCurrentBurger() && !f->isEating) {
                db.setTutorialRan(1);
                totalOrdered += 1;
                f->eat(view(), [this] { promptLater(8, 400); });
                iBurgerDesk->removeBurger();
            } else {
                f->setEmotion("sweat");
            }
        }
        // Comes last because the tests above depend on where the burger was dropped.
        snapBack(group);
        return true;
    }
    }
    return true;
}

// One handler for all side dishes: it works on the touched object, and each of them remembers its
// own rest position. A side nobody there asked for simply goes back.
bool GameScene::onSideDrag(eng::TouchEvent& e) {
    eng::DisplayObject* side = e.target;
    if (!side) return true;
    auto& info = dragInfo(*side);
    auto& en = engine();
    switch (e.phase) {
    case eng::TouchPhase::Began:
        en.setFocus(side, e.id);
        dragging_.insert(e.id);
        return true;
    case eng::TouchPhase::Moved:
        if (en.focus(e.id) != side) return true;
        side->x = info.restX + (e.x - e.xStart);
        side->y = info.restY + (e.y - e.yStart);
        shrink(*side, customerUnder(*side) != nullptr);
        return true;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
        en.setFocus(nullptr, e.id);
        dragging_.erase(e.id);
        if (IFriend* f = customerUnder(*side)) {
            if (f->getRequestedBurgerImgName() == side->name && !f->isEating) {
                f->eat(view(), nullptr);
                state_.db().setTutorialRan(8);
            }
        }
        snapBack(*side);
        return true;
    }
    return true;
}

// --- Payment ---------------------------------------------------------------------------------

void GameScene::beforeLeave(IFriend& f) {
    auto& e = engine();
    auto& db = state_.db();
    // Everyone who leaves is counted, with or without paying, because endDay() rates the day from
    // the satisfaction total and this number.
    totalCustomer += 1;
    satisfactionScore += f.satisfactionLevel;
    // Orders a new customer for each one who leaves, so the pool stays filled while the restaurant
    // is open.
    if (gameState != "ended")
        iFriends->createFriend([this](std::shared_ptr<IFriend> nf) { ready(std::move(nf)); });
    const long long price = f.getTotalPrice();
    // Without a price there is no tip, no saving and no text; the customer has already been
    // counted above.
    if (price == 0) return;
    if (!f.orders.empty()) totalCustLost += 1;
    const auto items = inUse();
    int accessories = 0;
    // Adds up the effects of the tip accessories in use; one without an effect counts as 0.
    for (const auto& t : state_.items().itemTypes().tipAccessories())
        if (auto a = commonFunctions::getInUseAccessories(t, items)) accessories += a->effect.value_or(0);
    const long long tip = dayRules::tip(f.satisfactionLevel, accessories, price);
    const long long paid = price + tip;
    // The money, the lifetime earning and the friend's spending land together or not at all. A
    // payment the save could not take is not counted in the day either (the player has been
    // told), so a stored day always matches the money it brought.
    const bool kept = db.transaction(
        [&] { return iBank->addCash(static_cast<double>(paid)) && f.increaseSpending(paid, db); });
    // Done whether or not the payment was kept, so that the cash shown agrees with the save.
    iBank->refresh();
    if (kept) {
        showPayment(f.getX(), price, tip, f.satisfactionLevel);
        // The day's earning includes the tip: a price of 50 with a tip of 12 adds 62 here and 12
        // to dailyTips.
        dailyEarning += paid;
        dailyTips += tip;
    }
    commonFunctions::showAffordCount(e, std::nullopt, db, state_.items(), *storeBtn, 10, -10);
}

// Shows the money, with a second line for a tip other than zero, and "THANKS" for a satisfaction
// level above 0. Each is noted in payments_ with the seat's x so that clearPaymentsAt() can find
// it.
void GameScene::showPayment(float x, long long price, long long tip, int level) {
    auto& v = view();
    // "THANKS" where the order balloon was, the money over the table below it: apart the whole
    // time they show.
    if (level > 0) {
        auto thanks = eng::newText(&v, "THANKS", x + 45, customerY() - 52, hoboFont, 16);
        thanks->embossed = true;
        thanks->color = eng::Color::rgb(214, 64, 40);
        thanks->rotation = -15;
        thanks->name = "thanks";
        std::weak_ptr<eng::Text> weak = thanks;
        registry->transition(thanks, {{eng::Prop::Alpha, 0}}, motion(400, 800, [weak] {
                                 if (auto t = weak.lock()) t->removeSelf();
                             }));
        payments_.push_back({x, thanks});
    }
    auto money = eng::newGroup(&v);
    money->x = x;
    // Starts 45 points below customerY() and rises 40, so it stops 5 below, while "THANKS" stays
    // 52 above.
    money->y = customerY() + 45;
    money->name = "payment";
    payments_.push_back({x, money});
    auto paid = eng::newText(money.get(), "+ G$" + formatPrice(price), 0, 0, hoboFont, 20);
    paid->embossed = true;
    paid->color = eng::Color::rgb(30, 140, 40);
    if (tip != 0) {
        auto tips = eng::newText(money.get(), "tips G$" + formatPrice(tip), 0, 22, hoboFont, 20);
        tips->embossed = true;
        tips->color = eng::Color::rgb(30, 140, 40);
    }
    floatText(money, 40, 900, 300);
}

// Fades out what still shows within 40 points of x, for the next customer at that seat. The list
// is rebuilt with the texts of other seats; those already gone and those now fading drop out, so
// none is faded twice here.
void GameScene::clearPaymentsAt(float x) {
    std::vector<Payment> kept;
    for (auto& p : payments_) {
        auto o = p.text.lock();
        if (!o || o->removed()) continue;
        if (std::fabs(p.x - x) > 40) {
            kept.push_back(p);
            continue;
        }
        std::weak_ptr<eng::DisplayObject> weak = o;
        registry->transition(o, {{eng::Prop::Alpha, 0}}, motion(150, 0, [weak] {
                                 if (auto t = weak.lock()) t->removeSelf();
                             }));
    }
    payments_ = std::move(kept);
}

// Frees the customer's seat and takes the customer out of the pool. With the seat free,
// walkInTick() can fill it again, or the closing timer can end the day.
void GameScene::afterLeave(IFriend& f) {
    promptLater(9, 300);
    for (auto& s : seats)
        if (s.occupied.lock().get() == &f) s.occupied.reset();
    auto self = f.shared_from_this(); // keep it alive until its own callback has returned
    friends.erase(
        std::remove_if(friends.begin(), friends.end(), [&](const auto& p) { return p.get() == &f; }),
        friends.end());
    // The empty function does nothing but hold `self`, which puts the release off to a later timer
    // call.
    afterMs(0, [self] {});
}

} // namespace grubbly
