// Reminders on the desktop: the child-process runner for real, and the service-manager reminders
// against a stand-in for the user manager that refuses what systemd refuses.
#include <fnmatch.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "FakeUserManager.hpp"
#include "LoopbackRecorder.hpp"
#include "engine/platform/ChildProcess.hpp"
#include "services/LocalTime.hpp"
#include "services/SystemdReminders.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using svc::SystemdReminders;
using testsupport::Desktop;
using testsupport::FakeUserManager;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Turns the callback into a return value by calling update() until the completion has stored a
// result. If none was stored, the caller gets a default-constructed result, so the test fails on
// its expectations instead of reading an empty optional.
eng::ProcessResult runToEnd(eng::ChildProcesses& runner, std::vector<std::string> argv) {
    std::optional<eng::ProcessResult> got;
    runner.run(std::move(argv), [&](const eng::ProcessResult& r) { got = r; });
    testsupport::pumpUntil([&] { runner.update(); }, [&] { return got.has_value(); });
    return got.value_or(eng::ProcessResult{});
}

// The id is fixed so that every start asks for the same unit, grubbly-reminder-daily. The custom
// data has no counterpart in the spawned argument list.
svc::Reminder daily(std::int64_t at, std::string text = "Time to serve burgers!") {
    svc::Reminder r;
    r.id = "daily";
    r.fireAt = at;
    r.text = std::move(text);
    r.custom = {{"foo", "bar"}};
    return r;
}

// What start-up does each time: cancel everything, arm one.
void start(svc::LocalNotifications& n, std::int64_t now) {
    n.cancelAll();
    // The time comes from the given now, so starts at 8:00 and 11:15 on one day both ask for 12:30
    // of that day.
    n.schedule(daily(svc::nextReminderTime(now)));
}

} // namespace

TEST(ChildProcesses, ArgumentsReachTheProgramAsGivenWithoutAShell) {
    eng::ChildProcesses runner;
    // A shell would change nearly all of these: split the two words, expand $HOME and the star,
    // end a command at the semicolon and run id. printf repeats its format until the arguments run
    // out, so the bar after each one shows where it ended.
    auto r = runToEnd(runner, {"printf", "%s|", "two words", "$HOME", "-x", "*", "a;b", "`id`"});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.output, "two words|$HOME|-x|*|a;b|`id`|");

    // A program that ran and failed: started stays true and the exit code tells, so ok() needs
    // more than a successful start.
    r = runToEnd(runner, {"false"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.ok());

    // A name that cannot be found still reaches the completion, with started false.
    r = runToEnd(runner, {"grubbly-no-such-program"});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(runner.running(), 0u);
}

TEST(ChildProcesses, AHangingProgramIsKilledAndUpdateNeverBlocks) {
    // A limit of 200 against a sleep of 30 seconds: only the runner's own kill can produce a
    // result in time.
    eng::ChildProcesses runner(200);
    std::optional<eng::ProcessResult> got;
    runner.run({"sleep", "30"}, [&](const eng::ProcessResult& r) { got = r; });
    double longestMs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    testsupport::pumpUntil(
        [&] {
            const auto u0 = std::chrono::steady_clock::now();
            // Each call is timed by itself and the longest kept, since a single blocking wait for
            // the child could hide in a total.
            runner.update();
            longestMs = std::max(
                longestMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - u0).count());
        },
        [&] { return got.has_value(); });
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->timedOut);
    // Far below the 30 seconds of the sleep, so the result cannot come from the program ending by
    // itself.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    EXPECT_LT(longestMs, 100.0);

    bool called = false;
    {
        // The inner scope destroys the runner before the check, while the flag its callback refers
        // to outlives it.
        eng::ChildProcesses local;
        local.run({"sleep", "30"}, [&](const eng::ProcessResult&) { called = true; });
        local.update();
    } // gone with the child still running: killed, reaped, no completion
    EXPECT_FALSE(called);
}

TEST(SystemdReminders, TwoStartsInAMorningLeaveOneTimerAtTheNextTwelveThirty) {
    // 12:30 is a local time, so the zone is pinned; otherwise the expected epochs would depend on
    // the machine.
    testsupport::ScopedTimeZone tz("Europe/Berlin");
    Desktop desk;
    FakeUserManager manager;
    SystemdReminders reminders(manager, desk.session);
    start(reminders, testsupport::localEpoch(2024, 3, 30, 8, 0));
    // The first timer has to exist before the second start, or that start's cancel would have
    // nothing to remove.
    manager.drain();
    start(reminders, testsupport::localEpoch(2024, 3, 30, 11, 15));
    manager.drain();
    ASSERT_EQ(manager.timers.size(), 1u);
    EXPECT_EQ(manager.timers.begin()->first, "grubbly-reminder-daily.timer");
    EXPECT_EQ(manager.timers.begin()->second, testsupport::localEpoch(2024, 3, 30, 12, 30));
    // Without the cancel the manager refuses the second timer of that name: order matters.
    ASSERT_EQ(manager.commands.size(), 4u);
    EXPECT_EQ(manager.commands[2], SystemdReminders::cancelCommand());
    EXPECT_EQ(manager.commands[3][0], "systemd-run");

    std::vector<svc::ArmedReminder> listed;
    // Tells an answer with an empty list from no answer at all.
    bool answered = false;
    reminders.listScheduled([&](std::vector<svc::ArmedReminder> l) {
        listed = std::move(l);
        answered = true;
    });
    manager.drain();
    ASSERT_TRUE(answered);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "daily");
    EXPECT_EQ(listed[0].fireAt, testsupport::localEpoch(2024, 3, 30, 12, 30));
}

TEST(SystemdReminders, TheExactArgumentListSpawned) {
    testsupport::ScopedTimeZone tz("Europe/Berlin");
    Desktop desk;
    FakeUserManager manager;
    SystemdReminders reminders(manager, desk.session);
    // Summer time: 12:30 CEST is 10:30 UTC. A dollar is doubled (the manager expands $VAR), a
    // leading dash stays text behind the "--".
    reminders.schedule(daily(testsupport::localEpoch(2024, 7, 1, 12, 30), "-Serve $5 burgers"));
    manager.drain();
    ASSERT_EQ(manager.commands.size(), 1u);
    // Order counts. The first "--" ends systemd-run's options and the second those of the sender,
    // so each program takes what follows as plain arguments. One second of accuracy replaces
    // systemd's default of a minute, and RemainAfterElapse=no with --collect lets the units unload
    // afterwards, which frees the name for the next reminder.
    const std::vector<std::string> expected = {"systemd-run",
                                               "--user",
                                               "--quiet",
                                               "--collect",
                                               "--unit=grubbly-reminder-daily",
                                               "--description=Grubbly reminder",
                                               "--on-calendar=2024-07-01 10:30:00 UTC",
                                               "--timer-property=AccuracySec=1s",
                                               "--timer-property=RemainAfterElapse=no",
                                               "--",
                                               desk.sender,
                                               "--app-name=Grubbly",
                                               "--",
                                               "Grubbly",
                                               "-Serve $$5 burgers"};
    EXPECT_EQ(manager.commands[0], expected);
    // The pattern stops reminders of whatever id, also those armed by an earlier run, and the
    // services as well as the timers.
    EXPECT_EQ(SystemdReminders::cancelCommand(),
              (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "grubbly-reminder-*.timer",
                                        "grubbly-reminder-*.service"}));
}

TEST(SystemdReminders, WithoutASessionOneLineIsLoggedAndNothingRuns) {
    struct Case {
        const char* why;
        bool session, sender, reachable;
        // The total over both starts and the listing after them; compared only in cases that have
        // a sender.
        std::size_t commands;
        const char* logged;
    } cases[] = {
        {"container: no runtime dir, no bus", false, true, true, 0, "no user session"},
        {"no notification sender", true, false, true, 1, "no notification sender"},
        {"user manager unreachable", true, true, false, 1, "not reachable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Desktop desk;
        if (!c.session) desk.session.runtimeDir.clear();
        if (!c.sender) desk.session.path = "/nonexistent";
        FakeUserManager manager;
        manager.reachable = c.reachable;
        LogCapture log;
        SystemdReminders reminders(manager, desk.session);
        for (int i = 0; i < 2; ++i) { // two starts' worth
            start(reminders, 1711785600);
            manager.drain();
        }
        bool answered = false;
        // Turns true only if the callback came and its list was empty, so silence fails as well.
        reminders.listScheduled([&](std::vector<svc::ArmedReminder> l) { answered = l.empty(); });
        manager.drain();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(manager.timers.empty());
        // A missing sender is reported by each start, giving 2 lines; a missing session or manager
        // is reported once for both, giving 1.
        EXPECT_EQ(log.lines.size(), c.session && !c.sender ? 2u : 1u); // one per start at most
        EXPECT_TRUE(log.contains(c.logged));
        if (c.sender) {
            EXPECT_EQ(manager.commands.size(), c.commands); // stops asking once it knows
        }
    }
    // A headless run never reaches the desktop at all.
    FakeUserManager manager;
    auto headless = svc::makeDesktopReminders(true, manager);
    start(*headless, 1711785600);
    manager.drain();
    EXPECT_TRUE(manager.commands.empty());
}

TEST(SystemdReminders, ListingReadsWhatTheManagerShows) {
    // Four records for the parser. The first gives its time as an epoch after "@", the second is
    // inactive with no time and is dropped, the third gives a UTC date. No blank line precedes the
    // last, so its Id line alone must end the third record; it lacks the reminder prefix and is
    // dropped, and its time must not replace the third's.
    const std::string out =
        "Id=grubbly-reminder-daily.timer\nActiveState=active\nNextElapseUSecRealtime=@1711881000\n\n"
        "Id=grubbly-reminder-old.timer\nActiveState=inactive\nNextElapseUSecRealtime=\n\n"
        "Id=grubbly-reminder-utc.timer\nActiveState=active\n"
        "NextElapseUSecRealtime=Sun 2024-03-31 10:30:00 UTC\n"
        "Id=other.timer\nActiveState=active\nNextElapseUSecRealtime=@1\n";
    const auto armed = SystemdReminders::parseList(out);
    ASSERT_EQ(armed.size(), 2u);
    EXPECT_EQ(armed[0].id, "daily");
    EXPECT_EQ(armed[0].fireAt, 1711881000);
    EXPECT_EQ(armed[1].id, "utc");
    // 10:30 UTC on 31 March 2024 is 1711881000, so both ways of writing the time give the same
    // number.
    EXPECT_EQ(armed[1].fireAt, 1711881000);
    // The id becomes part of a unit name, so blanks, semicolons, dots and slashes are refused,
    // while letters, digits, underscore and dash pass.
    EXPECT_FALSE(SystemdReminders::validId("daily; rm -rf ~"));
    EXPECT_FALSE(SystemdReminders::validId("../x"));
    EXPECT_TRUE(SystemdReminders::validId("daily_2-b"));
}
