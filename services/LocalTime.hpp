#pragma once
// Local calendar rules shared by the reminder, the push registration and analytics. "Local" is
// the process's time zone (TZ, else the system's); moments are seconds since the Unix epoch, as
// the engine's clock gives them.
#include <cstdint>
#include <string>

namespace svc {

// Local minus UTC at the moment `at`, in seconds: 3600 in a Berlin winter, 7200 in its summer,
// -18000 in a New York winter. Asked for the moment itself, so it is right across a change.
int localUtcOffset(std::int64_t at);

// The moment as local time with its offset, "2024-03-30T12:29:05+01:00".
std::string localTimeText(std::int64_t at);

// When the daily reminder fires for a start at `now`: hour:minute today while that is still
// ahead (12:29 -> 12:30 today); from hour:minute on (12:30, 13:10) hour:minute on the date of the
// moment twelve hours later. Where a clock goes back at midnight twelve hours on can still be
// today, which would arm a reminder in the past; then it is the next calendar day.
std::int64_t nextReminderTime(std::int64_t now, int hour = 12, int minute = 30);

} // namespace svc
