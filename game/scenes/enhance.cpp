/*
 * Runs the store: a tab chooses an item type, and its items appear as cards on sliding pages.
 * Tapping a card opens the confirm overlay; the answer comes back through state_.handOver and is
 * picked up in overlayEnded, which applies it to the cards and the save. Changes to what is in use
 * are written inside transactions, and when one fails showSaved sets the cards back from the save.
 * Purchases, posts and sign-ins end in a refresh of the cash shown. The coin shop is a separate
 * scene, and this one keeps its open page meanwhile.
 */
#include "game/scenes/enhance.hpp"
#include "game/SceneNames.hpp"

#include <algorithm>
#include <set>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/SceneParams.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/config/global.hpp"
#include "game/dataMapper.hpp"
#include "game/datas/inventory.hpp"
#include "game/datatables/catalog.hpp"
#include "game/datatables/itemtypes.hpp"
#include "game/helpers/fitText.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/socialhelper.hpp"
#include "game/i18n/translate.hpp"
#include "game/overlays/confirmBuyOverlay.hpp"

namespace grubbly {

namespace {

// A page holds three columns 100 apart and two rows 90 apart, so the outer card centres lie 60
// from the sides and 53 from the top and bottom.
constexpr float kPageWidth = 320, kPageHeight = 196;
constexpr float kBarHeight = 52, kFloorHeight = 40;
constexpr float kCellDx = 100, kCellDy = 90;
// Tied to the 3 x 2 arrangement in buildPages: with a larger number, cell 6 would land on top of
// cell 3.
constexpr int kCardsPerPage = 6;
constexpr double kTutorialDelayMs = 400;
const char* const kCashRegister = "media/audio/cashRegister.mp3";

} // namespace

EnhanceScene::EnhanceScene(SessionState& state) : state_(state) {}

EnhanceScene::~EnhanceScene() = default;

bool EnhanceScene::tall() const {
    return state_.settings.device.tall;
}

void EnhanceScene::create(const eng::SceneParams&) {
    auto& sm = engine().scenes();
    // The scene on screen while this one is made; a trip to the coin shop and back keeps it.
    returnTarget = sm.currentName();
    // Opened from the end-of-day report, this stays that report. Without another current scene the
    // previous one is taken, and an empty name, the store itself or the coin shop ends in the main
    // menu, so that goBack does not lead in a circle.
    if (returnTarget.empty() || returnTarget == name()) returnTarget = sm.previousName();
    if (returnTarget.empty() || returnTarget == name() || returnTarget == scene::inAppPurchase)
        returnTarget = scene::mainMenu;
    tutorial.engine = &engine();
    tutorial.i18n = &state_.i18n;
    tutorial.group = viewPtr();
    tutorial.tall = tall();
    tutorial.logEvent = state_.eventLogger();
    // The prompts point at the pickle's card and at the free coins where they really are.
    tutorial.targets = [this](int n) -> std::vector<eng::Rect2> {
        // Cards and bounds are read when the prompt asks, so the answer fits the page open at that
        // moment. Without a visible pickle card the list is empty.
        if (n == 10)
            for (const auto& c : cards)
                if (c->item->imgName == "pickle" && c->view->isVisible) return {c->view->contentBounds()};
        if (n == 11 && getFreeButton) return {getFreeButton->contentBounds()};
        return {};
    };
    // openPage writes to the title, the slider layer and the arrows, so these fixed parts have to
    // exist first.
    buildScreen();
    openPage("ingredient");
    scope().onBack = [this] {
        // A pop-up open over the store closes first, as its close corner would.
        if (auto* popup = dynamic_cast<ConfirmBuyOverlay*>(engine().scenes().overlay())) {
            popup->dismiss();
            return true;
        }
        goBack();
        return true;
    };
}

void EnhanceScene::buildScreen() {
    auto& e = engine();
    auto& v = view();
    const float H = e.contentHeight();
    const float left = e.screenOriginX(), right = e.screenOriginX() + e.actualContentWidth();
    const float top = e.screenOriginY(), bottom = e.screenOriginY() + e.actualContentHeight();
    // The left 130 units are kept for the column of buttons and tabs, and the grid is centred in
    // the rest: with edges at 0 and 480 that is 130 + 175 = 305.
    gridCx_ = left + 130 + (right - left - 130) / 2;
    gridCy_ = H / 2 + 35; // the second row's middle card is where the first store prompt points

    // The wall fills the screen (and a window of any shape); the red bar stays at the screen's
    // top and the wooden floor at its bottom, however tall the screen.
    auto bg =
        eng::newImage(&v, "media/store/ui/store_wall.png", e.actualContentWidth(), e.actualContentHeight());
    bg->x = left + e.actualContentWidth() / 2;
    bg->y = top + e.actualContentHeight() / 2;
    bg->bleed = true;
    const eng::Color outline = eng::Color::rgb(59, 35, 20);
    auto band = [&](float y0, float y1, eng::Color fill, const char* name) {
        // Wider than the screen, so only its edge towards the middle shows an outline.
        auto r = eng::newRect(&v, (left + right) / 2, (y0 + y1) / 2, right - left + 8, y1 - y0);
        r->fill = fill;
        r->stroke = outline;
        r->strokeWidth = 2;
        r->name = name;
    };
    band(top - 4, top + kBarHeight, eng::Color::rgb(226, 65, 47), "topBar");
    band(bottom - kFloorHeight, bottom + 4, eng::Color::rgb(185, 119, 62), "floor");

    // A lasting layer for the slider: buildPages replaces the slider inside it, so new pages keep
    // their place among the view's children.
    sliderLayer_ = eng::newGroup(&v);

    // Centred between left + 55 and right - 140. Those two margins are the 195 that setTitle takes
    // off the width, so change them together.
    title = eng::newText(&v, "", (left + 55 + right - 140) / 2, top + 26, hoboFont, 20);
    title->color = eng::Color::rgb(250, 204, 46);
    title->embossed = true;
    title->name = "title";

    auto bank = eng::newImage(&v, "media/store/ui/bank.png", 130, 30);
    bank->x = right - 70;
    bank->y = top + 26;
    // Anchored at its right end, so a longer amount grows to the left.
    cashText = eng::newText(&v, "", right - 16, top + 26, hoboFont, 15);
    cashText->anchorX = 1;
    cashText->color = eng::Color::rgb(255, 255, 255);

    ButtonLook back{"media/store/ui/back.png", "", 50, 42};
    backButton = gameButton(e, &v, back, left + 28, top + 25, [this] { goBack(); });

    // The icon is a child of the button, drawn at 0.8 of the size given. The button is returned
    // because the prompt for tutorial 11 needs the bounds of getFreeButton.
    auto coinButton = [&](const std::string& key, const std::string& icon, float iw, float ih, float y,
                          std::function<void()> act) {
        ButtonLook opts{"media/store/ui/coinsbutton.png",
                        "media/store/ui/coinsbuttonpressed.png",
                        73,
                        25,
                        state_.i18n(key),
                        hoboFont,
                        11,
                        eng::Color::rgb(255, 255, 255),
                        eng::Color::rgb(250, 204, 46),
                        true};
        auto b = gameButton(e, &v, opts, left + 92, top + y, std::move(act));
        auto ic = eng::newImage(b.get(), icon, iw * 0.8f, ih * 0.8f);
        ic->x = -58;
        return b;
    };
    SessionState* s = &state_;
    auto click = [s, &e] {
        if (s->buttonSound) e.audio().play(s->buttonSound, {SOUND_CHANNEL});
    };
    // Opening "coin" leaves the pages here untouched, so the ingredients are opened first and are
    // what the player finds on coming back.
    buyCoinButton = coinButton("buycoin", "media/store/ui/coins.png", 47, 33, 72, [this, click] {
        click();
        openPage("ingredient");
        openPage("coin");
    });
    getFreeButton = coinButton("getfree", "media/store/ui/coins_free.png", 42, 31, 101, [this, click] {
        click();
        openPage("free");
    });

    // The tabs and openPage use the same catalog, so the id a tab reports is one that openPage can
    // look up there.
    ScrollTabParams tp;
    tp.buttons = state_.items().itemtypes();
    tp.width = tall() ? 145 : 130; // the wider tabs of a tall screen stay whole
    tp.db = &state_.db();
    tp.catalog = &state_.items();
    tp.tall = tall();
    tp.onPress = [this, click](const std::string& id) {
        click();
        openPage(id);
    };
    scrollTab = std::make_unique<ScrollTab>(e, std::move(tp), &v);

    ButtonLook la{"media/store/ui/arrow_left.png", "media/store/ui/arrow_left_pressed.png", 20, 65};
    // The handler reads slider at the tap, because buildPages replaces it with each change of
    // page. The arrows stand 2 units outside the page's edges.
    leftArrow = gameButton(e, &v, la, gridCx_ - kPageWidth / 2 - 2, gridCy_, [this] {
        if (slider) slider->prev();
    });
    ButtonLook ra{"media/store/ui/arrow_right.png", "media/store/ui/arrow_right_pressed.png", 20, 65};
    rightArrow = gameButton(e, &v, ra, gridCx_ + kPageWidth / 2 + 2, gridCy_, [this] {
        if (slider) slider->next();
    });
}

// "coin" leaves for another scene and changes nothing here, while "free" and a catalog type
// replace the pages. An id without a table is logged and leaves the open page as it was.
void EnhanceScene::openPage(const std::string& id) {
    if (id == "coin") {
        engine().scenes().gotoScene(scene::inAppPurchase, {"slideLeft", 300});
        return;
    }
    if (id == "free") {
        setTitle(state_.i18n("freecoins"));
        buildFreePage();
        currentPage = id;
        showPageArrows();
        return;
    }
    const CatalogTable* table = state_.items().table(id);
    if (!table) {
        eng::logWarn("store: no page \"" + id + "\"");
        return;
    }
    auto& db = state_.db();
    // Every type listed on the tab, cheapest first.
    storeRules::Entries entries = dataMapper::getItemsByTypeSortByPrice(db, state_.items(), id);
    setTitle(table->name);
    buildPages(entries);
    currentPage = id;
    // Has to follow buildPages, since it counts the pages of the new slider.
    showPageArrows();
}

void EnhanceScene::setTitle(const std::string& text) {
    auto& e = engine();
    title->setText(text);
    fitWidth(*title, e.actualContentWidth() - 195); // between the back button and the bank
}

void EnhanceScene::showPageArrows() {
    // One page has nowhere to turn to.
    const bool pages = slider && slider->pageCount() > 1;
    leftArrow->isVisible = rightArrow->isVisible = pages;
}

// Discards the old slider and its cards before building. An ICard pointer taken from findCard must
// not be kept across this call; look the card up again by its item id.
void EnhanceScene::buildPages(const storeRules::Entries& entries) {
    removePostBox();
    if (slider) slider->removeSelf();
    slider.reset();
    cards.clear();
    eng::PagedSliderOptions o;
    o.spacing = kPageWidth;
    o.width = kPageWidth;
    o.height = kPageHeight;
    // Starts without pages, and an empty entry list leaves it so; buildFreePage relies on that to
    // add a page of its own.
    slider = eng::PagedSlider::create(engine(), o, sliderLayer_.get());
    // The slider's origin is the top left corner of the page area, so page coordinates run from 0
    // to 320 and 0 to 196. The mask's centre is given in the same terms.
    slider->x = gridCx_ - kPageWidth / 2;
    slider->y = gridCy_ - kPageHeight / 2;
    slider->mask =
        eng::Mask{"media/store/ui/store_mask.png", kPageWidth, kPageHeight, kPageWidth / 2, kPageHeight / 2};

    std::shared_ptr<eng::Group> page;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Position within the page; a new page starts at i = 0, 6, 12. Item 7 is cell 1 of the
        // second page.
        const int cell = static_cast<int>(i % kCardsPerPage);
        if (cell == 0) {
            page = eng::newGroup();
            slider->addPage(page);
        }
        auto card = std::make_shared<ICard>(
            entries[i], [this](ICard& c) { onCardTap(c); }, state_.i18n);
        // cell % 3 picks the column and cell < 3 the upper row: cell 1 lies at (160, 53), cell 5
        // at (260, 143).
        card->view->x = kPageWidth / 2 + static_cast<float>(cell % 3 - 1) * kCellDx;
        card->view->y = kPageHeight / 2 + (cell < 3 ? -0.5f : 0.5f) * kCellDy;
        page->insert(card->view);
        cards.push_back(std::move(card));
    }
}

// Passing no entries empties cards as well, so findCard finds nothing while this page is open.
void EnhanceScene::buildFreePage() {
    buildPages({});
    auto page = eng::newGroup();
    slider->addPage(page);
    // onPost works on this scene's view and texts, and the answer comes later, so the callback
    // goes through scope().guard instead of being handed over bare.
    auto onPost =
        scope().guard([this](const socialhelper::PostResult& r) { this->onPost(r.platform, !r.isError); });
    auto board = socialhelper::drawSocialBoard(state_, viewPtr(), onPost);
    board->x = kPageWidth / 2;
    board->y = kPageHeight / 2;
    // The board was drawn for the view and is moved into the page here; the position set above is
    // the page's centre, (160, 98).
    page->insert(board);
}

// Searches the open page set only. An item of another type gives nullptr, so callers have to test
// the result.
ICard* EnhanceScene::findCard(const std::string& itemId) const {
    for (const auto& c : cards)
        if (c->item->itemId == itemId) return c.get();
    return nullptr;
}

storeRules::Entries EnhanceScene::pageSet() const {
    storeRules::Entries set;
    for (const auto& c : cards)
        set.push_back(c->item);
    return set;
}

// The overlay gets the item id and whether the cash suffices at the moment of the tap. Nothing is
// bought or changed here.
void EnhanceScene::onCardTap(ICard& card) {
    const bool enough = storeRules::isEnoughCash(*card.item, state_.db().getTotalCash());
    engine().scenes().showOverlay(
        scene::confirmBuyOverlay,
        {"zoomOutIn", 200, ConfirmBuyParams{card.item->itemId, enough}.toParams(), true});
}

// Carries out a decision on the card, the save and the screen. Returns false only when the save
// did not take the change, so that a surrounding transaction can give up too; a refused change
// shows no toast.
bool EnhanceScene::apply(ICard& card, const storeRules::UseDecision& d) {
    auto& db = state_.db();
    using D = storeRules::UseDecision;
    // Changes the look of the card alone; this kind of decision writes nothing to the save.
    if (d.kind == D::ShowNotUse) card.setState(CardState::notUse);
    if (d.kind == D::PutInUse || d.kind == D::TakeOutOfUse || d.kind == D::ChooseOnly) {
        // A swap is one change: a stop half-way must never leave a type with nothing (or two
        // things) in use.
        const bool kept = db.transaction([&] {
            if (d.kind == D::ChooseOnly)
                for (const auto& c : cards)
                    if (c.get() != &card) c->setInUse(false, db);
            // True for PutInUse and ChooseOnly, false for TakeOutOfUse. With ChooseOnly the other
            // cards were switched off just before, which leaves this one alone in use.
            card.setInUse(d.kind != D::TakeOutOfUse, db);
            return true;
        });
        if (!kept) {
            showSaved(); // the player has been told; the cards go back to what the save holds
            return false;
        }
        // Inside a caller's transaction (a sign-in) this part may still be rolled back.
        db.whenSettled([this](bool committed) {
            if (!committed) showSaved();
        });
    }
    if (!d.toast.empty())
        commonFunctions::showToast(
            engine(), d.toastValue ? state_.i18n.format(d.toast, *d.toastValue) : state_.i18n(d.toast), true);
    return true;
}

// The rule judges the card against the whole open page set. afterPurchase is true for an item just
// bought and false for one chosen from the overlay or unlocked by signing in.
bool EnhanceScene::applyRule(ICard& card, bool afterPurchase) {
    return apply(card, storeRules::decide(pageSet(), *card.item, afterPurchase, tall()));
}

// Rebuilds the cards' state from the save. An item with a row counts as owned, and its row tells
// whether it is in use; an item without a row goes back to locked and unused.
void EnhanceScene::showSaved() {
    auto& db = state_.db();
    std::set<std::string> owned, used;
    for (const auto& r : db.getAllItems()) {
        owned.insert(r.itemId);
        if (r.inUse) used.insert(r.itemId);
    }
    for (const auto& c : cards) {
        CatalogEntry& e = *c->item;
        e.unlocked = owned.count(e.itemId) > 0;
        e.inUse = used.count(e.itemId) > 0;
        c->setState(storeRules::firstState(e));
    }
    scrollTab->refresh();
    refreshCash();
}

// Shows tutorial 11 once, after a purchase. It is marked as run only when showTutorial returns
// true, so a prompt that did not appear is tried again after the next purchase.
void EnhanceScene::promptAfterPurchase() {
    if (state_.db().isTutorialRan(11)) return;
    scope().timer(kTutorialDelayMs, [this](const eng::TimerEvent&) {
        // Another card's pop-up may be up by now: the prompt waits for it to close.
        if (engine().scenes().overlay()) {
            // overlayEnded sees this flag and starts the wait over.
            promptPending_ = true;
            return;
        }
        if (commonFunctions::showTutorial(tutorial, 11, state_.db())) state_.db().setTutorialRan(11);
    });
}

// Reacts to the confirm overlay alone. A pending prompt is restarted first, then the answer is
// taken from handOver; no answer means the overlay closed without a choice, and only the cash is
// refreshed.
void EnhanceScene::overlayEnded(const std::string& overlayName) {
    if (overlayName != scene::confirmBuyOverlay) return;
    if (promptPending_) {
        promptPending_ = false;
        promptAfterPurchase();
    }
    using Kind = HandOver::Kind;
    const auto h =
        state_.handOver.take({Kind::successPurchase, Kind::getCoin, Kind::choosen, Kind::loginFacebook});
    if (!h) {
        refreshCash();
        return;
    }
    // getCoin concerns no item, so there is nothing to look up. For the other kinds the card may
    // be null when its page is not open.
    ICard* card = h->kind == Kind::getCoin ? nullptr : findCard(h->itemId);
    switch (h->kind) {
    case Kind::successPurchase: {
        if (card) applyRule(*card, true);
        scrollTab->refresh();
        promptAfterPurchase();
        playCashRegister();
        break;
    }
    case Kind::getCoin:
        // Goes straight to the coin shop without opening the ingredients first, so the player
        // comes back to the page they left.
        openPage(h->coin == CoinChoice::buyCoin ? "coin" : "free");
        break;
    case Kind::choosen:
        if (card) applyRule(*card, false);
        break;
    case Kind::loginFacebook:
        loginUnlock(h->itemId);
        break;
    default:
        break;
    }
    refreshCash();
}

// Starts a sign-in and gives the item once it is done: fetchOwnInfo first, then
// fetchAllFriendsJson, which gets signedIn as its callback. Without fbUtil only the click is
// heard.
void EnhanceScene::loginUnlock(const std::string& itemId) {
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    if (!state_.fbUtil) return;
    auto signedIn = scope().guard([this, itemId] {
        state_.logEvent("Facebook login from store");
        auto entry = state_.items().find(itemId);
        if (!entry) return;
        // The unlocked item and its place in use land together.
        const bool kept = state_.db().transaction([&] {
            // A refused grant returns false from the transaction, which then counts as not kept,
            // and the cards are reset below.
            if (!inventory::grant(state_.db(), *entry)) return false;
            ICard* card = findCard(itemId);
            // The page may have changed during the sign-in. Without a card the grant still stands
            // and just the step of putting it in use is skipped; with one, a failed applyRule
            // fails the grant as well.
            return !card || applyRule(*card, false);
        });
        if (!kept) {
            showSaved();
            return;
        }
        // The sign-in's own transaction may still roll it back.
        state_.db().whenSettled([this](bool committed) {
            // The sound and the refreshed tabs wait for the final commit, so a rolled-back unlock
            // is not celebrated.
            if (!committed) return showSaved();
            scrollTab->refresh();
            playCashRegister();
        });
    });
    // This middle step uses the session pointer instead of the scene, and tests fbUtil again
    // because time has passed since the first request.
    SessionState* s = &state_;
    state_.fbUtil->fetchOwnInfo([s, signedIn]() mutable {
        if (s->fbUtil) s->fbUtil->fetchAllFriendsJson(signedIn);
    });
}

// The box goes whether or not the post succeeded. setPost tells if the post was paid for, and the
// till rings only then.
void EnhanceScene::onPost(const std::string& network, bool ok) {
    removePostBox();
    if (!ok) return;
    const bool paid = state_.db().setPost(network);
    refreshCash();
    if (paid) playCashRegister();
}

void EnhanceScene::removePostBox() {
    socialhelper::removeSocialBox(view());
}

// cashSound_ is empty between hideWill and the next showWill, and then this stays silent.
void EnhanceScene::playCashRegister() {
    if (cashSound_) engine().audio().play(cashSound_, {SOUND_CHANNEL});
}

void EnhanceScene::refreshCash() {
    cashText->setText(formatPrice(state_.db().getTotalCash()));
}

// The sound is loaded at each showing because hideWill disposes it. Tutorial 10 is offered only on
// arrival from the day scene, and its prompt needs the ingredient page that create opened; a page
// named in the params is therefore opened after it.
void EnhanceScene::showWill(const eng::SceneParams& params) {
    auto& e = engine();
    if (!cashSound_) cashSound_ = e.audio().loadSound(kCashRegister);
    e.scenes().removeScene(scene::mainMenu);
    e.scenes().removeScene(scene::inAppPurchase);
    if (e.scenes().previousName() == scene::game && !state_.db().isTutorialRan(10) &&
        commonFunctions::showTutorial(tutorial, 10, state_.db()))
        state_.db().setTutorialRan(10);
    if (const StorePageParams page = StorePageParams::from(params); !page.item.empty()) openPage(page.item);
    refreshCash();
}

// A day interrupted for the store is told to resume through handOver, which has to be filled
// before the scene changes.
void EnhanceScene::goBack() {
    if (returnTarget == scene::game) state_.handOver.give(HandOver::of(HandOver::Kind::resumeGame));
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    engine().scenes().gotoScene(returnTarget, {"slideRight", 300});
}

void EnhanceScene::hideWill() {
    auto& e = engine();
    removePostBox();
    e.audio().stop(SOUND_CHANNEL);
    // Disposed after the channel has stopped; the reset makes the next showWill load it again.
    if (cashSound_) e.audio().dispose(cashSound_);
    cashSound_.reset();
}

// The factories keep a pointer to the session, so it has to outlive these registrations, and
// s.engine must be set before the call. The overlay is registered along with the store because
// onCardTap opens it by name.
void registerStoreScenes(SessionState& s) {
    SessionState* sp = &s;
    auto& scenes = s.engine->scenes();
    scenes.registerScene(scene::enhance, [sp] { return std::make_unique<EnhanceScene>(*sp); });
    scenes.registerScene(scene::confirmBuyOverlay, [sp] { return std::make_unique<ConfirmBuyOverlay>(*sp); });
}

} // namespace grubbly
