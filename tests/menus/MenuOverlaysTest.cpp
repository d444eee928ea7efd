/*
 * Checks menu rules by calling them directly, with no scene or engine started here: which prompt
 * follows the entrance, what a confirmed reset clears, and when a follow reward pays. The prompt
 * test passes plain values, while the other two change a save and read the outcome back through
 * its database. The reset test also looks at state kept outside the database: the catalogue's
 * flags, the hand-over slot and the logged events.
 */
#include <gtest/gtest.h>

#include "game/dataMapper.hpp"
#include "game/datatables/catalog.hpp"
#include "game/overlays/confirmResetRules.hpp"
#include "game/overlays/followReward.hpp"
#include "game/scenes/mainMenuRules.hpp"
#include "menus/MenusSupport.hpp"

using grubbly::mainMenu::EntrancePrompt;

TEST(MainMenu, EntrancePromptByRunCount) {
    struct Case {
        long long count;
        bool liked, followed;
        EntrancePrompt expected;
    };
    // After the first run, even counts ask for a like and odd ones for a follow. A request already
    // met gives an advert, not the other request: run 4 with liked set expects Advert although
    // followed is still false.
    const Case cases[] = {
        {1, false, false, EntrancePrompt::Advert},        {2, false, false, EntrancePrompt::LikeOverlay},
        {3, false, false, EntrancePrompt::FollowOverlay}, {4, false, false, EntrancePrompt::LikeOverlay},
        {4, true, false, EntrancePrompt::Advert},         {5, true, false, EntrancePrompt::FollowOverlay},
        {5, false, true, EntrancePrompt::Advert},         {6, true, true, EntrancePrompt::Advert},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grubbly::mainMenu::entrancePrompt(c.count, c.liked, c.followed), c.expected)
            << c.count << " " << c.liked << c.followed;
    EXPECT_EQ(grubbly::mainMenu::fullscreenNetwork("Android"), "chartboost");
    EXPECT_EQ(grubbly::mainMenu::fullscreenNetwork("iPhone OS"), "revmob");
}

TEST(ConfirmReset, WipesProgressAndRaisesTheMark) {
    menustest::Save save;
    save.db->addItem("patty_3", "patty");
    save.db->setUseItem("patty_3", true);
    save.db->addItem("mug_4", "mug");
    // The loop at the end expects every item in use, so a reset that kept this switched-off row
    // would fail there.
    save.db->setUseItem("mug_1", false);
    save.db->saveTotalCash(99999);
    save.db->setTutorialRan(3);
    save.db->setFacebookLiked();
    save.db->setTwitterLiked();
    save.playDays(4);
    // The lookup has marked the bought patty as owned in the shared catalogue.
    grubbly::dataMapper::getItemsByType(*save.db, save.catalog, "patty");
    // Without this check, the unlocked test after the reset could pass on a flag that was never
    // set.
    ASSERT_TRUE(save.catalog.find("patty_3")->unlocked);

    grubbly::HandOverSlot handOver;
    std::vector<std::string> events;
    grubbly::confirmResetRules::confirmReset(*save.db, save.catalog, handOver,
                                             [&](const std::string& e) { events.push_back(e); });

    EXPECT_TRUE(handOver.take({grubbly::HandOver::Kind::reset}));
    EXPECT_EQ(events, std::vector<std::string>{"Reset Game"});
    EXPECT_FALSE(save.catalog.find("patty_3")->unlocked);
    EXPECT_FALSE(save.catalog.find("patty_3")->inUse);
    EXPECT_EQ(save.db->getTotalCash(), menustest::kStartMoney);
    EXPECT_EQ(save.db->getDay(), 1);
    EXPECT_FALSE(save.db->isTutorialRan(3));
    const auto items = save.db->getAllItems();
    EXPECT_EQ(items.size(), grubbly::dbManager::startingItems().size());
    for (const auto& r : items)
        EXPECT_TRUE(r.inUse) << r.itemId;
    // The like and follow rewards stay taken.
    EXPECT_TRUE(save.db->isTwitterLiked());
}

TEST(FollowOverlays, TheRewardIsPaidOnce) {
    menustest::Save save;
    // Amounts are measured from this balance, so the test doesn't depend on the starting money.
    const long long cash0 = save.db->getTotalCash();
    EXPECT_TRUE(grubbly::followReward::claimReward(*save.db, grubbly::SocialFollow::FacebookLike));
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 2000);
    EXPECT_TRUE(save.db->isFacebookLiked());
    // A second tap before the overlay has gone pays nothing more.
    EXPECT_FALSE(grubbly::followReward::claimReward(*save.db, grubbly::SocialFollow::FacebookLike));
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 2000);
    // Each reward has its own flag: the like leaves this one unset, so the follow below still
    // pays, bringing the total to 2000 + 2000.
    EXPECT_FALSE(save.db->isTwitterLiked());

    EXPECT_TRUE(grubbly::followReward::claimReward(*save.db, grubbly::SocialFollow::TwitterFollow));
    EXPECT_EQ(save.db->getTotalCash(), cash0 + 4000);
}
