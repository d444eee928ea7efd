#pragma once
// The game's entry: called once by the app after the engine, platform and backend are up.
namespace eng {
class Engine;
}

void grubblyMain(eng::Engine& engine);
