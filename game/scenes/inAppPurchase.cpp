/*
 * Builds the coin shop and keeps its cash figure current. create() makes the packs, registers them
 * with the purchase helper and lays one panel per pack on a scrolling strip, with the shadows and
 * roof added after it. A tap on a panel starts a purchase by product identifier; when a credit
 * arrives, the shop is looked up by name and its cash text read again from the database.
 * showWill() has to run before goBack(), because it chooses the scene to return to.
 */
#include "game/scenes/inAppPurchase.hpp"

#include "engine/Engine.hpp"
#include "game/SceneNames.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/helpers/purchaseHelper.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace {

constexpr float kPanelW = 147, kPanelH = 282;
constexpr float kStripTop = 38; // under the roof's stripes; the strip ends on the content's bottom edge
const eng::Color kWhite = eng::Color::rgb(255, 255, 255);
const eng::Color kDarkBlue = eng::Color::rgb(24, 52, 120);

// The shop's cash refresh, wherever the shop is: the store rebuilds it on every visit, and a late
// credit may come when it is not on screen at all.
void afterCredit(SessionState& s) {
    // A shop that is not cached gives null, the cast keeps it null, and the credit then changes no
    // text. showWill() reads the total again on the next visit.
    if (auto* shop = dynamic_cast<InAppPurchaseScene*>(s.engine->scenes().cached(scene::inAppPurchase)))
        shop->refreshCash();
}

} // namespace

void InAppPurchaseScene::create(const eng::SceneParams&) {
    auto& e = engine();
    auto& v = view();
    const float left = e.screenOriginX(), top = e.screenOriginY();
    const float AW = e.actualContentWidth(), AH = e.actualContentHeight();
    const float cx = left + AW / 2, cy = top + AH / 2;

    packs = coinPacks(state_.keys.PACKAGEID, state_.keys.baseprice);
    SessionState* s = &state_;
    // The callback holds the session state and not this scene, which may be gone when a credit
    // comes in. The packs are registered before buildPanel() asks the same helper for their
    // product identifiers.
    state_.purchaseHelper->initStore({{packs, [s](const std::string&, long long) { afterCredit(*s); }}},
                                     state_.db());

    // Each side is taken separately: a screen of 640 by 300 gets a picture of 640 by 320.
    auto bg = eng::newImage(&v, "media/iap/bg.jpg", std::max(568.f, AW), std::max(320.f, AH));
    bg->x = cx;
    bg->y = cy;
    bg->bleed = true; // fills a window of any shape

    // The strip: 10 points wider than the screen, so its panels run off both edges.
    eng::ScrollViewOptions o;
    o.left = left - 5;
    o.top = kStripTop;
    o.width = AW + 10;
    o.height = kPanelH;
    // Six packs make 6 x 147 = 882 points to scroll through.
    o.scrollWidth = kPanelW * static_cast<float>(packs.size());
    o.verticalScrollDisabled = true;
    o.hideBackground = true;
    o.hideScrollBar = true;
    strip = eng::ScrollView::create(e, o, &v);
    strip->name = "coinStrip";
    for (size_t i = 0; i < packs.size(); ++i)
        buildPanel(packs[i], static_cast<int>(i) + 1);

    auto shadows = eng::newImage(&v, "media/iap/shadow_sides.png", AW, AH);
    shadows->x = cx;
    shadows->y = cy;
    auto roof = eng::newImage(&v, "media/iap/roof.png", AW, 56);
    roof->x = cx;
    roof->y = top + 28;

    auto bank = eng::newImage(&v, "media/store/ui/bank.png", 130, 30);
    bank->x = cx;
    bank->y = top + 24;
    cashText = eng::newText(&v, "", cx + 58, top + 24, hoboFont, 20);
    // Anchored at its right end, 7 points inside the 130 point box, so a longer amount grows to
    // the left.
    cashText->anchorX = 1;
    cashText->color = kWhite;
    cashText->name = "shopCash";

    ButtonLook quit{"media/iap/btn_quit.png", "", 40, 40};
    quitButton = gameButton(e, &v, quit, left + AW - 26, top + 24, [this] { goBack(); });
    quitButton->name = "shopQuit";

    refreshCash();
    scope().onBack = [this] {
        goBack();
        return true;
    };
}

void InAppPurchaseScene::buildPanel(const CoinPack& pack, int index) {
    auto panel = eng::newGroup(&strip->content());
    panel->name = "pack_" + pack.itemId;
    // index counts from 1 and panels are placed by their centre: the first stands at 73.5, the
    // second at 220.5, edge to edge.
    panel->x = kPanelW * static_cast<float>(index) - kPanelW / 2;
    panel->y = kPanelH / 2;
    eng::newImage(panel.get(), "media/iap/list.png", kPanelW, kPanelH);
    auto picture = eng::newImage(panel.get(), pack.picture, static_cast<float>(pack.width),
                                 static_cast<float>(pack.height));
    picture->y = -35;
    auto value = eng::newText(panel.get(), "G$" + formatPrice(pack.value), 0, 40.5f, hoboFont, 15);
    value->color = kDarkBlue;
    value->name = "value";

    auto buy = eng::newGroup(panel.get());
    buy->y = 70;
    buy->name = "buy";
    eng::newImage(buy.get(), "media/iap/btn_buy.png", 94.9f, 35.1f);
    auto price = eng::newText(buy.get(), "USD" + pack.priceText, 0, -1, hoboFont, 15);
    price->embossed = true;
    price->color = kWhite;
    price->name = "price";

    if (pack.badge) {
        auto badge = eng::newGroup(panel.get());
        badge->name = "badge";
        badge->x = kPanelW / 2 - 30;
        badge->y = -kPanelH / 2 + 34;
        badge->rotation = -15; // anticlockwise
        eng::newImage(badge.get(), "media/iap/badge.png", 60, 60);
        auto d = eng::newText(badge.get(), std::to_string(*pack.badge), -4, -4, impactFont, 22);
        d->color = kWhite;
        d->name = "discount";
        auto percent = eng::newText(badge.get(), "%", 0, -6, impactFont, 11);
        percent->color = kWhite;
        // Placed once both widths are known, so the sign touches the number whatever its digits. A
        // number 24 wide and a sign 10 wide give -4 + 12 + 5 = 13.
        percent->x = d->x + d->width() / 2 + percent->width() / 2;
        auto off = eng::newText(badge.get(), "OFF", 0, 13, impactFont, 10);
        off->color = eng::Color::rgb(250, 204, 46);
    }

    // Kept as a string of its own: pack is a reference into a list that create() assigns anew, so
    // the listener must not hold on to it.
    const std::string product = state_.purchaseHelper->productIdentifier(pack);
    SessionState* s = &state_;
    // The listener sits on the whole panel, so a tap beside the buy picture buys as well.
    panel->addTapListener([s, product](eng::TapEvent&) {
        if (s->buttonSound) s->engine->audio().play(s->buttonSound, {SOUND_CHANNEL});
        s->purchaseHelper->purchase(product);
        return true;
    });
    // The move leaves panel empty, so it has to be the last use.
    panels.push_back(std::move(panel));
}

void InAppPurchaseScene::refreshCash() {
    if (cashText) cashText->setText(formatPrice(state_.db().getTotalCash()));
}

void InAppPurchaseScene::showWill(const eng::SceneParams&) {
    auto& sm = engine().scenes();
    returnTarget = sm.previousName();
    // With no previous scene, or the shop itself as the previous one, goBack() would have nowhere
    // to lead; the main menu stands in.
    if (returnTarget.empty() || returnTarget == name()) returnTarget = scene::mainMenu;
    refreshCash();
}

void InAppPurchaseScene::goBack() {
    // A return to the day needs this hand-over, left before the scene change starts.
    if (returnTarget == scene::game) state_.handOver.give(HandOver::of(HandOver::Kind::resumeGame));
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    engine().scenes().gotoScene(returnTarget, {"slideRight", 300});
}

} // namespace grubbly
