#pragma once
// The scene "game": one playable day of the restaurant, from the first customer walking in to
// the last one paying.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Registry.hpp"
#include "game/commonFunctions.hpp"
#include "game/datas/IBank.hpp"
#include "game/datas/IBurgerDesk.hpp"
#include "game/datas/IFriend.hpp"
#include "game/datas/IFriends.hpp"
#include "game/datas/ILevels.hpp"
#include "game/datas/ITimer.hpp"

namespace grubbly {

struct SessionState;

class GameScene : public eng::Scene {
  public:
    explicit GameScene(SessionState& state);
    ~GameScene() override;

    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    void destroy() override;
    void overlayEnded(const std::string& overlayName) override;

    void pauseGame(bool withOverlay);
    void resumeGame();
    void endDay();
    // The floating "THANKS" and money texts over a paying customer.
    void showPayment(float x, long long price, long long tip, int level);

    // The app-resume rule: installed once at start-up, it listens for the rest of the run.
    static void installResumeListener(SessionState& state);

    // --- What the day keeps (tests read these) ---
    std::vector<std::shared_ptr<IFriend>> friends;
    std::vector<Seat> seats;
    std::unique_ptr<ILevels> iLevels;
    std::unique_ptr<ITimer> iTimer;
    std::unique_ptr<IBank> iBank;
    std::unique_ptr<IBurgerDesk> iBurgerDesk;
    std::unique_ptr<IFriends> iFriends;
    std::shared_ptr<eng::Group> bgLayer, walkingGroup, eatingTable, storeBtn, pauseBtn;
    int satisfactionScore = 0;
    std::optional<std::string> gameState;
    bool isPaused = false;
    eng::TimerHandle walkInTimer, tickClockTimer, closeShopTimer;
    TutorialHost tutorial;
    long long dailyEarning = 0, dailyTips = 0; // takings, and the tips among them
    int dailyWasted = 0, totalOrdered = 0, totalCustomer = 0, totalCustLost = 0;
    int stars = 0;
    std::unique_ptr<eng::Registry> registry;

    float deskY() const { return deskY_; }
    float chefTableY() const { return chefTableY_; }
    // Where a customer's centre stands, above the counter.
    float customerY() const;
    static constexpr float kCustomerAboveTable = 139.5f;
    // What a first-time prompt points at now (TutorialHost::targets).
    std::vector<eng::Rect2> tutorialTargets(int n) const;
    // A prompt of the day after ms of the day's own time, once no other prompt and no pause is up
    // (a finished burger asks for 8, a departure for 9).
    void promptLater(int n, double ms);

  private:
    // Tells the device whether to keep the screen on: while the day runs, not while it is paused
    // or over.
    void holdScreen();
    struct Payment {
        float x;
        std::weak_ptr<eng::DisplayObject> text;
    };
    void clearPaymentsAt(float x);
    float balloonDropAt(float seatX, const IFriend& f) const;
    void showPromptWhenFree(int n);
    bool deskHasFirstBurger() const;
    IFriend* waitingFor(const std::string& food) const; // a seated customer whose order is food
    void buildTables();
    void drawBackground();
    void walkInTick();
    void clockTick();
    void ready(std::shared_ptr<IFriend> f);
    void beforeLeave(IFriend& f);
    void afterLeave(IFriend& f);
    bool onBurgerDrag(eng::TouchEvent& e);
    bool onSideDrag(eng::TouchEvent& e);
    IFriend* customerUnder(const eng::DisplayObject& dragged) const;
    bool overDustbin(const eng::DisplayObject& dragged) const;
    void shrink(eng::DisplayObject& o, bool small);
    void snapBack(eng::DisplayObject& o);
    void setLid(bool open);
    void floatText(const std::shared_ptr<eng::DisplayObject>& o, float rise, double riseMs, double waitMs);
    void afterMs(double ms, std::function<void()> fn); // outside the day's registry, while the scene lives
    std::vector<std::shared_ptr<CatalogEntry>> inUse() const;
    void playButton();

    SessionState& state_;
    std::shared_ptr<eng::Image> bgImage_, chefTableImg_, customerTableImg_;
    eng::SoundHandle buttonSound_, music_;
    std::shared_ptr<eng::Group> desk_;
    float deskY_ = 0, chefTableY_ = 0;
    bool lidOpen_ = false;
    eng::TransitionHandle lidMove_;
    std::set<int> pendingPrompts_;
    std::set<int> dragging_; // touches carrying a burger or a side right now
    std::vector<Payment> payments_;
};

} // namespace grubbly
