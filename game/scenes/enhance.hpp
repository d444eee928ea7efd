#pragma once
// The scene "enhance": the store. Money buys items here, and owned items go in and out of use;
// what is in use decides the menu, the furniture and the length of the day.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Timers.hpp"
#include "engine/widgets/PagedSlider.hpp"
#include "game/commonFunctions.hpp"
#include "game/datas/ICard.hpp"
#include "game/datas/storeRules.hpp"
#include "game/scenes/scrollTab.hpp"

namespace grubbly {

struct SessionState;

class EnhanceScene : public eng::Scene {
  public:
    explicit EnhanceScene(SessionState& state);
    ~EnhanceScene() override;

    void create(const eng::SceneParams& params) override;
    void showWill(const eng::SceneParams& params) override;
    void hideWill() override;
    void overlayEnded(const std::string& overlayName) override;

    // Opens a page by id: "free", "coin" or an item type.
    void openPage(const std::string& id);
    void goBack();
    ICard* findCard(const std::string& itemId) const;

    // --- What the store keeps (tests read these) ---
    std::string returnTarget;
    std::string currentPage; // the page on show: an item type or "free"
    std::vector<std::shared_ptr<ICard>> cards;
    std::shared_ptr<eng::PagedSlider> slider;
    std::unique_ptr<ScrollTab> scrollTab;
    std::shared_ptr<eng::Text> title, cashText;
    std::shared_ptr<eng::Group> backButton, buyCoinButton, getFreeButton, leftArrow, rightArrow;
    TutorialHost tutorial;

    // Grid geometry, in content points.
    float gridCenterX() const { return gridCx_; }
    float gridCenterY() const { return gridCy_; }

  private:
    void buildScreen();
    void setTitle(const std::string& text);
    void showPageArrows();
    void buildPages(const storeRules::Entries& entries);
    void buildFreePage();
    void onCardTap(ICard& card);
    void refreshCash();
    // Both write in one transaction; false when the save could not take it (then nothing changed).
    bool applyRule(ICard& card, bool afterPurchase);
    bool apply(ICard& card, const storeRules::UseDecision& d);
    // The cards, tabs and cash as the save holds them, after a change that did not go through.
    void showSaved();
    void loginUnlock(const std::string& itemId);
    void onPost(const std::string& network, bool ok);
    void removePostBox();
    void playCashRegister();
    void promptAfterPurchase(); // prompt 11, once no pop-up is up
    storeRules::Entries pageSet() const;
    bool tall() const;

    SessionState& state_;
    std::shared_ptr<eng::Group> sliderLayer_;
    eng::SoundHandle cashSound_;
    float gridCx_ = 305, gridCy_ = 166;
    bool promptPending_ = false;
};

void registerStoreScenes(SessionState& state);

} // namespace grubbly
