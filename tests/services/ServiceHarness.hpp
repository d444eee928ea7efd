#pragma once
// What the outside-service tests share: a private data folder, an engine on it, frames stepped
// the way the headless backend steps them (waiting for the network), and taps on named objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"

namespace servicetest {

namespace fs = std::filesystem;

class ServiceHarness : public ::testing::Test {
  protected:
    ServiceHarness() {
        std::string tmpl = (fs::temp_directory_path() / "grubbly-svc-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        eng::LaunchOptions o;
        o.dataDir = dir.string();
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        engine->configureScreen(480, 320, 960, 640);
        previousSink =
            eng::setLogSink([this](eng::LogLevel, std::string_view m) { logLines.emplace_back(m); });
    }
    ~ServiceHarness() override {
        eng::setLogSink(previousSink);
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Frames of 1/60 s until pred holds or maxMs of game time passed; true when it held.
    bool runUntil(const std::function<bool()>& pred, double maxMs = 30000) {
        for (double t = 0; t <= maxMs; t += 1000.0 / 60) {
            if (pred()) return true;
            engine->step(1000.0 / 60);
        }
        return pred();
    }
    void run(double ms) {
        runUntil([] { return false; }, ms);
    }

    // The first object named `name` under root, depth first.
    static eng::DisplayObject* find(eng::DisplayObject& root, const std::string& name) {
        if (root.name == name) return &root;
        if (auto* g = dynamic_cast<eng::Group*>(&root))
            for (const auto& c : g->children())
                if (auto* hit = find(*c, name)) return hit;
        return nullptr;
    }
    // A finger down and up on the middle of the object, as a player taps it.
    void tap(eng::DisplayObject& o) {
        const eng::Rect2 b = o.contentBounds();
        engine->injectTouch(eng::TouchPhase::Began, b.x + b.w / 2, b.y + b.h / 2);
        engine->injectTouch(eng::TouchPhase::Ended, b.x + b.w / 2, b.y + b.h / 2);
    }
    bool logged(const std::string& needle) const {
        for (const auto& l : logLines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::vector<std::string> logLines;
    eng::LogSink previousSink;
};

} // namespace servicetest
