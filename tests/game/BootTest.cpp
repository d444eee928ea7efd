#include <gtest/gtest.h>

#include "engine/assets/AssetResolver.hpp"
#include "game/boot.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly;
using testsupport::Game;
using testsupport::onDevice;

TEST(Boot, ContentSizeByDevice) {
    struct Case {
        const char* model;
        int w, h;
        float width;
    };
    const Case cases[] = {
        {"iPhone5,2", 1136, 640, 568}, {"iPhone4,1", 960, 640, 480}, {"iPad3,1", 2048, 1536, 568},
        {"iPad2,1", 1024, 768, 568},   {"iPod4,1", 960, 640, 480},   {"Nexus 7", 1280, 800, 512},
        {"Galaxy", 1280, 720, 568},    {"Desktop", 1136, 640, 568},  {"Desktop", 480, 320, 512}};
    for (const auto& c : cases) {
        EXPECT_EQ(chooseContentSize(c.model, c.w, c.h).width, c.width) << c.model << " " << c.w << "x" << c.h;
        EXPECT_EQ(chooseContentSize(c.model, c.h, c.w).width, c.width) << "portrait " << c.model;
    }
}

TEST(Boot, EveryStartEntersDailyRewardsAndCountsTheRun) {
    std::filesystem::path dir;
    {
        Game h{onDevice()};
        dir = h.dir;
        EXPECT_EQ(h.engine->scenes().currentName(), "dailyRewards");
        EXPECT_EQ(h.db().getAppRunCount(), 1);
        EXPECT_EQ(h.db().getTotalCash(), 4000 + 100); // the first start's daily reward
        EXPECT_EQ(h.engine->contentWidth(), 480);
        EXPECT_FALSE(h.state->isGCLogin.has_value()); // nothing reported a log-in
        // The flow from the first screen into a day.
        h.engine->injectKey("back", eng::KeyPhase::Down);
        h.run(500);
        EXPECT_EQ(h.engine->scenes().currentName(), "mainMenu");
    }
}

TEST(Boot, ReportStoresTheDayAndLeadsToTheNextOne) {
    Game h{onDevice()};
    for (int i = 1; i <= 12; ++i)
        h.db().setTutorialRan(i);
    h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return h.engine->scenes().currentName() == "endOfDay"; }, 120000));
    h.run(500); // the cross-fade ends, then the report discards the day
    EXPECT_EQ(h.db().getDay(), 2);
    EXPECT_EQ(h.engine->scenes().cached("game"), nullptr);
    h.engine->scenes().gotoScene("game", effect("fade", 400));
    h.run(600);
    ASSERT_TRUE(h.inDay());
    EXPECT_EQ(h.day().iLevels->currentDay, 2);
    EXPECT_EQ(h.day().totalCustomer, 0);
}

// Two games in one process: each has its own language, catalogue and day, and what one buys or
// marks is not seen by the other.
TEST(Boot, TwoGamesInOneProcessDoNotSeeEachOther) {
    auto android = [](const char* locale) {
        auto o = onDevice();
        o.platform = "Android";
        o.locale = locale;
        return o;
    };
    Game ja(android("ja_JP"));
    EXPECT_EQ(eng::AssetResolver::shared().language(), "ja"); // pictures with words follow the game
    Game en(android("en_US"));
    EXPECT_EQ(ja.state->i18n.language(), "ja");
    EXPECT_EQ(en.state->i18n.language(), "en_US");
    EXPECT_NE(ja.catalog().find("mug_2")->name, en.catalog().find("mug_2")->name);

    ja.catalog().find("mug_2")->unlocked = true;
    EXPECT_FALSE(en.catalog().find("mug_2")->unlocked);
    ja.startDay();
    EXPECT_NE(ja.state->liveDay, nullptr);
    EXPECT_EQ(en.state->liveDay, nullptr);
    ja.engine->injectSystem(eng::SystemEventType::Resume); // pauses only the day that is up
    en.engine->injectSystem(eng::SystemEventType::Resume);
    EXPECT_TRUE(ja.day().isPaused);
    EXPECT_EQ(en.scene(), "dailyRewards");
}
