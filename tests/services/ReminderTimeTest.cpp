// The daily reminder's time rule and the local-time helpers, in real time zones (tzdata).
#include <gtest/gtest.h>

#include <ctime>

#include "LoopbackRecorder.hpp"
#include "services/LocalTime.hpp"

using testsupport::localEpoch;
using testsupport::ScopedTimeZone;

namespace {

// Checks that a reminder falls on the next 12:30 local time strictly after the given moment, and
// that offsets and time texts follow the zone's rules for their moment. Tests turn a local date
// into seconds since 1970, ask the service, and turn the result back with localOf() to compare it
// as a wall clock shows it. These conversions use the time zone of the process, so a
// ScopedTimeZone has to be alive around them.
struct Local {
    int year, month, day, hour, minute;
};

// The C library counts years from 1900 and months from 0: January 2024 comes as 124 and 0 and
// leaves as 2024 and 1. Seconds are dropped.
Local localOf(long long at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

} // namespace

TEST(ReminderTime, NextTwelveThirtyAcrossZonesAndDaylightSavingNights) {
    struct Case {
        const char* zone;
        Local start;
        Local fires;
        const char* why;
    } cases[] = {
        {"Europe/Berlin", {2024, 1, 15, 12, 29}, {2024, 1, 15, 12, 30}, "a minute before: today"},
        {"Europe/Berlin", {2024, 1, 15, 12, 30}, {2024, 1, 16, 12, 30}, "at 12:30: tomorrow"},
        {"Europe/Berlin", {2024, 1, 15, 13, 10}, {2024, 1, 16, 12, 30}, "after: tomorrow"},
        {"Europe/Berlin", {2024, 1, 15, 0, 5}, {2024, 1, 15, 12, 30}, "just after midnight: today"},
        {"Europe/Berlin", {2024, 1, 31, 23, 59}, {2024, 2, 1, 12, 30}, "month end"},
        {"Europe/Berlin", {2024, 12, 31, 13, 0}, {2025, 1, 1, 12, 30}, "year end"},
        {"Europe/Berlin", {2024, 3, 30, 12, 29}, {2024, 3, 30, 12, 30}, "before the spring night"},
        {"Europe/Berlin", {2024, 3, 30, 13, 10}, {2024, 3, 31, 12, 30}, "over the spring night"},
        {"Europe/Berlin", {2024, 3, 31, 1, 30}, {2024, 3, 31, 12, 30}, "inside the spring night"},
        {"Europe/Berlin", {2024, 10, 26, 12, 30}, {2024, 10, 27, 12, 30}, "over the autumn night"},
        {"America/New_York", {2024, 3, 9, 12, 30}, {2024, 3, 10, 12, 30}, "over the spring night"},
        {"America/New_York", {2024, 11, 2, 23, 59}, {2024, 11, 3, 12, 30}, "over the autumn night"},
        // The clock goes back from midnight to 23:00 there: twelve hours after 12:45 is still the
        // same day, which would arm a reminder in the past.
        {"America/Santiago", {2024, 4, 6, 12, 45}, {2024, 4, 7, 12, 30}, "clock back at midnight"},
        {"Asia/Beirut", {2024, 10, 26, 12, 30}, {2024, 10, 27, 12, 30}, "clock back at midnight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.why);
        // Set before localEpoch() runs, so the start and the result are both read in the zone of
        // the case.
        ScopedTimeZone tz(c.zone);
        const long long now =
            localEpoch(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute);
        const long long at = svc::nextReminderTime(now);
        const Local got = localOf(at);
        EXPECT_EQ(got.year, c.fires.year);
        EXPECT_EQ(got.month, c.fires.month);
        EXPECT_EQ(got.day, c.fires.day);
        EXPECT_EQ(got.hour, 12);
        EXPECT_EQ(got.minute, 30);
        EXPECT_GT(at, now);
        // The longest wait starts at 12:30 sharp before an autumn night: Berlin, 26 October 12:30
        // to 27 October 12:30, is 25 hours, so the limit itself is allowed.
        EXPECT_LE(at - now, 25 * 3600);
    }
}

TEST(ReminderTime, ExactMomentsOverTheSpringNight) {
    ScopedTimeZone tz("Europe/Berlin");
    // 12:29:59 is still before: one second to go. From 12:30 on the night is one hour short.
    EXPECT_EQ(
        svc::nextReminderTime(localEpoch(2024, 3, 30, 12, 29, 59)) - localEpoch(2024, 3, 30, 12, 29, 59), 1);
    EXPECT_EQ(svc::nextReminderTime(localEpoch(2024, 3, 30, 12, 30)), 1711881000); // 10:30 UTC, CEST
    // From 11:30 UTC on the 30th to 10:30 UTC on the 31st is 23 hours; adding a fixed 24 would
    // give 13:30 local time.
    EXPECT_EQ(svc::nextReminderTime(localEpoch(2024, 3, 30, 12, 30)) - localEpoch(2024, 3, 30, 12, 30),
              23 * 3600);
    // The hour New York lives twice: either 01:30 leads to the same 12:30 EST.
    ScopedTimeZone ny("America/New_York");
    // The two starts are 3600 seconds apart and share one result, so the waits are 12 hours here
    // and 11 hours below.
    EXPECT_EQ(svc::nextReminderTime(1730611800), 1730655000); // 01:30 EDT -> 12:30 EST (17:30 UTC)
    EXPECT_EQ(svc::nextReminderTime(1730615400), 1730655000); // 01:30 EST
}

// Offsets are seconds east of UTC, negative to the west: -18000 is written -05:00, and 19800, five
// and a half hours, +05:30. The Berlin pair one second apart moves from 01:59:59 to 03:00:00, so
// the offset has to come from the moment asked about and not from the current one.
TEST(ReminderTime, UtcOffsetAndLocalTimeTextFollowTheMoment) {
    struct Case {
        const char* zone;
        long long at;
        int offset;
        const char* text;
    } cases[] = {
        {"Europe/Berlin", 1706000000, 3600, "2024-01-23T09:53:20+01:00"},
        {"Europe/Berlin", 1711846799, 3600, "2024-03-31T01:59:59+01:00"}, // last second of winter time
        {"Europe/Berlin", 1711846800, 7200, "2024-03-31T03:00:00+02:00"},
        {"America/New_York", 1706000000, -18000, "2024-01-23T03:53:20-05:00"},
        {"America/New_York", 1720000000, -14400, "2024-07-03T05:46:40-04:00"},
        {"Asia/Kolkata", 1706000000, 19800, "2024-01-23T14:23:20+05:30"},
        {"UTC", 1706000000, 0, "2024-01-23T08:53:20+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.at));
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(svc::localUtcOffset(c.at), c.offset);
        EXPECT_EQ(svc::localTimeText(c.at), c.text);
    }
}
