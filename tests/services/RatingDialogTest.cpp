// The rating prompt's platform part on the engine: its alert and the store link.
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/platform/DesktopPlatform.hpp"
#include "engine/widgets/Alert.hpp"
#include "services/RatingDialog.hpp"
#include "support/TestSupport.hpp"

// Shows the rating alert on a headless engine, answers it once by touch and once with the back
// key, then tries three links. Choices are collected in one list, so the second check sees both
// answers in order. A choice is the button's number counted from 1, and 0 stands for leaving
// without one.
TEST(RatingDialog, TheEngineAlertAnswersWithTheButtonOrZeroAndOpensStoreLinks) {
    testsupport::TempDir dir;
    eng::LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.path.string();
    eng::Engine engine(o);
    engine.configureScreen(480, 320, 480, 320);
    svc::EngineRatingDialog dialog(engine);

    std::vector<int> got;
    dialog.ask("", "We hope you love it!", {"Love it", "Not sure", "No"}, [&](int c) { got.push_back(c); });
    auto alert = dialog.current();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->buttonCount(), 3);
    // Label 2 is the second of the three passed to ask(), and a tap on that button must give back
    // the same number.
    EXPECT_EQ(alert->buttonLabel(2), "Not sure");
    const eng::Rect2 b = alert->buttonBounds(2);
    engine.injectTouch(eng::TouchPhase::Began, b.x + b.w / 2, b.y + b.h / 2);
    engine.injectTouch(eng::TouchPhase::Ended, b.x + b.w / 2, b.y + b.h / 2);
    engine.step(16);
    EXPECT_EQ(got, std::vector<int>{2});
    EXPECT_FALSE(dialog.current());

    // The back key takes it away without a choice.
    dialog.ask("", "We hope you love it!", {"Love it", "Not sure", "No"}, [&](int c) { got.push_back(c); });
    engine.injectKey("back", eng::KeyPhase::Down);
    engine.injectKey("back", eng::KeyPhase::Up);
    engine.step(16);
    // The list still holds the 2 from the first alert; the back key added the 0.
    EXPECT_EQ(got, (std::vector<int>{2, 0}));

    EXPECT_TRUE(dialog.openStore("itms-apps://itunes.apple.com/app/id123456789"));
    EXPECT_TRUE(dialog.openStore("market://details?id=com.example.burgers"));
    EXPECT_FALSE(dialog.openStore("javascript:alert(1)"));
    // A cast to a reference throws if the platform is of another type, so the test fails here and
    // not on a bad pointer.
    auto& platform = dynamic_cast<eng::DesktopPlatform&>(engine.platform());
    // Two links for three calls: the refused one must not be recorded either.
    EXPECT_EQ(platform.openedLinks(),
              (std::vector<std::string>{"itms-apps://itunes.apple.com/app/id123456789",
                                        "market://details?id=com.example.burgers"}));
}
