#include "game/boot.hpp"

#include "engine/sample/SampleScene.hpp"

// Until the game's own boot sequence lands, the app shows the engine's sample scene.
void grubblyMain(eng::Engine& engine) {
    eng::showSampleScene(engine);
}
