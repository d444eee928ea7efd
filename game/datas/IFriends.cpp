/*
 * Builds customer figures and wraps them as IFriend objects. createFriend asks fbUtil for a random
 * friend and then for the photo; without fbUtil, a pick or a usable photo it falls back to
 * createNonFriend. Both kinds of customer get the same engine, registry and leave callbacks.
 */
#include "game/datas/IFriends.hpp"

#include "engine/Engine.hpp"

namespace grubbly {

IFriends::IFriends(eng::Engine& engine, eng::Registry& registry, std::shared_ptr<facebookUtil> fb,
                   FriendAction beforeLeave, FriendAction afterLeave)
    : fbUtil(std::move(fb)), beforeLeaveCallback(std::move(beforeLeave)),
      afterLeaveCallback(std::move(afterLeave)), engine_(engine), registry_(registry) {}

std::shared_ptr<IFriend> IFriends::createNonFriend() {
    auto figure = eng::newGroup();
    const std::string sex = engine_.random().between(1, 2) == 1 ? "female" : "male";
    const int headNum = engine_.random().between(1, 5);
    const int bodyNum = engine_.random().between(1, 5);
    auto body = eng::newImage(
        figure.get(), "media/game/friendsBody/body/" + sex + std::to_string(bodyNum) + ".png", 80, 114);
    body->y = 90;
    auto head = eng::newImage(
        figure.get(), "media/game/friendsBody/head/" + sex + std::to_string(headNum) + ".png", 80, 80);
    figure->set("sex", sex);
    figure->set("randomNum", headNum);
    // Held weakly, so this property does not keep the head picture alive by itself.
    figure->set("head", std::weak_ptr<eng::Image>(head));
    return std::make_shared<IFriend>(engine_, registry_, figure, beforeLeaveCallback, afterLeaveCallback,
                                     std::nullopt);
}

std::shared_ptr<IFriend> IFriends::makeFriend(const std::string& id, const std::string& file) {
    auto figure = eng::newGroup();
    const std::string sex = engine_.random().between(1, 2) == 1 ? "female" : "male";
    const int bodyNum = engine_.random().between(1, 5);
    auto body = eng::newImage(
        figure.get(), "media/game/friendsBody/body/" + sex + std::to_string(bodyNum) + ".png", 80, 114);
    body->y = 83;
    eng::newImage(figure.get(), "media/game/friendsBody/border.jpg", 55, 55);
    eng::newImage(figure.get(), file, 50, 50);
    figure->set("sex", sex);
    // Here randomNum carries the body number, while a walk-in stores its head number under the
    // same key.
    figure->set("randomNum", bodyNum);
    auto data = fbUtil->getFriendData(id);
    // A friend without stored data still gets a row with the id, so an empty friendData from this
    // class means a walk-in.
    if (!data) data = FriendRow{id, std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
    auto f =
        std::make_shared<IFriend>(engine_, registry_, figure, beforeLeaveCallback, afterLeaveCallback, data);
    f->fbId = id;
    return f;
}

void IFriends::createFriend(Ready ready) {
    auto pick = fbUtil ? fbUtil->getRandomFriend() : std::nullopt;
    if (!pick) {
        ready(createNonFriend());
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    fbUtil->getFriendImage(pick->id, [this, alive, ready](const FriendImageResult& r) {
        // The callback holds a raw this, so both tests come before any member is used: the lock
        // fails once alive_ is destroyed, and the flag is false from the destructor on. ready is
        // then not called.
        auto a = alive.lock();
        if (!a || !*a) return;
        if (r.isError || r.filename.empty()) {
            ready(createNonFriend());
            return;
        }
        std::string id = r.filename;
        // "123.png" becomes the id "123"; a bare ".png" is left as it is, so the id does not end
        // up empty.
        if (id.size() > 4 && id.compare(id.size() - 4, 4, ".png") == 0) id.resize(id.size() - 4);
        ready(makeFriend(id, fbUtil->photoPath(r.filename)));
    });
}

} // namespace grubbly
