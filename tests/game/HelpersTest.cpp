/*
 * Runs the shared game helpers inside a booted game: the badge that counts affordable items,
 * toasts, the cap on equipped burger pieces, tutorial prompts and the audio switches. Each test
 * builds its own Game, changes state through its database, the helpers or simulated taps, and
 * reads the outcome from display objects, stored rows or channel volumes. The order of steps
 * inside a test matters, because later figures build on the cash, items or prompts left by earlier
 * steps.
 */
#include <gtest/gtest.h>

#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/helpers/audiohelper.hpp"
#include "support/GameHarness.hpp"

using namespace grubbly;
using testsupport::Game;
using testsupport::onDevice;

// The badge always shows what the cash buys now: a new figure replaces it, nothing removes it.
TEST(Helpers, AffordableBadgeFollowsTheCash) {
    Game h{onDevice()};
    // The cash of a new save buys 22 entries. Setting 4000 at the end of the test gives the same
    // count, so 22 is the baseline throughout.
    EXPECT_EQ(commonFunctions::affordableCount(std::nullopt, h.db(), h.catalog()), 22);
    auto parent = eng::newGroup(&h.engine->stage());
    // Folds the badge's number and its uniqueness into one int: the "count" of a sole child, -1 if
    // that child carries none, otherwise minus the number of children. Two stacked badges would
    // read -2 and an empty parent 0, so neither can pass for a real figure.
    auto shown = [&] {
        if (parent->numChildren() != 1) return -parent->numChildren();
        const int* n = parent->child(0)->get<int>("count");
        return n ? *n : -1;
    };
    commonFunctions::showAffordCount(*h.engine, std::nullopt, h.db(), h.catalog(), *parent, 5, 5);
    EXPECT_EQ(shown(), 22);
    // A weak pointer does not keep the old badge alive. Had the helper replaced it, lock() would
    // give null instead of matching a new object that happened to reuse the address.
    std::weak_ptr<eng::DisplayObject> first = parent->child(0);
    commonFunctions::showAffordCount(*h.engine, std::nullopt, h.db(), h.catalog(), *parent, 5, 5);
    EXPECT_EQ(parent->child(0), first.lock()); // same number: nothing new
    h.db().saveTotalCash(-1);
    commonFunctions::showAffordCount(*h.engine, std::nullopt, h.db(), h.catalog(), *parent, 5, 5);
    EXPECT_EQ(parent->numChildren(), 0); // nothing affordable: no badge
    h.db().saveTotalCash(100000);
    commonFunctions::showAffordCount(*h.engine, std::nullopt, h.db(), h.catalog(), *parent, 5, 5);
    // The expected figure is asked of the counting helper, so it follows the catalogue. It must
    // exceed 22, or the check on the badge could pass without any change.
    const int all = commonFunctions::affordableCount(std::nullopt, h.db(), h.catalog());
    EXPECT_GT(all, 22);
    EXPECT_EQ(shown(), all);
    h.db().saveTotalCash(4000);
    commonFunctions::showAffordCount(*h.engine, std::nullopt, h.db(), h.catalog(), *parent, 5, 5);
    EXPECT_EQ(shown(), 22); // one badge, the new figure
}

TEST(Helpers, ToastHidesOnItsOwnSchedule) {
    Game h{onDevice()};
    auto toast = commonFunctions::showToast(*h.engine, "hello", true);
    // Brackets the removal: the toast is still nearly opaque after 2600 ms and gone by 3000 ms.
    h.run(2600);
    EXPECT_FALSE(toast->removed());
    EXPECT_GT(toast->alpha, 0.9f);
    h.run(400);
    EXPECT_TRUE(toast->removed());
    // With false as the last argument the toast has no schedule of its own and outlives 5000 ms.
    auto stays = commonFunctions::showToast(*h.engine, "stays", false);
    h.run(5000);
    EXPECT_FALSE(stays->removed());
}

TEST(Helpers, InUseCapOfNinePieces) {
    Game h{onDevice()};
    auto& db = h.db();
    // Three pieces are equipped at the start; six more fit.
    for (int i : {1, 2, 3, 5, 6, 7}) {
        db.addItem("ingredient_" + std::to_string(i), "ingredient");
        commonFunctions::setInUseIngredient("ingredient_" + std::to_string(i), true, db);
    }
    // Ingredients and patties share the one cap, so their counts are added: 3 at the start plus 6
    // makes 9.
    EXPECT_EQ(db.getInUseIngredients().size() + db.getInUsePatties().size(), 9u);
    db.addItem("ingredient_8", "ingredient");
    commonFunctions::setInUseIngredient("ingredient_8", true, db);
    auto rows = db.getItemsByType("ingredient");
    auto it =
        std::find_if(rows.begin(), rows.end(), [](const ItemRow& r) { return r.itemId == "ingredient_8"; });
    // The row has to exist before its flag means anything: this tells a refused equip from an item
    // that was never stored. It also guards the dereference below.
    ASSERT_NE(it, rows.end());
    EXPECT_FALSE(it->inUse); // owned, not equipped
}

TEST(Helpers, ShownPromptIsNotShownAgainAndSkipAllEndsThem) {
    auto analytics = std::make_shared<svc::RecordingAnalytics>();
    auto o = onDevice();
    // The recorder goes into the boot options before the Game is built; the test keeps its own
    // pointer to read the events afterwards.
    o.boot.analytics = analytics;
    Game h{o};
    auto& g = h.startDay();
    ASSERT_TRUE(h.runUntil([&] { return g.tutorial.tutMask != nullptr; }, 5000));
    // Walk the chain to prompt 3, then skip everything.
    const eng::Vec2 btm = h.centreOf(*g.iBurgerDesk->btmBunBox);
    h.tap(btm.x, btm.y);
    h.tap(h.container("patty").x, h.container("patty").y);
    ASSERT_EQ(g.tutorial.shown, 3);
    auto& mask = *g.tutorial.tutMask;
    // The skip button is found by its picture's path among the mask's direct children, so a
    // renamed picture or an extra level of nesting would leave this null.
    eng::DisplayObject* skip = nullptr;
    for (const auto& c : mask.children())
        if (auto* img = dynamic_cast<eng::Image*>(c.get()); img && img->path == "media/tutorials/button.png")
            skip = img;
    ASSERT_NE(skip, nullptr);
    // The position is read first because the tap takes the mask down. After it, `mask` and `skip`
    // must not be used, as they hold no ownership.
    const eng::Vec2 at = h.centreOf(*skip);
    h.tap(at.x, at.y);
    EXPECT_EQ(g.tutorial.tutMask, nullptr);
    EXPECT_FALSE(g.isPaused);
    // The chain had only reached prompt 3, yet all twelve must now be stored as done.
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(h.db().isTutorialRan(i)) << i;
    EXPECT_EQ(analytics->events, std::vector<std::string>{"Skip Tutorial"});

    // A prompt already done neither shows nor pauses the host.
    commonFunctions::showTutorial(g.tutorial, 8, h.db());
    EXPECT_EQ(g.tutorial.tutMask, nullptr);
    EXPECT_FALSE(g.isPaused);
}

TEST(Helpers, AudioSwitchesSetChannelVolumes) {
    Game h{onDevice()};
    auto& audio = h.engine->audio();
    EXPECT_FLOAT_EQ(audio.getVolume(BGM_CHANNEL), 0.3f);
    EXPECT_FLOAT_EQ(audio.getVolume(SOUND_CHANNEL), 1.0f);
    // One toggle changes both the live channel volume and the stored setting.
    audiohelper::toggleMusic(h.db(), audio);
    EXPECT_FLOAT_EQ(audio.getVolume(BGM_CHANNEL), 0.0f);
    EXPECT_FALSE(h.db().isMusicOn());
    // Two toggles are a round trip, which must end at the channel's full level.
    audiohelper::toggleSound(h.db(), audio);
    audiohelper::toggleSound(h.db(), audio);
    EXPECT_FLOAT_EQ(audio.getVolume(SOUND_CHANNEL), 1.0f);
    // The day applies the stored choice when it is built, so it stays silent.
    h.startDay();
    EXPECT_FLOAT_EQ(audio.getVolume(BGM_CHANNEL), 0.0f);
}
