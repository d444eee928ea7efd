#pragma once
// One customer: waits in the pool, is summoned with orders, walks to a seat, shows its order in a
// balloon, loses patience in steps, eats what it is served and walks out owing money.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/time/Registry.hpp"
#include "game/datas/Order.hpp"
#include "game/datas/OrderGenerator.hpp"
#include "game/datatables/CatalogEntry.hpp"
#include "game/dbManager.hpp"

namespace eng {
class Engine;
}

namespace grubbly {
class IBurgerDesk;
class IFriend;

struct Seat {
    float x = 0;
    std::weak_ptr<IFriend> occupied;
    bool taken() const { return !occupied.expired(); }
};

using FriendAction = std::function<void(IFriend&)>;

class IFriend : public std::enable_shared_from_this<IFriend> {
  public:
    // The figure's centre relative to its origin (the head's or photo's centre).
    static constexpr float walkInCentreY = 53.5f, friendCentreY = 56.25f, figureHeight = 187;

    IFriend(eng::Engine& engine, eng::Registry& registry, std::shared_ptr<eng::Group> figure,
            FriendAction beforeLeave, FriendAction afterLeave, std::optional<FriendRow> friendData);
    ~IFriend();

    void takeOrder(const AvailableItems& items, int maxBurgerStack, bool tutorial);
    // eatingTable receives the table setting; tableY is the chef-table picture's centre.
    void comeIn(Seat& seat, IBurgerDesk& desk, const std::vector<std::shared_ptr<CatalogEntry>>& inUse,
                eng::Group& eatingTable, float tableY, std::function<void(IFriend&)> arrived);
    void showOrderBalloon(std::shared_ptr<eng::DisplayObject> image);
    std::string getRequestedBurgerImgName() const { return requestedFoodName; }
    void eat(eng::Group& sceneView, std::function<void()> doneEating);
    void addSatisfactionBar(int change);
    void startPatientTimer();
    void cancelPatientTimer();
    void setEmotion(const std::string& name);
    void leave();
    long long getTotalPrice() const { return totalPrice; }
    float getX() const { return view ? view->x : 0; }
    void setCoordinate(float x, float y);
    float centreY() const; // of the figure, in the scene
    std::string getFbId() const { return fbId; }
    bool increaseSpending(long long amount, dbManager& db); // false: the write failed
    void cancelAllTimers();
    void pause();
    void resume();
    void destroy();

    std::shared_ptr<eng::Group> view;
    std::optional<FriendRow> friendData;
    std::string fbId;
    bool isSummoned = false;
    bool sitDown = false;
    Seat* seat = nullptr;
    IBurgerDesk* iBurgerDesk = nullptr;
    std::vector<Order> orders;
    std::string requestedFoodName;
    std::shared_ptr<eng::Group> balloon;
    float balloonDrop = 0; // how much lower the balloon hangs, to stay clear of the buttons above it
    static constexpr float kBalloonX = 50, kBalloonY = 5, kBalloonW = 61, kBalloonH = 79;
    std::shared_ptr<eng::DisplayObject> orderImage;
    long long totalPrice = 0;
    long long bonusBurgerPrice = 0;
    int satisfactionLevel = 3;
    int patientIndex = 0;
    eng::TimerHandle patientTimer;
    bool isEating = false;
    std::shared_ptr<eng::Image> chew;
    eng::TimerHandle eatAnimation;
    std::shared_ptr<eng::Group> satisfyBar;
    std::shared_ptr<eng::Group> headGroup;
    std::shared_ptr<eng::Image> emotionSymbol;
    eng::TransitionHandle emotionTransition;
    std::shared_ptr<eng::Group> plateSet;
    FriendAction beforeLeaveCallback, afterLeaveCallback;
    bool gone = false; // walked out of the screen

  private:
    std::shared_ptr<eng::Group> generatePlateSet(const std::vector<std::shared_ptr<CatalogEntry>>& inUse);
    eng::Engine& engine_;
    eng::Registry& registry_;
    std::shared_ptr<eng::Image> bars_[3]; // red, orange, green
};

} // namespace grubbly
