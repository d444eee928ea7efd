/*
 * Converts between epoch seconds and the process's local calendar. localTm splits a moment into
 * local date and time fields, onDate turns a date and an hour:minute back into a moment, and
 * nextReminderTime chains the two to choose a day. Nothing is kept between calls.
 */
#include "services/LocalTime.hpp"

#include <cstdio>
#include <ctime>

namespace svc {

namespace {

std::tm localTm(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// hour:minute local on the calendar date of `day` (an overflowing day of month rolls on).
std::int64_t onDate(const std::tm& day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = day.tm_year;
    tm.tm_mon = day.tm_mon;
    tm.tm_mday = day.tm_mday;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1; // whatever the zone says on that date
    return static_cast<std::int64_t>(std::mktime(&tm));
}

} // namespace

int localUtcOffset(std::int64_t at) {
    return static_cast<int>(localTm(at).tm_gmtoff);
}

std::string localTimeText(std::int64_t at) {
    const std::tm tm = localTm(at);
    const long off = tm.tm_gmtoff;
    // The sign is printed apart from the digits: -18000 gives 18000 here and "-05:00" in the text.
    const int mag = static_cast<int>((off < 0 ? -off : off) % 86400);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, off < 0 ? '-' : '+',
                  mag / 3600, (mag % 3600) / 60);
    return buf;
}

std::int64_t nextReminderTime(std::int64_t now, int hour, int minute) {
    const std::tm today = localTm(now);
    if (today.tm_hour * 60 + today.tm_min < hour * 60 + minute) return onDate(today, hour, minute);
    std::int64_t target = onDate(localTm(now + 12 * 3600), hour, minute);
    // A morning hour gets here too: 09:00 asked for at 10:00 looks at 22:00 the same day, so the
    // target is already past.
    if (target <= now) {
        std::tm tomorrow = today;
        tomorrow.tm_mday += 1;
        target = onDate(tomorrow, hour, minute);
    }
    return target;
}

} // namespace svc
