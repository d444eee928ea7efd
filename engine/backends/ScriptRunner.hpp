#pragma once
// Runs a parsed script against the engine through a backend (headless: virtual time; window: real).
#include <ostream>
#include <vector>

#include "engine/cli/Script.hpp"

namespace eng {

class Engine;
class Backend;

// Returns the exit code: 0, or 1 when a screenshot could not be written (the rest still runs).
// Stops early when the game asks to quit.
int runScript(const std::vector<ScriptCommand>& commands, Engine& engine, Backend& backend,
              std::ostream& err);

} // namespace eng
