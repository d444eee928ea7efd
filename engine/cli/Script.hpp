#pragma once
// Scripts that drive the game from the command line, one command a line, checked as a whole
// before anything runs.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Events.hpp"

namespace eng {

enum class ScriptOp { Wait, Tap, Drag, KeyBack, Event, Shot, Quit, Text };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    double ms = 0;                        // wait; drag duration
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // tap uses x1/y1
    SystemEventType event = SystemEventType::Suspend;
    std::string file; // shot
    std::string text; // text: UTF-8 to type into the focused text box
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error; // "line N: ..." for the first bad line; empty when the script is good
    bool ok() const { return error.empty(); }
};

ScriptParse parseScript(const std::string& text);

// Text from outside (a script line, a file name) made safe to print: control bytes, C1 controls
// and bytes that are not UTF-8 become \xNN.
std::string escapeControls(std::string_view text);

} // namespace eng
