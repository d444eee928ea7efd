#include "game/datas/ICard.hpp"

#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/datas/storeRules.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/fitText.hpp"

namespace grubbly {

namespace {
// Inside the frame's border, whatever the text.
constexpr float kInset = 9;
const eng::Color kGreyCard = eng::Color::rgb(225, 225, 225), kInUseCard = eng::Color::rgb(214, 238, 196);
} // namespace

ICard::ICard(std::shared_ptr<CatalogEntry> entry, TapCallback tap, const Translator& i18n)
    : item(std::move(entry)), tapCallback(std::move(tap)) {
    view = eng::newGroup();
    background = eng::newRect(view.get(), 0, 0, 90, 77);
    background->fill = kGreyCard;

    const CatalogEntry& e = *item;
    const float s = storeRules::pictureScale(e.type, e.width, e.height);
    const float pw = static_cast<float>(e.width) * s, ph = static_cast<float>(e.height) * s;
    picture = eng::newImage(view.get(), e.pictureImg(), pw, ph);
    // A burger piece has no store picture: its piece sits a little lower on the card.
    picture->y = e.img ? static_cast<float>(e.dY.value_or(0)) : 10;

    auto frame = eng::newImage(view.get(), "media/store/ui/itemwindowframe.png", kWidth, kHeight);
    (void)frame;

    // The price (or the unlock condition) in the top right corner, inside the border.
    const std::string label = e.unlockMethod == "login" ? i18n("login") : "G$" + formatPrice(e.unlockPrice);
    // On a light tag, so it reads over a busy picture.
    priceTag = eng::newRect(view.get(), 0, 0, 10, 10);
    priceTag->fill = eng::Color::rgb(255, 255, 255, 190);
    priceTag->cornerRadius = 3;
    priceText = eng::newText(view.get(), label, 0, 0, hoboFont, 10);
    priceText->anchorX = 1;
    priceText->anchorY = 0;
    priceText->x = kWidth / 2 - kInset;
    priceText->y = -kHeight / 2 + kInset - 2;
    fitWidth(*priceText, kWidth - 2 * kInset);
    const eng::Rect2 pb = priceText->contentBounds();
    priceTag->w = pb.w + 4;
    priceTag->h = pb.h;
    priceTag->x = pb.x + pb.w / 2;
    priceTag->y = pb.y + pb.h / 2;

    inUseTick = eng::newImage(view.get(), "media/store/ui/tick.png", 19, 16);
    inUseTick->x = kWidth / 2 - 14;
    inUseTick->y = kHeight / 2 - 12;
    inUseTick->isVisible = false;

    // Owned: says whether it is in use, in the bottom left corner.
    ownedText = eng::newText(view.get(), "", 0, 0, hoboFont, 9);
    ownedText->anchorX = 0;
    ownedText->anchorY = 1;
    ownedText->x = -kWidth / 2 + kInset;
    ownedText->y = kHeight / 2 - kInset + 2;
    inUseLabel_ = i18n("inuse");
    ownedLabel_ = i18n("owned");

    setState(storeRules::firstState(e));

    tapListener_ = view->addTapListener([this](eng::TapEvent&) {
        if (tapCallback) tapCallback(*this);
        return true;
    });
}

ICard::~ICard() {
    if (view && tapListener_) view->removeListener(tapListener_);
}

void ICard::setState(CardState state) {
    auto drop = [](std::shared_ptr<eng::Image>& img) {
        if (img) img->removeSelf();
        img.reset();
    };
    currentState = state;
    // Four looks that tell apart at a glance: for sale (price and ribbon), locked (padlock and
    // condition), owned (grey card, "owned") and in use (green card, tick, "in use").
    background->fill = state == CardState::inUse ? kInUseCard : kGreyCard;
    ownedText->isVisible = state == CardState::inUse || state == CardState::notUse;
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
        priceTag->toFront(); // the unlock condition reads over the padlock
        priceText->toFront();
    } else if (state == CardState::notUse) {
        priceText->alpha = 0;
        inUseTick->isVisible = false;
        ownedText->setText(ownedLabel_);
        ownedText->color = eng::Color::rgb(90, 90, 90);
        drop(buyBanner);
        drop(lock);
        item->inUse = false;
    } else if (state == CardState::inUse) {
        priceText->alpha = 1;
        priceText->color = eng::Color::rgb(80, 80, 80);
        inUseTick->isVisible = true;
        ownedText->setText(inUseLabel_);
        ownedText->color = eng::Color::rgb(40, 120, 40);
        drop(buyBanner);
        drop(lock);
        item->inUse = true;
    }
    fitWidth(*ownedText, kWidth - 2 * kInset - 20); // clear of the tick
    priceTag->alpha = priceText->alpha;
}

void ICard::setInUse(bool inUse, dbManager& db) {
    if (item->inUse == inUse || !item->unlocked) return;
    db.setUseItem(item->itemId, inUse);
    setState(inUse ? CardState::inUse : CardState::notUse);
}

} // namespace grubbly
