/*
 * Builds a pop-up for one catalogue item, offers the action that storeRules picks for it, and
 * carries out or passes on the player's choice. create() looks the item up and lays out its
 * picture, its texts and either one action button or two coin buttons, whose taps lead to
 * onAction() or onCoin(). Any result goes into the session's hand-over slot before close() is
 * called, which hides the overlay a moment later. The ways out share closing_, so only the first
 * tap counts.
 */
#include "game/overlays/confirmBuyOverlay.hpp"
#include "game/commonFunctions.hpp"

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/SceneParams.hpp"
#include "game/SessionState.hpp"
#include "game/config/constants.hpp"
#include "game/datas/inventory.hpp"
#include "game/datas/storeRules.hpp"
#include "game/datatables/catalog.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace {
constexpr float kPopW = 327, kPopH = 213;
}

void ConfirmBuyOverlay::create(const eng::SceneParams& params) {
    auto& e = engine();
    const float W = e.contentWidth(), H = e.contentHeight();
    const ConfirmBuyParams p = ConfirmBuyParams::from(params);
    const std::string& itemId = p.iCard;
    // The caller worked this out earlier, and it only helps to pick the button below. The purchase
    // goes by what inventory::buy() returns, so an outdated value changes what is offered, not
    // whether the buy succeeds.
    isEnoughCash = p.isEnoughCash;
    item = state_.items().find(itemId);

    veil = commonFunctions::newScreenVeil(e, &view(), eng::Color::rgb(0, 0, 0, 130));

    // Children are placed from the group's centre: x runs from -163.5 to 163.5 and y from -106.5
    // to 106.5. The 40-point close area, centred at (143.5, -86.5), therefore fills the top right
    // corner exactly.
    popup = eng::newGroup(&view());
    popup->x = W / 2;
    popup->y = H / 2;
    eng::newImage(popup.get(), "media/store/ui/popout.png", kPopW, kPopH);

    // The close area comes first among the controls so it works even for an unknown item.
    closeArea = eng::newRect(popup.get(), kPopW / 2 - 20, -kPopH / 2 + 20, 40, 40);
    closeArea->fill = eng::Color::rgb(255, 255, 255, 3);
    closeArea->isHitTestable = true;
    closeArea->addTapListener([this](eng::TapEvent&) {
        close();
        return true;
    });

    // Without an item only the close area works, and the button pointers stay null.
    if (!item) {
        eng::logWarn("confirmBuyOverlay: no catalogue item \"" + itemId + "\"");
        return;
    }
    const CatalogEntry& it = *item;

    if (!it.name.empty()) {
        auto name = eng::newText(popup.get(), it.name, 0, -kPopH / 2 + 28, hoboFont, 18);
        name->color = eng::Color::rgb(0, 0, 0);
        if (it.desc && !it.desc->empty()) {
            // Centred on 80 and wrapped at 150, the text keeps between 5 and 155, inside the
            // pop-up's edge at 163.5 and right of the scaled picture's centre at -81.75.
            auto desc = eng::newText(popup.get(), *it.desc, 80, -10, "system", 15);
            desc->setWrapWidth(150);
            desc->color = eng::Color::rgb(110, 110, 110);
        }
    }

    const float w = static_cast<float>(it.width), h = static_cast<float>(it.height);
    if (!it.img) { // a burger piece, shown by its piece picture at full size
        eng::newImage(popup.get(), it.pictureImg(), w, h);
    } else {
        const float t = storeRules::popupScale(w, h);
        auto pic = eng::newImage(popup.get(), it.pictureImg(), w * t, h * t);
        pic->x = -kPopW / 4;
        pic->y = 5;
    }

    if (it.unlockMethod == "login" && !it.unlocked) {
        auto a = eng::newText(popup.get(), state_.i18n("unlockwith"), 0, 40, "system", 11);
        a->color = eng::Color::rgb(0, 0, 0);
        auto b = eng::newText(popup.get(), state_.i18n("loginfacebook"), 0, 54, "system", 11);
        b->color = eng::Color::rgb(0, 0, 0);
    }

    const storeRules::ConfirmChoice choice = storeRules::confirmChoice(it, isEnoughCash, state_.i18n);
    const float by = kPopH / 2 - 26;
    // One kind of button is built, actionButton or the coin pair; the pointers of the other kind
    // stay null.
    if (choice.action != storeRules::ConfirmAction::Coins) {
        ButtonLook opts{"media/store/ui/buybutton.png",
                        "",
                        114,
                        25,
                        choice.label,
                        hoboFont,
                        13,
                        eng::Color::rgb(255, 255, 255),
                        eng::Color::rgb(200, 200, 200),
                        true};
        actionButton = gameButton(e, popup.get(), opts, 0, by, [this] { onAction(); });
    } else {
        // The outer lambda may capture by reference because it runs only within create(). The tap
        // handler outlives create(), so it copies `which`.
        auto coinButton = [&](const std::string& label, const std::string& icon, float iw, float ih, float x,
                              CoinChoice which) {
            ButtonLook opts{"media/store/ui/coinsarea.png",
                            "",
                            73,
                            25,
                            label,
                            hoboFont,
                            11,
                            eng::Color::rgb(255, 240, 150),
                            eng::Color::rgb(255, 255, 255),
                            false,
                            8}; // the label clear of the icon
            auto b = gameButton(e, popup.get(), opts, x, by, [this, which] { onCoin(which); });
            // At 0.7 the 47 by 33 icon becomes about 33 by 23, which fits the button's height of
            // 25.
            auto ic = eng::newImage(b.get(), icon, iw * 0.7f, ih * 0.7f);
            ic->x = -30;
            return b;
        };
        buyCoinButton = coinButton("BUY COIN", "media/store/ui/coins.png", 47, 33, -50, CoinChoice::buyCoin);
        getFreeButton =
            coinButton("GET FREE", "media/store/ui/coins_free.png", 42, 31, 50, CoinChoice::freeCoin);
    }
}

void ConfirmBuyOverlay::onAction() {
    // The test comes before the purchase because the overlay stays for about 10 ms after the first
    // tap, and a second tap in that time would buy again.
    if (closing_ || !item) return;
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    CatalogEntry& it = *item;
    auto& db = state_.db();
    // Ownership is tested first, so a login item that is already unlocked is chosen like any other
    // and does not ask for the login again.
    if (it.unlocked) {
        // The store applies the item's in-use rule.
        state_.handOver.give(HandOver::item(HandOver::Kind::choosen, it.itemId));
    } else if (it.unlockMethod == "login") {
        state_.handOver.give(HandOver::item(HandOver::Kind::loginFacebook, it.itemId));
    } else {
        // Only a completed purchase reports to the store. The other two results leave the slot
        // alone, and the overlay closes in each case.
        switch (inventory::buy(db, it)) {
        case inventory::Bought::Ok:
            state_.handOver.give(HandOver::item(HandOver::Kind::successPurchase, it.itemId));
            break;
        case inventory::Bought::NotEnoughCash:
            // The cash moved since the card was tapped: never leave the player in debt.
            eng::logWarn("confirmBuyOverlay: " + it.itemId + " no longer affordable");
            break;
        case inventory::Bought::Failed:
            break; // nothing was taken; the save said why
        }
    }
    close();
}

void ConfirmBuyOverlay::onCoin(CoinChoice which) {
    if (closing_) return;
    if (state_.buttonSound) engine().audio().play(state_.buttonSound, {SOUND_CHANNEL});
    state_.handOver.give(HandOver::coins(which));
    close();
}

void ConfirmBuyOverlay::close() {
    if (closing_) return;
    closing_ = true;
    if (veil) veil->removeSelf();
    eng::Engine* e = &engine();
    // The hide runs from a timer, not inside the tap listener of a button that belongs to this
    // overlay. The callback holds the engine pointer and nothing of the overlay itself.
    e->timers().performWithDelay(10,
                                 scope().guard([e](const eng::TimerEvent&) { e->scenes().hideOverlay(); }));
}

} // namespace grubbly
