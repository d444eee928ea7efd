// The real window loop on SDL's dummy video driver: a screen that shows nothing new is not drawn
// again, the loop sleeps until the next timer or event, and a running day is drawn every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/Engine.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"
#include "game/scenes/game.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Windowed : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly-idle-" + std::to_string(std::random_device{}()));
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindowBackend> window;
    std::unique_ptr<grubbly::SessionState> state;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 5;
        o.screenWidth = 1136;
        o.screenHeight = 640;
        o.model = "iPhone5,2";
        engine = std::make_unique<Engine>(o);
        window = std::make_unique<SdlWindowBackend>(*engine, 1136, 640);
        ASSERT_TRUE(window->ok());
        engine->setPlatform(makeDesktopPlatform(o, 1136, 640));
        state = grubbly::boot(*engine);
        for (int i = 1; i <= 12; ++i)
            state->db().setTutorialRan(i);
        engine->step(0);
    }
    void TearDown() override {
        // As the app does: the window, then the engine (its scenes use the session), then the session.
        window.reset();
        engine.reset();
        state.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

TEST_F(Windowed, AnIdleMenuPresentsNothingAndSleepsUntilItsNextTimer) {
    engine->scenes().gotoScene("mainMenu", {"fade", 300});
    window->advance(1500); // the entrance and the logo's zoom are over
    ASSERT_EQ(engine->scenes().currentName(), "mainMenu");
    const auto presents = window->presents(), frames = window->frames();
    window->advance(2000);
    EXPECT_EQ(window->presents(), presents);
    // Asleep, not spinning: at 60 frames a second these two seconds would be 120 frames.
    EXPECT_LT(window->frames() - frames, 40u);

    // A timer that changes what is shown: the loop wakes for it and draws that one frame.
    auto dot = newRect(&engine->stage(), 20, 20, 10, 10);
    dot->isVisible = false;
    engine->timers().performWithDelay(500, [dot](const TimerEvent&) { dot->isVisible = true; });
    window->advance(300);
    EXPECT_EQ(window->presents(), presents); // hidden: nothing new to see yet
    window->advance(700);
    EXPECT_EQ(window->presents(), presents + 1);
    EXPECT_TRUE(dot->isVisible);
    dot->removeSelf();
}

TEST_F(Windowed, ARunningDayPresentsEveryFrame) {
    engine->scenes().gotoScene("game", {"fade", 200});
    window->advance(3500); // the first customers are on their way
    auto& day = *dynamic_cast<grubbly::GameScene*>(engine->scenes().cached("game"));
    ASSERT_FALSE(day.friends.empty());
    const auto presents = window->presents(), frames = window->frames();
    window->advance(1000);
    EXPECT_GT(window->frames() - frames, 30u);
    EXPECT_EQ(window->presents() - presents, window->frames() - frames);
}
