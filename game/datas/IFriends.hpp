#pragma once
// Makes the day's customers: signed-in players get their friends (photo on a cartoon body),
// everyone else, and every failed photo, gets an anonymous walk-in.
#include <functional>
#include <memory>

#include "engine/time/Registry.hpp"
#include "game/datas/IFriend.hpp"
#include "game/facebookUtil.hpp"

namespace grubbly {

class IFriends {
  public:
    using Ready = std::function<void(std::shared_ptr<IFriend>)>;

    IFriends(eng::Engine& engine, eng::Registry& registry, std::shared_ptr<facebookUtil> fbUtil,
             FriendAction beforeLeave, FriendAction afterLeave);
    std::shared_ptr<IFriend> createNonFriend();
    void createFriend(Ready ready);

    std::shared_ptr<facebookUtil> fbUtil;
    FriendAction beforeLeaveCallback, afterLeaveCallback;

  private:
    std::shared_ptr<IFriend> makeFriend(const std::string& id, const std::string& file);
    eng::Engine& engine_;
    eng::Registry& registry_;
    // Photo answers may arrive after the day scene is gone; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  public:
    ~IFriends() { *alive_ = false; }
};

} // namespace grubbly
