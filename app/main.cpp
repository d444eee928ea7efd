// grubbly: parse the command line, make the engine and a backend, hand over to the game.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/backends/Backend.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/sdl/SdlAudio.hpp"
#include "engine/backends/sdl/SdlPlatform.hpp"
#include "engine/cli/CommandLine.hpp"
#include "engine/cli/Script.hpp"
#include "engine/core/Log.hpp"
#include "game/boot.hpp"

namespace {

constexpr int kDefaultWidth = 1136, kDefaultHeight = 640;

int usageError(const std::string& what) {
    std::cerr << "grubbly: " << what << "\n" << eng::commandLineUsage();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    eng::CommandLineResult cl = eng::parseCommandLine(args);
    if (!cl.error.empty()) return usageError(cl.error);
    if (cl.help) {
        std::cout << eng::commandLineUsage();
        return 0;
    }
    eng::LaunchOptions& opts = cl.options;

    // The whole script is checked before anything starts, so a typo never half-runs a session.
    eng::ScriptParse script;
    if (!opts.scriptPath.empty()) {
        std::ifstream in(opts.scriptPath, std::ios::binary);
        if (!in) return usageError("cannot read script " + opts.scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        script = eng::parseScript(text.str());
        if (!script.ok()) {
            std::cerr << opts.scriptPath << ": " << script.error << "\n";
            return 2;
        }
    }
    if (!opts.seed) opts.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (!opts.nowEpochSeconds) opts.nowEpochSeconds = static_cast<std::int64_t>(std::time(nullptr));

    const int w = opts.screenWidth.value_or(kDefaultWidth), h = opts.screenHeight.value_or(kDefaultHeight);
    eng::Engine engine(opts);
    std::unique_ptr<eng::Backend> backend =
        opts.headless ? eng::makeHeadlessBackend(engine, w, h) : eng::makeWindowBackend(engine, w, h);
    if (!backend) {
        std::cerr << "grubbly: cannot start " << (opts.headless ? "headless rendering" : "a window")
                  << (opts.headless ? "" : " (try --headless)") << "\n";
        return 1;
    }
    // Headless runs stay silent and record links; a window gets the mixer, the system locale and
    // a real browser.
    if (opts.headless) {
        engine.setPlatform(eng::makeDesktopPlatform(opts, engine.pixelWidth(), engine.pixelHeight()));
        engine.setAudio(eng::makeNullAudio());
    } else {
        engine.setPlatform(eng::makeSdlPlatform(opts, engine.pixelWidth(), engine.pixelHeight()));
        engine.setAudio(eng::makeSdlAudio());
    }
    grubblyMain(engine);
    engine.injectSystem(eng::SystemEventType::Start); // after the game has put its listeners up
    engine.step(0);                                   // the first scene is in place before any script command

    int code = 0;
    if (!script.commands.empty() || !opts.scriptPath.empty()) {
        code = eng::runScript(script.commands, engine, *backend, std::cerr);
        if (!opts.headless && !engine.quitRequested()) {
            const int played = backend->run();
            if (code == 0) code = played;
        }
    } else {
        code = backend->run();
    }
    engine.setAudio(eng::makeNullAudio()); // the mixer closes while SDL is still up
    backend.reset();
    return code;
}
