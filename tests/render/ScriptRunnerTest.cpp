/*
 * Runs one short script on a headless engine and checks what reaches a listener covering the whole
 * screen. The listener records each touch phase with the engine clock's time, so the test can tell
 * which commands move time and by how much. System events are counted separately, and the quit
 * command must end the run before the last wait.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"

using namespace eng;

TEST(ScriptRunner, HeadlessTimeMovesOnlyByWaitsAndDragsInFrameSteps) {
    Engine engine{LaunchOptions{}};
    HeadlessBackend backend(engine, 480, 320);
    ASSERT_TRUE(backend.ok());
    engine.configureScreen(480, 320, 480, 320);
    auto pad = newRect(&engine.stage(), 240, 160, 480, 320);
    std::vector<std::string> phases;
    std::vector<double> times;
    pad->addTouchListener([&](TouchEvent& e) {
        phases.emplace_back(e.phaseName());
        times.push_back(engine.clock().now());
        if (e.phase == TouchPhase::Began) engine.setFocus(e.target, e.id);
        return true;
    });
    int systemEvents = 0;
    engine.addSystemListener([&](const SystemEvent&) { ++systemEvents; });

    const auto script =
        parseScript("wait 250\ntap 10 10\ndrag 0 0 100 50 100\nevent suspend\nquit\nwait 5000\n");
    ASSERT_TRUE(script.ok());
    std::ostringstream err;
    EXPECT_EQ(runScript(script.commands, engine, backend, err), 0);

    // 250 for the wait plus 100 for the drag; the tap takes no time.
    EXPECT_NEAR(engine.clock().now(), 350, 1e-6); // the wait after quit never ran
    ASSERT_EQ(phases.size(), 2u + 1 + 6 + 1);     // tap; drag: began, 6 frame moves, ended
    EXPECT_EQ(phases[0], "began");
    EXPECT_EQ(phases[1], "ended");
    EXPECT_EQ(phases[2], "began");
    EXPECT_EQ(phases[8], "moved");
    EXPECT_EQ(phases[9], "ended");
    EXPECT_NEAR(times[0], 250, 1e-6);
    // 100 ms at 60 frames a second is six steps of about 16.67 ms, the first move coming one step
    // after the start.
    EXPECT_NEAR(times[3] - times[2], 100.0 / 6, 1e-6);
    EXPECT_EQ(systemEvents, 2); // suspend, exit
    EXPECT_TRUE(engine.quitRequested());
}
