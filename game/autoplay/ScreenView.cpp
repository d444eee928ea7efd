/*
 * Takes a snapshot of the running game as plain values. look() finds out by dynamic cast which
 * scene is current and hands it to the matching converter: dayOf for the game, storeOf for the
 * store, or a report with named buttons for the rest. The overlay and any advert are then added to
 * the same Screen. The converters share small helpers that turn display objects into boxes and
 * centre points in content coordinates.
 */
#include "game/autoplay/ScreenView.hpp"

#include "engine/Engine.hpp"
#include "game/SceneNames.hpp"
#include "game/SessionState.hpp"
#include "game/datas/storeRules.hpp"
#include "game/helpers/tutorialPrompts.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/scenes/endOfDay.hpp"
#include "game/scenes/enhance.hpp"
#include "game/scenes/game.hpp"

namespace grubbly::autoplay {

Vec2 centreOf(const Rect2& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

namespace {

Rect2 boxOf(const eng::DisplayObject& o) {
    return o.contentBounds();
}

// A missing object gets a far negative point instead of an error, so a caller that must know
// whether the control exists has to recognise that value.
Vec2 at(const eng::DisplayObject* o) {
    return o ? centreOf(boxOf(*o)) : Vec2{-1000, -1000};
}

// The slack widens outer on all four sides: with outer from 0 to 100 and a slack of 2, an inner
// box from -2 to 102 still passes.
bool inside(const Rect2& inner, const Rect2& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// An object is hidden if any group above it is, so the whole parent chain is checked. Alpha and
// clipping are not considered, which is why cards are also tested against the page window.
bool shown(const eng::DisplayObject& o) {
    for (const eng::DisplayObject* p = &o; p; p = p->parent())
        if (p->removed() || !p->isVisible) return false;
    return true;
}

// Named controls a finger can press: visible, named, listening for touches or taps.
void collectButtons(const eng::DisplayObject& o, std::map<std::string, Button>& out) {
    // Returning here skips the children too, so nothing under a hidden group is collected.
    if (o.removed() || !o.isVisible) return;
    // The count test keeps the first control found under a name; a parent is recorded before its
    // children, and earlier children before later ones.
    if (!o.name.empty() && (o.hasTouchListeners() || o.hasTapListeners()) && !out.count(o.name))
        out[o.name] = {centreOf(boxOf(o)), o.alpha};
    if (const auto* g = dynamic_cast<const eng::Group*>(&o))
        for (const auto& c : g->children())
            collectButtons(*c, out);
}

// Searches only the direct children of the view. A child with the right name but no number or
// sensor is passed over; a missing skip point leaves Prompt::skip at its default.
std::optional<Prompt> promptIn(const eng::Group& view) {
    for (const auto& c : view.children()) {
        if (c->removed() || c->name != tutorialPrompts::kPromptName) continue;
        const int* number = c->get<int>("prompt");
        const Rect2* sensor = c->get<Rect2>("sensor");
        const Vec2* skip = c->get<Vec2>("skip");
        if (!number || !sensor) continue;
        Prompt p;
        p.number = *number;
        // Converting two opposite corners gives the size in content units as well: a sensor 40
        // wide in a group scaled by 2 becomes 80 wide.
        const Vec2 a = c->localToContent({sensor->x, sensor->y});
        const Vec2 b = c->localToContent({sensor->x + sensor->w, sensor->y + sensor->h});
        p.sensor = {a.x, a.y, b.x - a.x, b.y - a.y};
        if (skip) p.skip = c->localToContent(*skip);
        return p;
    }
    return std::nullopt;
}

DeskPiece piece(const eng::DisplayObject& o) {
    return {o.name, boxOf(o)};
}

// Needs a scene whose iBurgerDesk is set, which look() checks first. The ids are addresses used
// only as identity, not to reach the objects again.
Day dayOf(const GameScene& g) {
    Day d;
    d.id = reinterpret_cast<std::uintptr_t>(&g);
    const IBurgerDesk& desk = *g.iBurgerDesk;
    const float deskTop = desk.chefTable->localToContent({0, 0}).y;
    for (const auto& f : g.friends) {
        // Customers not yet summoned, or whose figure is gone, are left out.
        if (!f->isSummoned || !f->view || f->view->removed()) continue;
        Customer c;
        c.id = reinterpret_cast<std::uintptr_t>(f.get());
        c.x = g.view().localToContent({f->getX(), 0}).x;
        c.dropAt = {c.x, deskTop - 30};
        c.seated = f->sitDown;
        c.eating = f->isEating;
        c.satisfaction = f->satisfactionLevel;
        c.ordersLeft = static_cast<int>(f->orders.size());
        // The balloon shows the first order once it is up and until it is eaten.
        if (f->sitDown && !f->isEating && f->balloon && !f->orders.empty() &&
            f->requestedFoodName == f->orders.front().name()) {
            // If the requested name and the first order's name differ, this is skipped and the
            // order fields stay empty, just as with no balloon.
            const Order& o = f->orders.front();
            c.order = f->requestedFoodName;
            if (o.isSide()) {
                c.side = o.pieces.front().imgName;
            } else {
                // The first numStack pieces are layers and the rest sauces: with six pieces and a
                // numStack of 4, indexes 0 to 3 are layers, 4 and 5 sauces.
                for (int i = 0; i < static_cast<int>(o.pieces.size()); ++i)
                    (i < o.numStack ? c.layers : c.sauces)
                        .push_back(o.pieces[static_cast<size_t>(i)].imgName);
            }
        }
        d.customers.push_back(std::move(c));
    }
    for (const auto& c : desk.containers())
        if (!c->name.empty()) d.containers.push_back(piece(*c));
    for (const auto& b : desk.condiments())
        d.bottles.push_back(piece(*b));
    for (const auto& s : desk.sides())
        d.sides.push_back(piece(*s));
    d.bottomBun = piece(*desk.btmBunBox);
    d.topBun = piece(*desk.topBunBox);
    d.board = boxOf(*desk.prepBoard);
    d.burger = desk.prepBoardBurgerGroup->localToContent({0, 0});
    d.dustbin = at(desk.dustbin.get());
    d.onBoard = desk.stack().pieces();
    d.saucesOnBoard = desk.stack().condiments();
    d.complete = desk.stack().isComplete();
    d.maxSauces = BurgerStack::maxCondiments;
    d.storeButton = at(g.storeBtn.get());
    d.pauseButton = at(g.pauseBtn.get());
    d.closing = g.gameState.has_value();
    d.paused = g.isPaused;
    d.earned = g.dailyEarning;
    d.tips = g.dailyTips;
    d.wasted = g.dailyWasted;
    d.customersLeft = g.totalCustomer;
    d.ordered = g.totalOrdered;
    d.openSeconds = g.iLevels ? g.iLevels->time : 0;
    return d;
}

const char* stateName(CardState s) {
    switch (s) {
    case CardState::price:
        return "price";
    case CardState::lock:
        return "lock";
    case CardState::notUse:
        return "notUse";
    case CardState::inUse:
        return "inUse";
    }
    // A state not listed above comes out as an empty string.
    return "";
}

Store storeOf(const EnhanceScene& e, const SessionState& state) {
    Store s;
    s.page = e.currentPage;
    s.tall = state.settings.device.tall;
    if (const auto& slider = e.slider) {
        if (slider->mask) {
            const auto& m = *slider->mask;
            // The mask's x and y are its centre, so half its size is taken each way: centre 160
            // and width 200 span 60 to 260. Without a mask the slider's own bounds serve as the
            // window.
            const Vec2 a = slider->localToContent({m.x - m.width / 2, m.y - m.height / 2});
            const Vec2 b = slider->localToContent({m.x + m.width / 2, m.y + m.height / 2});
            s.pageWindow = {a.x, a.y, b.x - a.x, b.y - a.y};
        } else {
            s.pageWindow = boxOf(*slider);
        }
        s.pageMoving = slider->isMoving() || slider->isDragging();
        s.pageNumber = slider->currentPage();
        s.pageCount = slider->pageCount();
    }
    for (const auto& c : e.cards) {
        const CatalogEntry& it = *c->item;
        Card k;
        k.itemId = it.itemId;
        k.type = it.type;
        k.state = stateName(c->currentState);
        k.price = it.unlockPrice;
        k.orderPrice = it.price;
        k.effect = it.effect;
        k.owned = it.unlocked;
        k.inUse = it.inUse;
        k.login = it.unlockMethod == "login";
        k.box = boxOf(*c->view);
        // Every card is copied, also those on other pages; this flag marks the ones that can be
        // tapped now. It relies on pageWindow and pageMoving having been set above.
        k.shown = !s.pageMoving && shown(*c->view) && inside(k.box, s.pageWindow, 2);
        s.cards.push_back(std::move(k));
    }
    if (e.scrollTab) {
        const auto& strip = *e.scrollTab->view();
        s.tabStrip = boxOf(strip);
        s.tabsMoving = strip.isScrolling();
        for (const auto& t : e.scrollTab->tabs()) {
            Tab tab{t.id, boxOf(*t.group), false};
            // Tabs scrolled partly out of the strip are kept in the list but not marked as shown.
            tab.shown = !s.tabsMoving && inside(tab.box, s.tabStrip, 1);
            s.tabs.push_back(std::move(tab));
        }
    }
    s.back = at(e.backButton.get());
    s.prevPage = at(e.leftArrow.get());
    s.nextPage = at(e.rightArrow.get());
    return s;
}

Confirm confirmOf(const ConfirmBuyOverlay& o, const SessionState& state) {
    Confirm c;
    if (o.closeArea) c.close = at(o.closeArea.get());
    // Without an item only the close point is filled in; action and itemId stay empty.
    if (!o.item) return c;
    c.itemId = o.item->itemId;
    using A = storeRules::ConfirmAction;
    // The action comes from the store's own rule, given the item and whether the cash suffices,
    // rather than from the button's text.
    switch (storeRules::confirmChoice(*o.item, o.isEnoughCash, state.i18n).action) {
    case A::NotUse:
        c.action = "notUse";
        break;
    case A::Use:
        c.action = "use";
        break;
    case A::Ok:
        c.action = "ok";
        break;
    case A::Login:
        c.action = "login";
        break;
    case A::Buy:
        c.action = "buy";
        break;
    case A::Coins:
        c.action = "coins";
        break;
    }
    if (o.actionButton && !o.actionButton->removed()) c.button = at(o.actionButton.get());
    return c;
}

} // namespace

Screen look(const SessionState& state) {
    Screen s;
    const eng::Engine& e = *state.engine;
    const eng::SceneManager& sm = e.scenes();
    s.scene = sm.currentName();
    s.overlay = sm.overlayName();
    s.changing = sm.isTransitioning();
    s.now = e.clock().now();
    // Cash stays 0 when there is no database manager.
    if (state.dbManager) s.cash = state.dbManager->getTotalCash();
    s.alert = e.alertLayer().numChildren() > 0;
    s.advert = e.adLayer().numChildren() > 0;
    const eng::Scene* current = sm.current();
    const eng::Scene* overlay = sm.overlay();
    if (current) s.prompt = promptIn(current->view());

    // A game scene without its desk fails this test and ends in the last branch, where only its
    // named buttons are collected.
    if (const auto* g = dynamic_cast<const GameScene*>(current); g && g->iBurgerDesk) {
        s.day = dayOf(*g);
    } else if (const auto* st = dynamic_cast<const EnhanceScene*>(current)) {
        s.store = storeOf(*st, state);
    } else {
        if (const auto* r = dynamic_cast<const EndOfDayScene*>(current)) {
            const auto& res = r->results();
            // The values are matched to Report's fields by position, so the two orders must change
            // together.
            s.report = Report{r->finishedDay(),  res.dailyEarning,  res.stars,        res.dailyWasted,
                              res.totalCustomer, res.totalCustLost, res.totalOrdered, res.totalTime};
        }
        if (current) collectButtons(current->view(), s.buttons);
    }
    // A purchase confirmation is described by its own struct, so its controls do not go into
    // buttons.
    if (const auto* c = dynamic_cast<const ConfirmBuyOverlay*>(overlay))
        s.confirm = confirmOf(*c, state);
    else if (overlay)
        collectButtons(overlay->view(), s.buttons);
    // Scene, overlay and advert fill one map in that order, so a name already taken by an earlier
    // one is not replaced.
    if (s.advert) collectButtons(e.adLayer(), s.buttons);
    return s;
}

} // namespace grubbly::autoplay
