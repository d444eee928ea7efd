/*
 * Plays script commands in order by turning them into touches, keys, system events and waits on
 * the engine. Time passes in Wait and Drag, through the backend; the other inputs are followed by
 * a zero-length step so their effects are in place before the next command. A failed screenshot is
 * remembered in the exit code while the script goes on.
 */
#include "engine/backends/ScriptRunner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/backends/Backend.hpp"

namespace eng {

int runScript(const std::vector<ScriptCommand>& commands, Engine& engine, Backend& backend,
              std::ostream& err) {
    int code = 0;
    for (const auto& c : commands) {
        if (engine.quitRequested()) break;
        switch (c.op) {
        case ScriptOp::Wait:
            backend.advance(c.ms);
            break;
        case ScriptOp::Tap:
            engine.injectTouch(TouchPhase::Began, c.x1, c.y1);
            engine.injectTouch(TouchPhase::Ended, c.x1, c.y1);
            engine.step(0); // apply what the tap asked for (scene changes) without moving the clock
            break;
        case ScriptOp::Drag: {
            engine.injectTouch(TouchPhase::Began, c.x1, c.y1);
            // A 100 ms drag makes lround(100 / 16.67) = 6 moves about 16.67 ms apart. The minimum
            // of one keeps the divisions below valid for a 0 ms drag and still sends a move to the
            // end point.
            const int steps = std::max(1, static_cast<int>(std::lround(c.ms / kFrameMs)));
            for (int i = 1; i <= steps && !engine.quitRequested(); ++i) {
                backend.advance(c.ms / steps);
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                engine.injectTouch(TouchPhase::Moved, c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t);
            }
            // Sent even when a quit cut the moves short, so the touch that began also ends.
            engine.injectTouch(TouchPhase::Ended, c.x2, c.y2);
            engine.step(0);
            break;
        }
        case ScriptOp::KeyBack:
            engine.injectKey("back", KeyPhase::Down);
            engine.injectKey("back", KeyPhase::Up);
            engine.step(0);
            break;
        case ScriptOp::Event:
            engine.injectSystem(c.event);
            engine.step(0);
            break;
        case ScriptOp::Text:
            engine.injectTextInput(c.text); // as typed on the keyboard: the focused box takes it
            engine.step(0);
            break;
        case ScriptOp::Shot:
            if (!backend.screenshot(c.file)) {
                err << "line " << c.line << ": could not write " << escapeControls(c.file) << "\n";
                code = 1;
            }
            break;
        case ScriptOp::Quit:
            engine.injectSystem(SystemEventType::Exit);
            engine.requestQuit();
            // An earlier failed shot still gives 1 here.
            return code;
        }
    }
    return code;
}

} // namespace eng
