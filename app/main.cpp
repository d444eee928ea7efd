// grubbly: parse the command line, make the engine and a backend, hand over to the game.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/Engine.hpp"
#include "engine/backends/Backend.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/sdl/SdlAudio.hpp"
#include "engine/backends/sdl/SdlPlatform.hpp"
#include "engine/cli/CommandLine.hpp"
#include "engine/cli/Script.hpp"
#include "engine/core/Log.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"

namespace {

constexpr int kDefaultWidth = 1136, kDefaultHeight = 640;
// A script is a page of commands; anything this big is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

int usageError(const std::string& what) {
    std::cerr << "grubbly: " << eng::escapeControls(what) << "\n" << eng::commandLineUsage();
    return 2;
}

// SIGTERM or SIGINT in a headless run: stop at the next frame and close the save, instead of
// SDL's quit event that nothing headless reads.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int sig) {
    stopSignal = sig;
}

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The script file's text, or an error: only a regular file, and only up to the cap.
std::string readScript(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "cannot read script " + path;
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        error = "--script wants a regular file, not " + path;
        return {};
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxScriptBytes) {
        error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return {};
    }
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) { // it grew after the check
        error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return {};
    }
    return text;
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
        std::string error;
        const std::string text = readScript(opts.scriptPath, error);
        if (!error.empty()) return usageError(error);
        script = eng::parseScript(text);
        if (!script.ok()) {
            std::cerr << eng::escapeControls(opts.scriptPath) << ": " << script.error << "\n";
            return 2;
        }
    }
    if (!opts.seed) opts.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (!opts.nowEpochSeconds) opts.nowEpochSeconds = static_cast<std::int64_t>(std::time(nullptr));

    const int w = opts.screenWidth.value_or(kDefaultWidth), h = opts.screenHeight.value_or(kDefaultHeight);
    std::unique_ptr<grubbly::SessionState> game; // goes after the engine: its scenes use it to the end
    eng::Engine engine(opts);
    if (opts.headless) catchStopSignals(); // before SDL starts, so it leaves them to us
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
    if (opts.headless) {
        engine.addFrameListener([&engine](double) {
            if (stopSignal) engine.requestQuit();
        });
    }
    game = grubbly::boot(engine);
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
    if (stopSignal) {
        engine.injectSystem(eng::SystemEventType::Exit); // the game closes its save
        code = 128 + stopSignal;
    }
    engine.setAudio(eng::makeNullAudio()); // the mixer closes while SDL is still up
    backend.reset();
    return code;
}
