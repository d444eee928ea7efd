// The game in a browser page: the page's loop drives the same engine, window backend and game as
// the desktop. Before the first scene the save is claimed for this tab and read in from the
// browser's storage; a second tab on the same save says so and touches nothing.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/backends/sdl/SdlAudio.hpp"
#include "engine/backends/sdl/SdlWindowBackend.hpp"
#include "engine/backends/web/WebPage.hpp"
#include "engine/backends/web/WebPlatform.hpp"
#include "engine/backends/web/WebStorage.hpp"
#include "engine/cli/CommandLine.hpp"
#include "engine/cli/Script.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "game/SessionState.hpp"
#include "game/boot.hpp"

namespace {

enum class Phase { Claiming, Loading, Running, Stopped };
constexpr std::size_t kKeptFrames = 20000;

struct WebApp {
    eng::LaunchOptions options;
    // What each frame of the game took (its step and draw) and the time between frames, in ms,
    // for tests to read (grubbly_frame_times); the oldest go past a few minutes' worth.
    std::vector<double> frameMs, frameGaps;
    double lastFrameAt = 0;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::SdlWindowBackend> backend;
    std::unique_ptr<grubbly::SessionState> state;
    Phase phase = Phase::Claiming;
    bool drawn = false;
    int suspends = 0, resumes = 0; // what the game heard of the page's visibility
};

WebApp* app = nullptr;

void stop() {
    app->phase = Phase::Stopped;
    emscripten_cancel_main_loop();
}

void startGame() {
    eng::Engine& engine = *app->engine;
    engine.setPlatform(eng::web::makeWebPlatform(app->options, engine.pixelWidth(), engine.pixelHeight()));
    engine.setAudio(eng::makeSdlAudio());
    engine.addSystemListener([](const eng::SystemEvent& e) {
        if (e.type == eng::SystemEventType::Suspend) ++app->suspends;
        if (e.type == eng::SystemEventType::Resume) ++app->resumes;
    });
    app->state = grubbly::boot(engine);
    engine.injectSystem(eng::SystemEventType::Start);
    engine.step(0);
    // What the start wrote (a fresh save, a damaged one moved aside) is kept even if no change follows.
    engine.platform().documentsChanged();
    app->phase = Phase::Running;
}

void quit() {
    app->backend->finish(); // the exit event closes the save
    eng::web::releaseSave();
    app->engine->setAudio(eng::makeNullAudio());
    stop();
    const bool ja = eng::web::prefersJapanese();
    eng::web::showNotice("Grubbly",
                         ja ? "遊んでくれてありがとう。タップするともう一度遊べます。"
                            : "Thanks for playing. Tap to play again.",
                         true);
    eng::web::mark("closed");
}

void timedFrame() {
    const double start = emscripten_get_now();
    app->backend->frame();
    const double end = emscripten_get_now();
    if (app->frameMs.size() >= kKeptFrames) {
        app->frameMs.clear();
        app->frameGaps.clear();
    }
    app->frameMs.push_back(end - start);
    if (app->lastFrameAt > 0) app->frameGaps.push_back(start - app->lastFrameAt);
    app->lastFrameAt = start;
}

void tick() {
    switch (app->phase) {
    case Phase::Claiming:
        switch (eng::web::claim()) {
        case eng::web::Claim::Pending:
            return;
        case eng::web::Claim::Elsewhere: {
            stop();
            const bool ja = eng::web::prefersJapanese();
            eng::web::showNotice(ja ? "Grubbly は別の場所で開いています" : "Grubbly is open elsewhere",
                                 ja ? "別のタブかウィンドウで遊んでいます。そちらを閉じてから、このページを"
                                      "再読み込みしてください。"
                                    : "It is already running in another tab or window. Close that one, "
                                      "then reload this page to play here.",
                                 false);
            eng::web::mark("open elsewhere");
            return;
        }
        case eng::web::Claim::Held:
            eng::web::loadSave();
            app->phase = Phase::Loading;
            return;
        }
        return;
    case Phase::Loading:
        if (eng::web::load() == eng::web::Load::Pending) return;
        startGame();
        [[fallthrough]];
    case Phase::Running:
        timedFrame();
        if (!app->drawn) {
            app->drawn = true;
            eng::web::markFirstFrame();
        }
        if (app->engine->quitRequested()) quit();
        return;
    case Phase::Stopped:
        return;
    }
}

std::string toJson(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

char* newText(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

} // namespace

// What a test page reaches through Module.grubbly (see shell.html). Each returns JSON text the
// caller frees.
extern "C" {

// A content point -> the canvas pixel it is drawn at.
EMSCRIPTEN_KEEPALIVE char* grubbly_content_to_pixel(float x, float y) {
    if (!app || !app->engine) return newText("null");
    const auto m = eng::ScreenMapping::of(*app->engine);
    return newText(toJson({(x - m.originX) * m.pixelScale, (y - m.originY) * m.pixelScale}));
}

// A script in the --script language -> its commands, or the first error as --script reports it.
EMSCRIPTEN_KEEPALIVE char* grubbly_parse_script(const char* text) {
    const eng::ScriptParse p = eng::parseScript(text ? text : "");
    nlohmann::json out = {{"error", p.error}, {"commands", nlohmann::json::array()}};
    static const char* names[] = {"wait", "tap", "drag", "key", "event", "shot", "quit"};
    for (const auto& c : p.commands)
        out["commands"].push_back({{"op", names[static_cast<int>(c.op)]},
                                   {"line", c.line},
                                   {"ms", c.ms},
                                   {"x1", c.x1},
                                   {"y1", c.y1},
                                   {"x2", c.x2},
                                   {"y2", c.y2},
                                   {"event", c.event == eng::SystemEventType::Suspend ? "suspend" : "resume"},
                                   {"file", c.file}});
    return newText(toJson(out));
}

// The frames since the last call: {"ms": [step and draw of each], "gaps": [time between them]}.
EMSCRIPTEN_KEEPALIVE char* grubbly_frame_times() {
    if (!app) return newText("null");
    const std::string out = toJson({{"ms", app->frameMs}, {"gaps", app->frameGaps}});
    app->frameMs.clear();
    app->frameGaps.clear();
    app->lastFrameAt = 0;
    return newText(out);
}

// "suspend" or "resume", as the system would send them.
EMSCRIPTEN_KEEPALIVE void grubbly_system_event(const char* name) {
    if (!app || app->phase != Phase::Running || !name) return;
    const std::string n = name;
    if (n == "suspend" || n == "resume")
        app->engine->injectSystem(n == "suspend" ? eng::SystemEventType::Suspend
                                                 : eng::SystemEventType::Resume);
}

// Where the game is: its phase, scene, overlay and what the save holds.
EMSCRIPTEN_KEEPALIVE char* grubbly_state() {
    static const char* phases[] = {"claiming", "loading", "running", "stopped"};
    nlohmann::json out = {{"phase", phases[static_cast<int>(app ? app->phase : Phase::Claiming)]}};
    if (app && app->state && app->state->dbManager) {
        auto& scenes = app->engine->scenes();
        auto& db = *app->state->dbManager;
        out["scene"] = scenes.currentName();
        out["overlay"] = scenes.overlayName();
        out["alert"] = app->engine->alertLayer().numChildren() > 0;
        out["touches"] = app->engine->touchesDown();
        out["suspends"] = app->suspends;
        out["resumes"] = app->resumes;
        out["cash"] = db.getTotalCash();
        out["day"] = db.getDay();
        out["save"] = db.path().string();
        if (db.movedAside()) out["movedAside"] = db.movedAside()->string();
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(db.path().parent_path(), ec))
            files.push_back(f.path().filename().string());
        std::sort(files.begin(), files.end());
        out["files"] = files;
    }
    return newText(toJson(out));
}
}

int main() {
    app = new WebApp; // lives as long as the page
    std::vector<std::string> flags = eng::web::addressFlags();
    eng::CommandLineResult cl = eng::parseCommandLine(flags);
    if (!cl.error.empty()) {
        eng::logWarn("ignoring the address's options: " + cl.error);
        cl = eng::parseCommandLine({});
    }
    app->options = cl.options;
    if (!app->options.seed) app->options.seed = static_cast<std::uint64_t>(std::time(nullptr));
    if (!app->options.nowEpochSeconds)
        app->options.nowEpochSeconds = static_cast<std::int64_t>(std::time(nullptr));

    app->engine = std::make_unique<eng::Engine>(app->options);
    // The canvas follows the page's size; the window size is only the start.
    app->backend = std::make_unique<eng::SdlWindowBackend>(*app->engine, 1136, 640);
    if (!app->backend->ok()) {
        eng::web::showNotice("Grubbly", "This browser cannot draw the game (no WebGL or canvas).", false);
        return 1;
    }
    eng::web::filterWindowEvents();
    eng::web::installPageHooks({
        [] {
            if (app->phase != Phase::Running) return;
            app->engine->injectKey("back", eng::KeyPhase::Down);
            app->engine->injectKey("back", eng::KeyPhase::Up);
        },
        [](bool covered, bool hidden) {
            if (app->phase != Phase::Running) return;
            // A hidden page gets no frames: run one now so the game hears of it at once.
            if (hidden) app->backend->frame();
            eng::web::pauseAudio(covered);
        },
    });
    eng::web::claimSave();
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
