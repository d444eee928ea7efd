/*
 * Stands in for the programs the reminder code starts, keeping timers in a map instead of asking
 * systemd. A command is answered as soon as it is run, but its callback waits for update, so
 * callers see the same delay as with a real child process. Tests set timers or reachable
 * beforehand and read commands and timers afterwards. Desktop supplies the matching session: a bus
 * path and a sender program in a temporary folder.
 */
#pragma once
// The user's service manager and a desktop session for the reminder tests: no real systemd, no
// real notification sender.
#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.hpp"
#include "services/SystemdReminders.hpp"
#include "support/TestSupport.hpp"

namespace testsupport {

// The user's service manager as far as these commands go: transient timers by unit name, a second
// one under a name in use refused, globs matched as systemctl matches them.
class FakeUserManager : public eng::ProcessRunner {
  public:
    void run(std::vector<std::string> argv, eng::ProcessCallback done) override {
        commands.push_back(argv);
        // The timers change here, not when the callback runs, so switching reachable later doesn't
        // alter an answer already waiting.
        pending_.emplace_back(std::move(done), answer(argv));
    }
    void update() override {
        // The list is moved out first because a callback may call run, which appends to pending_.
        // Such new commands wait for the next update.
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& [cb, r] : ready)
            if (cb) cb(r);
    }
    std::size_t running() const override { return pending_.size(); }
    // Goes on while callbacks start further commands, but stops after 20 rounds so that an endless
    // chain can't hang a test.
    void drain() {
        for (int i = 0; i < 20 && !pending_.empty(); ++i)
            update();
    }

    std::vector<std::vector<std::string>> commands;
    std::map<std::string, std::int64_t> timers; // unit name -> when it fires
    bool reachable = true;

  private:
    static eng::ProcessResult result(int code, std::string out = {}) {
        eng::ProcessResult r;
        // Failures too are programs that started and then exited with a non-zero code.
        r.started = true;
        r.exitCode = code;
        r.output = std::move(out);
        return r;
    }
    // Understands only the form name=value, so "--unit=a" gives "a"; an option whose value is a
    // separate word gives an empty string.
    static std::string option(const std::vector<std::string>& argv, const std::string& name) {
        for (const auto& a : argv)
            if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
        return {};
    }
    eng::ProcessResult answer(const std::vector<std::string>& argv) {
        if (!reachable) return result(1, "Failed to connect to bus: No medium found\n");
        if (argv[0] == "systemd-run") {
            const std::string unit = option(argv, "--unit") + ".timer";
            if (timers.count(unit))
                return result(1, "Failed to start transient timer unit: Unit " + unit + " already exists.\n");
            std::tm tm{};
            strptime(option(argv, "--on-calendar").c_str(), "%Y-%m-%d %H:%M:%S UTC", &tm);
            // timegm reads the fields as UTC whatever the local zone is: 1970-01-02 00:00:00 gives
            // 86400.
            timers[unit] = timegm(&tm);
            return result(0);
        }
        const bool stop = std::find(argv.begin(), argv.end(), "stop") != argv.end();
        const bool show = std::find(argv.begin(), argv.end(), "show") != argv.end();
        if (argv[0] == "systemctl" && stop) {
            for (auto it = timers.begin(); it != timers.end();) {
                bool match = false;
                // Every word is tried as a pattern, so several units can be stopped at once.
                // Matching none still succeeds.
                for (const auto& a : argv)
                    match = match || fnmatch(a.c_str(), it->first.c_str(), 0) == 0;
                it = match ? timers.erase(it) : std::next(it);
            }
            return result(0);
        }
        if (argv[0] == "systemctl" && show) {
            std::string out;
            // Only the last word is the pattern here. Each timer gives a block ended by a blank
            // line, its time as @ and the epoch seconds, such as @86400.
            for (const auto& [unit, at] : timers)
                if (fnmatch(argv.back().c_str(), unit.c_str(), 0) == 0)
                    out += "Id=" + unit + "\nActiveState=active\nNextElapseUSecRealtime=@" +
                           std::to_string(at) + "\n\n";
            return result(0, out);
        }
        return result(1, "unknown command\n");
    }
    std::vector<std::pair<eng::ProcessCallback, eng::ProcessResult>> pending_;
};

// A desktop with a session bus and a notification sender on PATH.
struct Desktop {
    TempDir dir;
    svc::DesktopSession session;
    std::string sender;
    Desktop() {
        std::filesystem::create_directories(dir.path / "run");
        std::ofstream(dir.path / "run" / "bus") << "";
        std::filesystem::create_directories(dir.path / "bin");
        sender = (dir.path / "bin" / "notify-send").string();
        std::ofstream(sender) << "#!/bin/sh\n";
        // Made executable, as a search of PATH for a program expects.
        std::filesystem::permissions(sender, std::filesystem::perms::owner_all);
        // PATH starts with a folder that doesn't exist, so the sender is found only if the search
        // goes on to the second entry.
        session = {(dir.path / "run").string(), "", "/nonexistent:" + (dir.path / "bin").string()};
    }
};

} // namespace testsupport
