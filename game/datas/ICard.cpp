/*
 * Draws one store card and keeps its look in line with the state of its catalogue entry. The
 * constructor builds the fixed parts and lets storeRules choose the first state; from then on
 * setState alone adds or removes the ribbon, padlock and tick. Taps are passed to the callback
 * together with the card, and setInUse saves a change of use before showing it.
 */
#include "game/datas/ICard.hpp"

#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/datas/storeRules.hpp"
#include "game/dbManager.hpp"

namespace grubbly {

ICard::ICard(std::shared_ptr<CatalogEntry> entry, TapCallback tap, const Translator& i18n)
    : item(std::move(entry)), tapCallback(std::move(tap)) {
    view = eng::newGroup();
    auto bg = eng::newRect(view.get(), 0, 0, 90, 77);
    bg->fill = eng::Color::rgb(225, 225, 225);

    const CatalogEntry& e = *item;
    // One factor for both sides, so the picture keeps its proportions.
    const float s = storeRules::pictureScale(e.type, e.width, e.height);
    const float pw = static_cast<float>(e.width) * s, ph = static_cast<float>(e.height) * s;
    picture = eng::newImage(view.get(), e.pictureImg(), pw, ph);
    // A burger piece has no store picture: its piece sits a little lower on the card.
    picture->y = e.img ? static_cast<float>(e.dY.value_or(0)) : 10;

    auto frame = eng::newImage(view.get(), "media/store/ui/itemwindowframe.png", kWidth, kHeight);
    (void)frame;

    const std::string label = e.unlockMethod == "login" ? i18n("login") : "G$" + formatPrice(e.unlockPrice);
    priceText = eng::newText(view.get(), label, 0, 0, hoboFont, 10);
    priceText->embossed = true;
    priceText->anchorX = 1;
    priceText->anchorY = 0;
    // Anchored at its top right corner, so a longer label grows to the left and stays inside the
    // frame.
    priceText->x = kWidth / 2 - 6;
    priceText->y = -kHeight / 2 + 4;

    inUseTick = eng::newImage(view.get(), "media/store/ui/tick.png", 19, 16);
    inUseTick->x = kWidth / 2 - 14;
    inUseTick->y = kHeight / 2 - 12;
    inUseTick->isVisible = false;

    // Has to follow the creation of the price text and the tick, which setState uses without a
    // check.
    setState(storeRules::firstState(e));

    tapListener_ = view->addTapListener([this](eng::TapEvent&) {
        if (tapCallback) tapCallback(*this);
        return true;
    });
}

// The listener captures this card, while the view is shared and may outlive it; a later tap would
// then reach a destroyed card.
ICard::~ICard() {
    if (view && tapListener_) view->removeListener(tapListener_);
}

// Can be called again with the same state: the ribbon and padlock are made only when absent. Only
// notUse and inUse write to the shared entry; price and lock leave its inUse flag as it was.
void ICard::setState(CardState state) {
    auto drop = [](std::shared_ptr<eng::Image>& img) {
        if (img) img->removeSelf();
        img.reset();
    };
    currentState = state;
    if (state == CardState::price) {
        priceText->alpha = 1;
        priceText->color = eng::Color::rgb(0, 0, 0);
        inUseTick->isVisible = false;
        drop(lock);
        if (!buyBanner) {
            buyBanner = eng::newImage(view.get(), "media/store/ui/buy_ribbon.png", 48, 42);
            buyBanner->x = kWidth / 2 - 24;
            buyBanner->y = kHeight / 2 - 21;
        }
    } else if (state == CardState::lock) {
        priceText->alpha = 1;
        priceText->color = eng::Color::rgb(0, 0, 0);
        inUseTick->isVisible = false;
        drop(buyBanner);
        if (!lock) lock = eng::newImage(view.get(), "media/store/ui/padlock.png", 106.8f, 63.75f);
        priceText->toFront(); // the unlock condition reads over the padlock
    } else if (state == CardState::notUse) {
        priceText->alpha = 0;
        inUseTick->isVisible = false;
        drop(buyBanner);
        drop(lock);
        item->inUse = false;
    } else if (state == CardState::inUse) {
        priceText->alpha = 1;
        priceText->color = eng::Color::rgb(70, 70, 70);
        inUseTick->isVisible = true;
        drop(buyBanner);
        drop(lock);
        item->inUse = true;
    }
}

// An unchanged value returns early and saves a write. The entry's own flag is updated by setState.
void ICard::setInUse(bool inUse, dbManager& db) {
    if (item->inUse == inUse || !item->unlocked) return;
    db.setUseItem(item->itemId, inUse);
    setState(inUse ? CardState::inUse : CardState::notUse);
}

} // namespace grubbly
