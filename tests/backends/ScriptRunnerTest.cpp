/*
 * Plays short text scripts through runScript against a headless engine and checks what arrived.
 * Each test builds an engine and a 480x320 backend, parses a script, requires the parse to
 * succeed, then runs the commands and expects a return of 0. The first script is judged by touch
 * events, clock readings and system events gathered in listeners, the second by the text held in
 * two boxes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/headless/HeadlessBackend.hpp"
#include "engine/widgets/TextBox.hpp"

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

    // The clock adds up to 250 for the wait plus 100 for the drag, with the tap taking no time, so
    // the run ends at 350.
    const auto script =
        parseScript("wait 250\ntap 10 10\ndrag 0 0 100 50 100\nevent suspend\nquit\nwait 5000\n");
    ASSERT_TRUE(script.ok());
    std::ostringstream err;
    EXPECT_EQ(runScript(script.commands, engine, backend, err), 0);

    EXPECT_NEAR(engine.clock().now(), 350, 1e-6); // the wait after quit never ran
    ASSERT_EQ(phases.size(), 2u + 1 + 6 + 1);     // tap; drag: began, 6 frame moves, ended
    EXPECT_EQ(phases[0], "began");
    EXPECT_EQ(phases[1], "ended");
    EXPECT_EQ(phases[2], "began");
    EXPECT_EQ(phases[8], "moved");
    EXPECT_EQ(phases[9], "ended");
    EXPECT_NEAR(times[0], 250, 1e-6);
    // The first move comes one frame after the drag begins: 100 ms over 6 steps is about 16.67 ms.
    EXPECT_NEAR(times[3] - times[2], 100.0 / 6, 1e-6);
    EXPECT_EQ(systemEvents, 2); // suspend, exit
    EXPECT_TRUE(engine.quitRequested());
}

TEST(ScriptRunner, TextGoesToTheBoxWithKeyboardFocusOnly) {
    Engine engine{LaunchOptions{}};
    HeadlessBackend backend(engine, 480, 320);
    ASSERT_TRUE(backend.ok());
    engine.configureScreen(480, 320, 480, 320);
    TextBoxOptions o;
    o.text = "PIN: ";
    auto focused = TextBox::create(engine, o, &engine.sceneLayer());
    o.text = "";
    auto other = TextBox::create(engine, o, &engine.sceneLayer());
    other->y = 150;
    focused->focus();
    // Typed text is appended, the inner space survives, # is an ordinary character here, and the
    // escaped bytes are one three-byte UTF-8 character.
    const auto script = parseScript("text 12 34\ntext #5\xe3\x81\x82\n");
    ASSERT_TRUE(script.ok()) << script.error;
    std::ostringstream err;
    EXPECT_EQ(runScript(script.commands, engine, backend, err), 0);
    EXPECT_EQ(focused->text(), "PIN: 12 34#5\xe3\x81\x82");
    EXPECT_EQ(other->text(), "");

    // With no box focused the text goes nowhere, and nothing breaks.
    TextBox::clearKeyboardFocus(engine);
    EXPECT_EQ(runScript(parseScript("text lost\n").commands, engine, backend, err), 0);
    EXPECT_EQ(focused->text(), "PIN: 12 34#5\xe3\x81\x82");
}
