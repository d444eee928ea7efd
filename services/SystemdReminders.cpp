/*
 * Arms desktop reminders by running systemctl and systemd-run against the user's service manager.
 * cancelAll, schedule and listScheduled each pass ready(), build an argument list and queue it as
 * a step; next() runs one step at a time, so they take effect in call order. off_ is the switch
 * they share: once turnOff sets it, waiting steps are answered without being run and later calls
 * queue nothing.
 */
#include "services/SystemdReminders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/core/Log.hpp"
#include "services/LocalTime.hpp"

namespace svc {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// NextElapseUSecRealtime as systemctl prints it: "@1711798200" (--timestamp=unix), a bare count
// of microseconds, or "Sat 2024-03-30 12:30:00 CET" / "... UTC" where the option is not honoured.
std::int64_t parseElapse(const std::string& v) {
    if (v.size() > 1 && v[0] == '@' && allDigits(v.substr(1))) return std::stoll(v.substr(1));
    // Microseconds to seconds: "1711798200000000" gives 1711798200.
    if (allDigits(v)) return std::stoll(v) / 1000000;
    std::tm tm{};
    const char* rest = ::strptime(v.c_str(), "%a %Y-%m-%d %H:%M:%S", &tm);
    // An empty value or other text gives 0; parseList still lists an active unit like that, with 0
    // as its time.
    if (!rest) return 0;
    // rest starts after the seconds. Without "UTC" there, the time is read in this machine's own
    // zone, and the -1 lets mktime work out summer time.
    const bool utc = std::string(rest).find("UTC") != std::string::npos;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(utc ? ::timegm(&tm) : std::mktime(&tm));
}

} // namespace

DesktopSession DesktopSession::fromEnvironment() {
    return {env("XDG_RUNTIME_DIR"), env("DBUS_SESSION_BUS_ADDRESS"), env("PATH")};
}

// A bus address is enough by itself; without one, either of two paths must exist in the runtime
// folder.
bool DesktopSession::hasUserSession() const {
    if (!busAddress.empty()) return true;
    return !runtimeDir.empty() && (exists(runtimeDir + "/systemd/private") || exists(runtimeDir + "/bus"));
}

std::string DesktopSession::findProgram(const std::string& name) const {
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty() || dir[0] != '/') continue; // never the working folder
        const std::string p = dir + "/" + name;
        struct stat st {};
        // Directories usually carry the execute bit too, so access() alone would accept one.
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

SystemdReminders::SystemdReminders(eng::ProcessRunner& runner, DesktopSession session, std::string appName)
    : runner_(runner), session_(std::move(session)), appName_(std::move(appName)) {}

SystemdReminders::~SystemdReminders() {
    *alive_ = false;
}

// The id becomes part of a unit name, so '*' and '.', which systemctl reads as a pattern and a
// suffix, must not pass. 64 characters are accepted, 65 are not.
bool SystemdReminders::validId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // unsigned char, because isalnum is undefined for the negative values a plain char can hold.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

// systemd expands $NAME in a service's command line and reads $$ as one dollar, so "costs $5" is
// passed as "costs $$5".
std::string SystemdReminders::escapeDollars(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '$') out += '$';
    }
    return out;
}

// Written in UTC so the moment does not depend on the machine's zone: 1711798200 gives "2024-03-30
// 11:30:00 UTC".
std::string SystemdReminders::calendarTime(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

// Stops both kinds of unit that armCommand leads to: the waiting timer and the service it starts.
std::vector<std::string> SystemdReminders::cancelCommand() {
    const std::string p = kUnitPrefix;
    return {"systemctl", "--user", "--quiet", "stop", p + "*.timer", p + "*.service"};
}

// The first "--" ends the options of systemd-run, the second those of the sender. Only texts that
// end up in the service's command line have their dollars doubled; the description is not part of
// it.
std::vector<std::string> SystemdReminders::armCommand(const Reminder& r, const std::string& senderPath,
                                                      const std::string& appName) {
    const std::string title = r.title.empty() ? appName : r.title;
    return {"systemd-run",
            "--user",
            "--quiet",
            "--collect", // the service unit goes away after it ran, even when the sender failed
            "--unit=" + std::string(kUnitPrefix) + r.id,
            "--description=" + appName + " reminder",
            "--on-calendar=" + calendarTime(r.fireAt),
            "--timer-property=AccuracySec=1s",       // on the minute, not up to a minute late
            "--timer-property=RemainAfterElapse=no", // the timer goes away once it has fired
            "--",
            senderPath,
            "--app-name=" + escapeDollars(appName),
            "--", // a text that begins with '-' is still the text
            escapeDollars(title),
            escapeDollars(r.text)};
}

std::vector<std::string> SystemdReminders::listCommand() {
    return {"systemctl",
            "--user",
            "show",
            "--timestamp=unix",
            "--property=Id,ActiveState,NextElapseUSecRealtime",
            std::string(kUnitPrefix) + "*.timer"};
}

std::vector<ArmedReminder> SystemdReminders::parseList(const std::string& out) {
    std::vector<ArmedReminder> armed;
    const std::string prefix = kUnitPrefix, suffix = ".timer";
    std::string id, state, elapse;
    auto endBlock = [&] {
        // The length test comes first: it rules out an empty id between prefix and suffix and
        // keeps the offsets below in range.
        if (id.size() > prefix.size() + suffix.size() && id.rfind(prefix, 0) == 0 &&
            id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0 && state == "active")
            armed.push_back(
                {id.substr(prefix.size(), id.size() - prefix.size() - suffix.size()), parseElapse(elapse)});
        // Cleared so that a property missing from the next block does not inherit this one's
        // value.
        id.clear();
        state.clear();
        elapse.clear();
    };
    std::stringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            endBlock();
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Id") {
            if (!id.empty()) endBlock(); // no blank line between two units
            id = value;
        } else if (key == "ActiveState") {
            state = value;
        } else if (key == "NextElapseUSecRealtime") {
            elapse = value;
        }
    }
    // The last block may end without a blank line. If it was already closed, id is empty and
    // nothing is added twice.
    endBlock();
    return armed;
}

// The session is looked at once, on first use; later calls only read off_, which a failed cancel
// can also set.
bool SystemdReminders::ready() {
    if (!checked_) {
        checked_ = true;
        if (!session_.hasUserSession()) turnOff("no user session (no session bus, no user service manager)");
    }
    return !off_;
}

void SystemdReminders::turnOff(const std::string& why) {
    if (off_) return;
    off_ = true;
    eng::logInfo("reminders: " + why + "; nothing armed");
    // Steps still waiting learn that they will not run (a listing still answers, with nothing).
    std::deque<Step> dropped;
    // Swapped out first, so the callbacks run over a list that no call made from them can change.
    dropped.swap(queue_);
    for (auto& s : dropped)
        if (s.then) s.then(eng::ProcessResult{});
}

void SystemdReminders::enqueue(Step step) {
    queue_.push_back(std::move(step));
    if (!busy_) next();
}

void SystemdReminders::next() {
    if (queue_.empty() || off_) return;
    busy_ = true;
    // Taken off the queue before it runs, so turnOff answers only steps that have not started.
    Step step = std::move(queue_.front());
    queue_.pop_front();
    std::weak_ptr<bool> alive = alive_;
    auto then = std::move(step.then);
    runner_.run(std::move(step.argv), [this, alive, then](const eng::ProcessResult& r) {
        auto a = alive.lock();
        if (!a || !*a) return;
        if (then) then(r); // may queue more: it waits while busy_
        busy_ = false;
        next();
    });
}

void SystemdReminders::cancelAll() {
    if (!ready()) return;
    // Steps queued behind this one wait for its result, so an unreachable manager drops them
    // before they run.
    enqueue({cancelCommand(), [this](const eng::ProcessResult& r) {
                 if (off_ || r.ok()) return;
                 const std::string why = r.firstLine();
                 // A manager that cannot be reached will not arm anything either.
                 if (!r.started || why.find("connect") != std::string::npos)
                     turnOff("the user service manager is not reachable (" + why + ")");
                 else
                     eng::logDebug("reminders: cancel: " + why);
             }});
}

void SystemdReminders::schedule(const Reminder& reminder) {
    if (!ready()) return;
    if (!validId(reminder.id)) {
        eng::logWarn("reminders: refused a reminder id that is not letters, digits, '-' or '_'");
        return;
    }
    // The full path goes into the command, because the service is started by the user manager,
    // whose PATH may differ from this process's.
    const std::string sender = session_.findProgram(kSender);
    if (sender.empty()) {
        eng::logInfo("reminders: no notification sender (notify-send) on PATH; '" + reminder.id +
                     "' not armed");
        return;
    }
    // Copied, since the callback can run after the caller's reminder is gone.
    const std::string id = reminder.id;
    const std::int64_t at = reminder.fireAt;
    enqueue({armCommand(reminder, sender, appName_), [this, id, at](const eng::ProcessResult& r) {
                 // A step dropped by turnOff also ends up here, and must not be logged as a failed
                 // arming.
                 if (off_) return;
                 if (r.ok())
                     eng::logInfo("reminders: '" + id + "' armed for " + localTimeText(at));
                 else
                     eng::logWarn("reminders: could not arm '" + id + "' (" +
                                  (r.started ? r.firstLine() : "systemd-run not found") + ")");
             }});
}

// Queued like the rest, so the list reflects earlier cancel and schedule calls. A failed command
// gives an empty list; if this object is destroyed first, done does not run.
void SystemdReminders::listScheduled(std::function<void(std::vector<ArmedReminder>)> done) {
    if (!ready()) {
        if (done) done({});
        return;
    }
    enqueue({listCommand(), [done](const eng::ProcessResult& r) {
                 if (done) done(r.ok() ? parseList(r.output) : std::vector<ArmedReminder>{});
             }});
}

std::shared_ptr<LocalNotifications> makeDesktopReminders(bool headless, eng::ProcessRunner& runner) {
    if (headless) return std::make_shared<RecordingNotifications>();
    return std::make_shared<SystemdReminders>(runner);
}

} // namespace svc
