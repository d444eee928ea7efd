// grubbly: parse the command line, make the engine and a backend, hand over to the game.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/Engine.hpp"
#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/Backend.hpp"
#include "engine/backends/ScriptRunner.hpp"
#include "engine/backends/sdl/SdlAudio.hpp"
#include "engine/backends/sdl/SdlPlatform.hpp"
#include "engine/cli/CommandLine.hpp"
#include "engine/cli/Script.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DesktopPlatform.hpp"
#include "engine/platform/InstanceLock.hpp"
#include "game/SessionState.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/autoplay/Chart.hpp"
#include "game/boot.hpp"

#ifndef GRUBBLY_VERSION
#define GRUBBLY_VERSION "unknown"
#endif

namespace {

constexpr int kDefaultWidth = 1136, kDefaultHeight = 640;
// A script is a page of commands; anything this big is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;

// Flags of the program itself rather than of the game's run; taken out before the engine's parser.
struct AppFlags {
    bool version = false, verbose = false, quiet = false;
    std::string error;
};

AppFlags takeAppFlags(std::vector<std::string>& args) {
    AppFlags f;
    std::vector<std::string> rest;
    for (const auto& a : args) {
        const std::string flag = a.substr(0, a.find('='));
        bool* on = flag == "--version"   ? &f.version
                   : flag == "--verbose" ? &f.verbose
                   : flag == "--quiet"   ? &f.quiet
                                         : nullptr;
        if (!on) {
            rest.push_back(a);
        } else if (flag.size() != a.size()) {
            if (f.error.empty()) f.error = flag + " takes no value";
        } else {
            *on = true;
        }
    }
    args = std::move(rest);
    return f;
}

// The engine's list of flags with what each one is when it is not given, then the program's own.
std::string usage() {
    const std::string locale = eng::DesktopPlatform::normaliseLocale([] {
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
            if (const char* v = std::getenv(var); v && *v) return std::string(v);
        return std::string();
    }());
    const std::pair<std::string, std::string> defaults[] = {
        {"--data-dir",
         eng::DesktopPlatform::defaultDataDir() + "; caches in " + eng::DesktopPlatform::defaultCacheDir()},
        {"--screen", std::to_string(kDefaultWidth) + "x" + std::to_string(kDefaultHeight) +
                         ", in a window of 80% of the screen"},
        {"--model", "Desktop"},
        {"--platform", "this system's, e.g. Linux"},
        {"--locale", "the system's, now " + locale},
        {"--seed", "the time in seconds"},
        {"--now", "the system clock"},
        {"--headless", "a window"},
    };
    std::istringstream in(eng::commandLineUsage());
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        out << line;
        for (const auto& [flag, value] : defaults)
            if (line.rfind("  " + flag + " ", 0) == 0) out << " (default: " << value << ")";
        out << "\n";
    }
    out << "  --verbose                     log everything (default: warnings and errors only)\n"
           "  --quiet                       log errors only\n"
           "  --version                     print the version and exit\n"
           "Keys in a window: F11 or Alt+Enter full screen, Esc back.\n"
           "Configuration: keys.json in "
        << eng::DesktopPlatform::defaultConfigDir()
        << " (see config/README.md; installed: share/doc/grubbly/configuration.md).\n";
    return out.str();
}

// The error and where the options are, so the error is the line the eye lands on.
int usageError(const std::string& what) {
    std::cerr << "grubbly: " << eng::escapeControls(what) << "\nTry 'grubbly --help' for the options.\n";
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

// --autoplay: the built-in player plays the days asked for, headless as fast as frames go, in a
// window at the speed of the clock. Each day's record is written as soon as it is done, so a run
// that is stopped keeps what it played. Returns the exit code.
int autoplay(eng::Engine& engine, grubbly::SessionState& game, eng::Backend& backend,
             const eng::LaunchOptions& opts, std::ofstream& report) {
    bool reportFailed = false;
    grubbly::autoplay::Autoplayer player(game, *opts.autoplayDays);
    player.onDay = [&](const grubbly::autoplay::DayRecord& r) {
        if (!report.is_open()) return;
        report << r.json() << "\n" << std::flush;
        reportFailed = reportFailed || !report;
    };
    player.onFinished = [&engine] { engine.requestQuit(); };
    player.start();
    if (backend.isHeadless()) {
        while (!engine.quitRequested())
            backend.advance(1000); // steps of a frame, nothing drawn
    } else {
        backend.run(); // until the last day is played or the window is closed
    }
    int code = 0;
    if (!opts.autoplayChart.empty()) {
        auto chart = grubbly::autoplay::drawChart(engine, player.records());
        engine.alertLayer().insert(chart);
        if (!backend.screenshot(opts.autoplayChart)) {
            std::cerr << "grubbly: could not write " << eng::escapeControls(opts.autoplayChart) << "\n";
            code = 1;
        }
        chart->removeSelf();
    }
    // The save closes (a stop signal's exit comes later, from main).
    if (backend.isHeadless() && !stopSignal) engine.injectSystem(eng::SystemEventType::Exit);
    if (reportFailed) {
        std::cerr << "grubbly: could not write all of " << eng::escapeControls(opts.autoplayReport) << "\n";
        code = 1;
    }
    const auto& days = player.records();
    std::cout << "autoplay: " << days.size() << " of " << *opts.autoplayDays << " days played";
    if (!days.empty()) std::cout << ", cash G$" << days.back().cash << " after day " << days.back().day;
    std::cout << "\n";
    if (!player.problem().empty()) {
        std::cerr << "grubbly: the player stopped: " << player.problem() << "\n";
        code = 1;
    }
    return code;
}

// The autoplay's files are checked before the game starts, so a typo costs no daily reward: the
// report is opened (emptied) at once, the chart's folder must take a new file.
std::string openAutoplayFiles(const eng::LaunchOptions& opts, std::ofstream& report) {
    if (!opts.autoplayReport.empty()) {
        report.open(opts.autoplayReport, std::ios::trunc);
        if (!report) return "cannot write the report " + opts.autoplayReport;
    }
    if (!opts.autoplayChart.empty()) {
        std::string folder = opts.autoplayChart.substr(0, opts.autoplayChart.find_last_of('/') + 1);
        if (folder.empty()) folder = ".";
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK) != 0)
            return "cannot write the chart " + opts.autoplayChart + " (no folder to write it in)";
    }
    return {};
}

// Said where the player looks: a message box in a window (the short form), stderr always (with
// the details).
void tellPlayer(const std::string& message, const std::string& details, bool headless) {
    std::cerr << "grubbly: " << message << (details.empty() ? "" : " " + details) << "\n";
    if (!headless) eng::showSystemAlert("Grubbly", message);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const AppFlags app = takeAppFlags(args);
    if (!app.error.empty()) return usageError(app.error);
    if (app.verbose && app.quiet) return usageError("--verbose and --quiet cannot go together");
    eng::setLogThreshold(app.verbose ? eng::LogLevel::Debug
                         : app.quiet ? eng::LogLevel::Error
                                     : eng::LogLevel::Warn);
    eng::CommandLineResult cl = eng::parseCommandLine(args);
    if (!cl.error.empty()) return usageError(cl.error);
    if (app.version) {
        std::cout << "grubbly " << GRUBBLY_VERSION << "\n";
        return 0;
    }
    if (cl.help) {
        std::cout << usage();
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

    // Without its pictures the game is a screen of placeholders: say where it looked and stop.
    if (!eng::AssetResolver::shared().resolveImage("media/main_menu/bg.png")) {
        const std::string here = eng::programFolder();
        tellPlayer("Grubbly cannot find its data. Reinstall the game or rebuild it.",
                   "(cannot find the game's data: no media folder with its pictures in " + here +
                       "/media or " + here + "/../share/grubbly/media)",
                   opts.headless);
        return 1;
    }

    // One copy per data folder, decided before anything in it is opened.
    const std::string dataDir = opts.dataDir.empty() ? eng::DesktopPlatform::defaultDataDir() : opts.dataDir;
    eng::InstanceLock lock(dataDir);
    if (lock.state() == eng::InstanceLock::State::Busy) {
        tellPlayer("Grubbly is already running. Close the other window first.",
                   "(its data folder " + dataDir + " is in use; another --data-dir starts a separate game)",
                   opts.headless);
        return 1;
    }
    if (lock.state() == eng::InstanceLock::State::Failed)
        eng::logWarn("cannot lock " + lock.path() + " (" + lock.error() +
                     "); a second copy would not be stopped");

    std::ofstream autoplayReport;
    if (opts.autoplayDays)
        if (const std::string error = openAutoplayFiles(opts, autoplayReport); !error.empty()) {
            std::cerr << "grubbly: " << eng::escapeControls(error) << "\n";
            return 2;
        }

    if (!opts.seed) opts.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (!opts.nowEpochSeconds) opts.nowEpochSeconds = static_cast<std::int64_t>(std::time(nullptr));

    const int w = opts.screenWidth.value_or(kDefaultWidth), h = opts.screenHeight.value_or(kDefaultHeight);
    std::unique_ptr<grubbly::SessionState> game; // goes after the engine: its scenes use it to the end
    eng::Engine engine(opts);
    if (opts.headless) catchStopSignals(); // before SDL starts, so it leaves them to us
    std::string windowProblem;
    std::unique_ptr<eng::Backend> backend =
        opts.headless ? eng::makeHeadlessBackend(engine, w, h)
                      : eng::makeWindowBackend(engine, w, h, opts.screenWidth.has_value(), &windowProblem);
    if (!backend && opts.headless) {
        std::cerr << "grubbly: cannot start headless rendering\n";
        return 1;
    }
    if (!backend) {
        std::cerr << "grubbly: cannot open a window: " << windowProblem
                  << ".\nStart it from a desktop session, or run it without a window with --headless "
                     "(with --script or --autoplay to play; see --help).\n";
        return 1;
    }
    // Headless runs stay silent and record links; a window gets the mixer, the system locale,
    // a real browser and full screen.
    if (opts.headless) {
        engine.setPlatform(eng::makeDesktopPlatform(opts, w, h));
        engine.setAudio(eng::makeNullAudio());
    } else {
        engine.setPlatform(eng::makeSdlPlatform(opts, w, h, backend.get()));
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
    if (opts.autoplayDays) {
        code = autoplay(engine, *game, *backend, opts, autoplayReport);
    } else if (!script.commands.empty() || !opts.scriptPath.empty()) {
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
