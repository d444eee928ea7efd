// The rating prompt through the game's own start-up: which starts ask, what each answer does to
// the next starts, and the alert a player sees and answers.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/DesktopPlatform.hpp"
#include "engine/widgets/Alert.hpp"
#include "game/helpers/ratingHelper.hpp"
#include "support/GameHarness.hpp"

using grubbly::ratingHelper::storeLink;
using testsupport::Game;

namespace {

constexpr int kLoveIt = 1, kDontKnow = 2, kNo = 3, kDismissed = 0;

void writeKeys(const std::filesystem::path& dir) {
    std::ofstream(dir / "keys.json") << nlohmann::json{
        {"UNIQUEAPPID",
         {{"Android", "com.example.grubbly"},
          {"iPhone OS", "123456789"}}}}.dump();
}

testsupport::GameOptions start(const std::filesystem::path& dir, int n,
                               std::shared_ptr<svc::RatingDialog> dialog = nullptr) {
    testsupport::GameOptions o;
    o.dataDir = dir;
    o.now = testsupport::localNoon(2026, 5, 1) + n * 3600; // starts an hour apart
    o.boot.ratingDialog = std::move(dialog);
    return o;
}

} // namespace

TEST(RatingPrompt, AskedAtTheThirdStartThenAsTheAnswerSays) {
    struct Case {
        const char* why;
        std::vector<int> answers; // in the order the prompt is shown
        std::vector<int> askedAt; // the starts that show it, of eight
        std::vector<std::string> opened;
        long long counter; // after the eighth start
    } cases[] = {
        {"love it: the store page, then never again",
         {kLoveIt},
         {3},
         {"itms-apps://itunes.apple.com/app/id123456789"},
         5},
        {"no: never again", {kNo}, {3}, {}, 5},
        {"later: again two starts on, then no", {kDontKnow, kNo}, {3, 5}, {}, 5},
        {"later twice", {kDontKnow, kDontKnow, kDontKnow}, {3, 5, 7}, {}, 2},
        {"taken away without a choice: again next start", {kDismissed, kDismissed, kNo}, {3, 4, 5}, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testsupport::TempDir dir;
        writeKeys(dir.path);
        auto dialog = std::make_shared<svc::ScriptedRatingDialog>();
        dialog->answers.assign(c.answers.begin(), c.answers.end());
        std::vector<int> askedAt;
        for (int n = 1; n <= 8; ++n) {
            const std::size_t before = dialog->asked.size();
            Game g(start(dir.path, n, dialog));
            if (dialog->asked.size() > before) askedAt.push_back(n);
            if (n == 8) {
                EXPECT_EQ(g.db().getEnterTime(), c.counter);
            }
        }
        EXPECT_EQ(askedAt, c.askedAt);
        EXPECT_EQ(dialog->opened, c.opened);
        ASSERT_FALSE(dialog->asked.empty());
        EXPECT_EQ(dialog->asked[0].title, "");
        EXPECT_EQ(dialog->asked[0].message, "Enjoying Grubbly? Please rate it!");
        EXPECT_EQ(dialog->asked[0].buttons, (std::vector<std::string>{"Love it!", "Later", "No, thanks"}));
    }
}

// What a player sees: the engine's alert over the first screen at the third start, in the
// device's language; its first button opens the game's page in the store.
TEST(RatingPrompt, TheThirdStartShowsTheAlertAndLoveItOpensTheStore) {
    testsupport::TempDir dir;
    writeKeys(dir.path);
    for (int n = 1; n <= 3; ++n) {
        auto o = start(dir.path, n);
        o.platform = "Android";
        o.locale = "ja_JP";
        o.settleMs = 1500; // past the first screens' fades, which drop touches
        Game g(o);
        auto& dialog = dynamic_cast<svc::EngineRatingDialog&>(*g.state->services.ratingDialog);
        auto alert = dialog.current();
        if (n < 3) {
            EXPECT_FALSE(alert) << "start " << n;
            continue;
        }
        ASSERT_TRUE(alert);
        ASSERT_EQ(alert->buttonCount(), 3);
        EXPECT_EQ(alert->buttonLabel(1), "大好き！");
        EXPECT_EQ(alert->buttonLabel(2), "あとで");
        EXPECT_EQ(alert->buttonLabel(3), "遠慮します");
        const eng::Rect2 b = alert->buttonBounds(1);
        g.tap(b.x + b.w / 2, b.y + b.h / 2);
        EXPECT_FALSE(dialog.current());
        EXPECT_EQ(g.db().getEnterTime(), 5);
        auto& platform = dynamic_cast<eng::DesktopPlatform&>(g.engine->platform());
        EXPECT_EQ(platform.openedLinks(),
                  std::vector<std::string>{"market://details?id=com.example.grubbly"});
    }
}

TEST(RatingPrompt, StoreLinkByPlatformWithStandInsForMissingIds) {
    const grubbly::ratingHelper::StoreIds ids{"com.example.grubbly", "123456789"}, none{};
    EXPECT_EQ(storeLink(ids, "Android"), "market://details?id=com.example.grubbly");
    EXPECT_EQ(storeLink(none, "Android"), "market://details?id=NO_ANDROID_ID");
    EXPECT_EQ(storeLink(ids, "iPhone OS"), "itms-apps://itunes.apple.com/app/id123456789");
    EXPECT_EQ(storeLink(none, "iPhone OS"), "itms-apps://itunes.apple.com/app/idNO_IOS_ID");
    EXPECT_EQ(storeLink(ids, "Linux"),
              "itms-apps://itunes.apple.com/app/id123456789"); // every other platform
}
