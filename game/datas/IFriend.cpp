/*
 * Runs one customer from walking in to walking out. takeOrder fills the orders, and comeIn moves
 * the figure to its seat, shows the first order and starts the patience timer. From there either
 * the patience runs out and the customer leaves, or eat serves the front order and then shows the
 * next one or ends the visit. The customer has to be owned by a shared_ptr, because the delayed
 * steps hold weak pointers and do nothing once it is gone.
 */
#include "game/datas/IFriend.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/datas/IBurgerDesk.hpp"
#include "game/datatables/itemTypeTable.hpp"
#include "game/dbManager.hpp"
#include "game/helpers/motion.hpp"
#include "services/social/GraphReplies.hpp"

namespace grubbly {

namespace {

// A name as the tag shows it: whatever the network or an old save holds, cleaned of controls and
// broken characters and cut short enough to sit under the photo.
constexpr std::size_t kTagChars = 20;
// Cleans the name twice, with limits of 20 and 21, and a difference means something was cut. A
// plain name of 25 letters shows its first 20 and the dots; one of exactly 20 is left as it is.
std::string shownName(const std::string& name) {
    std::string shown = svc::sanitizeName(name, kTagChars);
    if (shown != svc::sanitizeName(name, kTagChars + 1)) shown += "...";
    return shown;
}

} // namespace

// Builds the hidden chewing picture, the satisfaction bars and, for a customer with friend data, a
// name tag. The callbacks for leaving are kept for leave.
IFriend::IFriend(eng::Engine& engine, eng::Registry& registry, std::shared_ptr<eng::Group> figure,
                 FriendAction beforeLeave, FriendAction afterLeave, std::optional<FriendRow> data)
    : view(std::move(figure)), friendData(std::move(data)), beforeLeaveCallback(std::move(beforeLeave)),
      afterLeaveCallback(std::move(afterLeave)), engine_(engine), registry_(registry) {
    chew = eng::newImage(view.get(), "media/game/friendsBody/eat_animation.png", 90, 85);
    chew->isVisible = false;
    chew->rotation = 40;
    chew->y = 10;
    satisfyBar = eng::newGroup(view.get());
    satisfyBar->x = -35;
    const char* bars[] = {"media/game/ui/satisfac3.png", "media/game/ui/satisfac2.png",
                          "media/game/ui/satisfac1.png"};
    for (int i = 0; i < 3; ++i) {
        bars_[i] = eng::newImage(satisfyBar.get(), bars[i], 7, 50);
        // The bar for level n is at index n - 1, so the figure starts out showing the one for
        // level 3.
        bars_[i]->isVisible = i == 2;
    }
    headGroup = eng::newGroup(view.get());
    if (friendData) {
        const float tagY = figureHeight / 2 - 60;
        auto tag = eng::newRect(view.get(), 0, tagY, 10, 12);
        tag->fill = eng::Color::rgb(128, 128, 128, 150);
        auto name = eng::newText(view.get(), shownName(friendData->name.value_or("")), 0, tagY, hoboFont, 8);
        name->color = eng::Color::rgb(255, 255, 255);
        // The tag is made before the text so that it lies behind it, and it can be sized only now
        // that the text's width is known.
        tag->w = name->width() + 10;
    }
    // weak_from_this does not work until a shared_ptr owns the object, which is not yet so in a
    // constructor; the timer therefore watches the picture instead.
    std::weak_ptr<eng::Image> weakChew = chew;
    eatAnimation = registry_.timer(
        800,
        [weakChew](const eng::TimerEvent&) {
            if (auto c = weakChew.lock()) c->rotation = c->rotation == 40 ? 60 : 40;
        },
        0);
    // Made once and kept paused; eat resumes it and pauses it again afterwards.
    eatAnimation->pause();
}

IFriend::~IFriend() {
    // The chewing timer repeats without end; a customer that is gone must not leave it behind.
    cancelAllTimers();
}

float IFriend::centreY() const {
    return view->y + (friendData ? friendCentreY : walkInCentreY);
}

// The inverse of centreY: after setCoordinate(x, 200) centreY() gives 200. Friends and walk-ins
// have their centres at different heights within the group.
void IFriend::setCoordinate(float x, float y) {
    view->x = x;
    view->y = y - (friendData ? friendCentreY : walkInCentreY);
}

// Has to run before the customer sits down, since the first balloon is made at that moment from
// the front order.
void IFriend::takeOrder(const AvailableItems& items, int maxBurgerStack, bool tutorial) {
    orders = OrderGenerator::generate(items, maxBurgerStack, tutorial, engine_.random());
}

// Seat and desk are kept as plain pointers, so both have to outlive the visit. The rest of the
// setup waits for the end of the walk.
void IFriend::comeIn(Seat& s, IBurgerDesk& desk, const std::vector<std::shared_ptr<CatalogEntry>>& inUse,
                     eng::Group& eatingTable, float tableY, std::function<void(IFriend&)> arrived) {
    seat = &s;
    iBurgerDesk = &desk;
    std::weak_ptr<IFriend> weak = weak_from_this();
    std::weak_ptr<eng::Group> weakTable =
        std::static_pointer_cast<eng::Group>(eatingTable.shared_from_this());
    // A copy, as the caller's list may have changed or gone by the time the walk ends.
    auto items = inUse;
    // The time grows with the seat's distance: a seat at x 200 takes 1000.
    registry_.transition(view, {{eng::Prop::X, s.x}},
                         motion(static_cast<double>(s.x) * 5, 0, [weak, weakTable, tableY, items, arrived] {
                             auto self = weak.lock();
                             if (!self || self->view->removed()) return;
                             // Set before the balloon is made, because showOrderBalloon drops the
                             // picture for a customer who is not seated.
                             self->sitDown = true;
                             if (!self->orders.empty())
                                 self->showOrderBalloon(
                                     self->iBurgerDesk->getBurgerImage(self->orders.front()));
                             if (auto table = weakTable.lock()) {
                                 // This also works out bonusBurgerPrice, which eat adds to every
                                 // order.
                                 self->plateSet = self->generatePlateSet(items);
                                 self->plateSet->x = self->seat ? self->seat->x : self->getX();
                                 self->plateSet->y = tableY - 120;
                                 table->insert(self->plateSet);
                             }
                             // Drawn once for the whole visit; a 5 makes each step of patience
                             // last 5 * 2000 = 10000.
                             self->patientIndex = self->engine_.random().between(5, 8);
                             self->startPatientTimer();
                             if (arrived) arrived(*self);
                         }));
}

// Replaces any balloon still showing. The old one fades by itself, kept alive by the callback,
// while the new one is already in place.
void IFriend::showOrderBalloon(std::shared_ptr<eng::DisplayObject> image) {
    if (orders.empty()) return;
    if (!sitDown || !view || view->removed()) return; // the picture is simply dropped
    if (balloon) {
        auto old = balloon;
        registry_.transition(old, {{eng::Prop::Alpha, 0}}, motion(1000, 0, [old] { old->removeSelf(); }));
    }
    balloon = eng::newGroup(view.get());
    balloon->x = kBalloonX;
    balloon->y = kBalloonY + balloonDrop;
    eng::newImage(balloon.get(), "media/game/friendsBody/balloon_normal.png", kBalloonW, kBalloonH);
    requestedFoodName = image ? image->name : "";
    orderImage = image;
    if (!image) return;
    balloon->insert(image);
    // Only burger pictures carry a stack value. Sides take the first branch with the larger scale,
    // as burger pieces are drawn at 156 wide.
    const int* stack = image->get<int>("stack");
    if (!stack) {
        image->xScale = image->yScale = 0.6f;
        image->y = -6;
    } else {
        image->xScale = image->yScale = 0.23f;
        const int* noCondiment = image->get<int>("condiment");
        image->x = -6;
        image->y = -14 + ((noCondiment && *noCondiment == 1) ? 5.0f : 0.0f);
        // The number of fillings without the two buns: a stack of 5 shows 3.
        auto count = eng::newText(balloon.get(), std::to_string(*stack - 2), 17, -8, hoboFont, 16);
        count->color = eng::Color::rgb(60, 40, 20);
    }
}

// A single-shot timer that starts itself again. From level 3 the first two periods bring the level
// to 1, the third makes the customer angry and brings it to 0, and the fourth ends the visit. With
// a patientIndex of 5 that is 40000 in all.
void IFriend::startPatientTimer() {
    std::weak_ptr<IFriend> weak = weak_from_this();
    patientTimer = registry_.timer(static_cast<double>(patientIndex) * 2000, [weak](const eng::TimerEvent&) {
        auto self = weak.lock();
        if (!self) return;
        self->cancelPatientTimer();
        if (self->satisfactionLevel == 0) {
            self->leave();
            return;
        }
        self->startPatientTimer();
        // Tests the level before the drop below, so anger appears just as the last bar goes out.
        if (self->satisfactionLevel == 1) {
            // Walk-ins swap their head for an angry one of the same sex and number. A customer
            // with friend data keeps its head and gets only the symbol.
            if (const std::string* sex = self->view->get<std::string>("sex"); sex && !self->friendData) {
                const int* num = self->view->get<int>("randomNum");
                if (auto head = self->view->get<std::weak_ptr<eng::Image>>("head"))
                    if (auto h = head->lock()) h->removeSelf();
                auto angry = eng::newImage(self->headGroup.get(),
                                           "media/game/friendsBody/angryHead/angry" + *sex +
                                               std::to_string(num ? *num : 1) + ".png",
                                           80, 80);
                (void)angry;
            }
            self->setEmotion("angry");
        }
        self->addSatisfactionBar(-1);
    });
}

// Can be called with no timer running, as eat and cancelAllTimers may do.
void IFriend::cancelPatientTimer() {
    if (patientTimer) patientTimer->cancel();
    patientTimer.reset();
}

// The level is held between 0 and 3, so +1 at 3 changes nothing. At 0 no bar is shown.
void IFriend::addSatisfactionBar(int change) {
    satisfactionLevel = std::max(0, std::min(3, satisfactionLevel + change));
    for (int i = 0; i < 3; ++i)
        bars_[i]->isVisible = false;
    if (satisfactionLevel == 3)
        bars_[2]->isVisible = true;
    else if (satisfactionLevel == 2)
        bars_[1]->isVisible = true;
    else if (satisfactionLevel == 1)
        bars_[0]->isVisible = true;
}

// Clears the previous symbol first, stopping its movement before the picture goes. A name other
// than the two below just clears, which is how eat uses it.
void IFriend::setEmotion(const std::string& name) {
    if (emotionTransition) emotionTransition->cancel();
    emotionTransition.reset();
    if (emotionSymbol) emotionSymbol->removeSelf();
    emotionSymbol.reset();
    if (name == "sweat") {
        emotionSymbol = eng::newImage(view.get(), "media/game/friendsBody/sweat.png", 13, 29);
        emotionSymbol->x = 25;
        emotionSymbol->y = -17;
        // Slides down by 20, from -17 to 3, while fading out; the angry symbol stays until the
        // next call.
        emotionTransition = registry_.transition(
            emotionSymbol, {{eng::Prop::Y, -17 + 20}, {eng::Prop::Alpha, 0}}, motion(1000));
    } else if (name == "angry") {
        emotionSymbol = eng::newImage(view.get(), "media/game/friendsBody/angry.png", 25, 25);
        emotionSymbol->x = 25;
        emotionSymbol->y = -17;
    }
}

// Besides drawing the table setting it adds to bonusBurgerPrice, so a second call for the same
// customer would count the accessories twice.
std::shared_ptr<eng::Group>
IFriend::generatePlateSet(const std::vector<std::shared_ptr<CatalogEntry>>& inUse) {
    auto set = eng::newGroup();
    // The first equipped entry of every type with a place at the table, drawn in layer order.
    std::vector<std::pair<const PlaceSlot*, std::shared_ptr<CatalogEntry>>> places;
    for (const auto& e : inUse) {
        if (!e || !e->typeRow) continue;
        // Keeps one entry per type, the one the lookup returns, so further entries of that type
        // give neither a picture nor a bonus.
        if (commonFunctions::getInUseAccessories(e->type, inUse) != e) continue;
        // The pointer reaches into the entry's type row; the shared pointer stored beside it keeps
        // the entry alive meanwhile.
        if (e->typeRow->placeSetting) places.emplace_back(&*e->typeRow->placeSetting, e);
        if (e->typeRow->orderPriceAccessory) bonusBurgerPrice += e->effect.value_or(0);
    }
    // Pictures are added from the lowest layer up, so a higher layer covers a lower one. Equal
    // layers keep the list's order.
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first->layer < b.first->layer; });
    for (const auto& [p, entry] : places) {
        if (!entry->img) continue;
        auto img = eng::newImage(set.get(), *entry->img, p->width, p->height);
        img->x = p->x;
        img->y = p->y;
        if (p->mirrored) img->xScale = -1;
    }
    return set;
}

// Serves the front order. Patience stops while the customer eats and starts afresh if another
// order follows.
void IFriend::eat(eng::Group& sceneView, std::function<void()> doneEating) {
    if (orders.empty()) return;
    setEmotion("");
    cancelPatientTimer();
    chew->isVisible = true;
    chew->alpha = 0.7f;
    eatAnimation->resume();
    isEating = true;
    // Copied, because the front order is erased when the meal ends.
    const Order current = orders.front();
    // The bonus counts once per order: orders of 30 and 20 with a bonus of 5 add up to 60.
    totalPrice += current.price + bonusBurgerPrice;

    auto image = orderImage;
    orderImage.reset();
    if (image) {
        // Same size as in the balloon, now on the table in front of the customer.
        const float cy = centreY();
        // Moved out of the balloon before that fades, so the food stays visible on the table.
        sceneView.insert(image);
        image->x = view->x - 10;
        if (!current.isSide()) {
            // A taller stack is placed higher: 5 pieces sit 3 * 8 - 5 = 19 below the centre, 8
            // pieces only 10.
            image->y = cy + 3.0f * static_cast<float>(13 - current.numStack) - 5;
        } else {
            const bool fries = current.pieces.front().type == "fries";
            const float share = fries ? 0.83f : 0.79f;
            const eng::Rect2 b = image->localBounds();
            // The height at which the food should stand, measured from the figure's top edge: a
            // share of its height less 12.
            const float bottom = share * figureHeight - 12 +
                                 (view->y + (friendData ? friendCentreY : walkInCentreY) - figureHeight / 2);
            // Raises the picture so that its scaled lower edge rests on that line, whatever its
            // size.
            image->y = bottom - (b.y + b.h) * image->yScale;
            if (!fries) image->x += 0.36f * 80;
        }
    }
    if (balloon) {
        auto old = balloon;
        // Cleared at once so that the next showOrderBalloon does not fade the same balloon a
        // second time.
        balloon.reset();
        registry_.transition(old, {{eng::Prop::Alpha, 0}}, motion(1000, 0, [old] { old->removeSelf(); }));
    }
    std::weak_ptr<IFriend> weak = weak_from_this();
    auto finish = [weak, image, doneEating] {
        auto self = weak.lock();
        if (!self) return;
        self->isEating = false;
        if (image) image->removeSelf();
        // The order just eaten is still in the list, so a size of 1 means that nothing is left to
        // serve.
        if (self->orders.size() <= 1) {
            self->orders.clear();
            self->leave();
            self->eatAnimation->pause();
        } else {
            self->orders.erase(self->orders.begin());
            self->showOrderBalloon(self->iBurgerDesk->getBurgerImage(self->orders.front()));
            self->startPatientTimer();
        }
        self->chew->isVisible = false;
        self->eatAnimation->pause();
        // Called last, when the customer has already started to leave or is showing the next
        // order.
        if (doneEating) doneEating();
    };
    if (image) {
        // The food's fade doubles as the clock for the meal; without a picture a timer of the same
        // length runs the same ending.
        registry_.transition(image, {{eng::Prop::Alpha, 0}}, motion(3000, 0, finish));
    } else {
        registry_.timer(3000, [finish](const eng::TimerEvent&) { finish(); });
    }
}

// The first callback runs while the customer still counts as seated. After that sitDown is false,
// so no new balloon can appear on the way out.
void IFriend::leave() {
    if (beforeLeaveCallback) beforeLeaveCallback(*this);
    sitDown = false;
    std::weak_ptr<IFriend> weak = weak_from_this();
    const float out = engine_.screenOriginX() - 100;
    // From x 200 the walk takes 600; a figure already left of 0 gets a time of 0 rather than a
    // negative one.
    const double time = std::max(0.0, static_cast<double>(view->x) * 3);
    registry_.transition(view, {{eng::Prop::X, out}}, motion(time, 0, [weak, this] {
                             auto self = weak.lock();
                             if (!self) return;
                             if (plateSet) {
                                 auto set = plateSet;
                                 registry_.transition(set, {{eng::Prop::Alpha, 0}},
                                                      motion(100, 0, [set] { set->removeSelf(); }));
                             }
                             // Set before the callback so that it already sees the customer as
                             // gone. self keeps the object alive here even if the callback lets go
                             // of the last other reference.
                             gone = true;
                             if (afterLeaveCallback) afterLeaveCallback(*self);
                             view->removeSelf();
                         }));
}

bool IFriend::increaseSpending(long long amount, dbManager& db) {
    if (fbId.empty()) return true; // a walk-in keeps no account
    return db.increaseSpending(fbId, amount);
}

// Stops only this customer's own timers. Movements still running end in callbacks that check
// whether the customer exists.
void IFriend::cancelAllTimers() {
    if (eatAnimation) eatAnimation->cancel();
    cancelPatientTimer();
}

// Acts on the whole registry, so everything else that was started through the same one pauses too;
// resume and destroy reach just as far.
void IFriend::pause() {
    registry_.pauseAllTimers();
    registry_.pauseAllTransitions();
}

void IFriend::resume() {
    registry_.resumeAllTimers();
    registry_.resumeAllTransitions();
}

// Stops timers and movements without running leave, so neither leaving callback is called from
// here and the view stays where it is.
void IFriend::destroy() {
    registry_.cancelAllTimers();
    registry_.cancelAllTransitions();
}

} // namespace grubbly
