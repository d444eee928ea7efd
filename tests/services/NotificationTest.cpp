// The game's daily reminder and push registration, through the game's own start-up: what each
// start arms, on a recording list and on a stand-in for the user's service manager, and the
// registration a push token sends.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "FakeUserManager.hpp"
#include "LoopbackRecorder.hpp"
#include "game/core/notification.hpp"
#include "services/LocalTime.hpp"
#include "support/GameHarness.hpp"

using nlohmann::json;
using testsupport::Game;
using testsupport::localEpoch;
using testsupport::ScopedTimeZone;

namespace {

// One start of the game on `dir` at a local time, with the reminders it is to arm on.
testsupport::GameOptions startAt(const std::filesystem::path& dir, std::int64_t now,
                                 std::shared_ptr<svc::LocalNotifications> reminders) {
    testsupport::GameOptions o;
    o.dataDir = dir;
    o.now = now;
    o.boot.reminders = std::move(reminders);
    o.boot.ratingDialog = std::make_shared<svc::ScriptedRatingDialog>();
    return o;
}

// Remembers the order of the calls, to see the cancel come before the new reminder.
class OrderedNotifications : public svc::RecordingNotifications {
  public:
    void cancelAll() override {
        calls.push_back("cancel");
        RecordingNotifications::cancelAll();
    }
    void schedule(const svc::Reminder& r) override {
        calls.push_back("schedule");
        RecordingNotifications::schedule(r);
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(DailyReminder, EachStartArmsTheNextTwelveThirtyAndOnlyThat) {
    struct Case {
        const char* why;
        int startDay, startHour, startMinute;
        int firesDay;
    } cases[] = {
        {"a minute before: today", 29, 12, 29, 29},
        {"at 12:30: tomorrow", 29, 12, 30, 30},
        {"after: tomorrow", 29, 13, 10, 30},
        {"over the spring night (23 hours on)", 30, 13, 10, 31},
    };
    ScopedTimeZone tz("Europe/Berlin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        testsupport::TempDir dir;
        auto reminders = std::make_shared<OrderedNotifications>();
        Game g(startAt(dir.path, localEpoch(2024, 3, c.startDay, c.startHour, c.startMinute), reminders));
        EXPECT_EQ(reminders->calls, (std::vector<std::string>{"cancel", "schedule"}));
        ASSERT_EQ(reminders->armed.size(), 1u);
        const svc::Reminder& r = reminders->armed[0];
        EXPECT_EQ(r.fireAt, localEpoch(2024, 3, c.firesDay, 12, 30));
        EXPECT_EQ(r.id, "daily");
        EXPECT_EQ(r.text, "Your customers are hungry! Come and serve some burgers.");
        EXPECT_EQ(r.badge, 0);
        EXPECT_FALSE(r.sound);
        EXPECT_EQ(r.custom, (std::map<std::string, std::string>{{"foo", "bar"}}));
    }
}

// On a desktop with a user session: two starts in a morning leave one timer, at 12:30 local,
// with the player's language in the notification; the manager refuses a second timer of the same
// name, so this holds only because each start cancels first.
TEST(DailyReminder, TwoStartsInAMorningLeaveOneTimerOnTheServiceManager) {
    ScopedTimeZone tz("Europe/Berlin");
    testsupport::TempDir dir;
    testsupport::Desktop desk;
    testsupport::FakeUserManager manager;
    for (const int hour : {8, 11}) {
        auto o = startAt(dir.path, localEpoch(2024, 7, 1, hour, 15),
                         std::make_shared<svc::SystemdReminders>(manager, desk.session));
        o.platform = "Android";
        o.locale = "ja_JP";
        Game g(o);
        manager.drain();
    }
    ASSERT_EQ(manager.timers.size(), 1u);
    EXPECT_EQ(manager.timers.begin()->first, "grubbly-reminder-daily.timer");
    EXPECT_EQ(manager.timers.begin()->second, localEpoch(2024, 7, 1, 12, 30));
    // cancel, arm; cancel, arm: started directly, each word its own argument (the whole list is
    // RemindersTest's), the moment in UTC and the text in the player's language.
    ASSERT_EQ(manager.commands.size(), 4u);
    EXPECT_EQ(manager.commands[2], svc::SystemdReminders::cancelCommand());
    const auto& armed = manager.commands[3];
    ASSERT_GE(armed.size(), 2u);
    EXPECT_EQ(armed.front(), "systemd-run");
    EXPECT_NE(std::find(armed.begin(), armed.end(), "--on-calendar=2024-07-01 10:30:00 UTC"), armed.end());
    EXPECT_NE(std::find(armed.begin(), armed.end(), desk.sender), armed.end());
    EXPECT_EQ(armed.back(), "お客さんがお腹をすかせて待っているよ！バーガーを作りに来てね。");
}

TEST(PushRegistration, ATokenFromThePlatformRegistersTheDeviceOnce) {
    ScopedTimeZone tz("Europe/Berlin");
    testsupport::LoopbackRecorder push;
    testsupport::TempDir dir;
    std::ofstream(dir.path / "keys.json")
        << json{{"PUSH_URL", push.url("/pw")}, {"PUSHWOOSH", {{"iPhone OS", "ABCDE-12345"}}}}.dump();
    const std::int64_t now = localEpoch(2024, 7, 1, 9, 0);
    Game g(startAt(dir.path, now, nullptr));
    EXPECT_TRUE(push.requests().empty()); // a desktop has no token of its own

    const std::string token = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    g.state->services.pushEvents->deliver({"remote", {}, R"({"foo":"bar"})"}); // a push: nothing
    g.state->services.pushEvents->deliver({"remoteRegistration", token, {}});
    ASSERT_TRUE(g.runUntil([&] { return !push.requests().empty(); }, 5000));
    g.run(2000);
    const auto got = push.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/pw/json/1.1/registerDevice");
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    EXPECT_EQ(got[0].header("Accept-Language"), "en-US");
    const json expected = {{"request",
                            {{"application", "ABCDE-12345"},
                             {"device_id", token},
                             {"language", "en"},
                             {"hw_id", g.engine->platform().device().deviceId},
                             {"timezone", 7200}, // summer time in Berlin
                             {"device_type", 1}}}};
    EXPECT_EQ(json::parse(got[0].body, nullptr, false), expected);
}
