#pragma once
// Reminders on a Linux desktop: each is a transient timer of the user's service manager that runs
// the desktop's notification sender, so it appears at its time even when the game is closed
// (until the user's session ends: transient units do not outlive it).
//
//   cancel:  systemctl --user --quiet stop grubbly-reminder-*.timer grubbly-reminder-*.service
//   arm:     systemd-run --user --quiet --collect --unit=grubbly-reminder-<id> ...
//              --on-calendar=<UTC date and time> -- <notify-send> --app-name=<app> -- <title> <text>
//   list:    systemctl --user show --timestamp=unix --property=Id,ActiveState,NextElapseUSecRealtime
//              grubbly-reminder-*.timer
//
// Every program is started directly with its arguments as a list (ProcessRunner), never through a
// shell. Without a user session (a container, CI, a headless box: no session bus, no user
// manager) or without a notification sender, one line is logged, nothing is started and the game
// goes on. Check on a desktop with `systemctl --user list-timers 'grubbly-reminder-*'`.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ChildProcess.hpp"
#include "services/LocalNotifications.hpp"

namespace svc {

// What decides whether this desktop can arm anything, read from the environment.
struct DesktopSession {
    std::string runtimeDir; // XDG_RUNTIME_DIR
    std::string busAddress; // DBUS_SESSION_BUS_ADDRESS
    std::string path;       // PATH, where the notification sender is looked for
    static DesktopSession fromEnvironment();
    // A user manager or a session bus to talk to.
    bool hasUserSession() const;
    // The absolute path of an executable on `path`, or empty.
    std::string findProgram(const std::string& name) const;
};

class SystemdReminders : public LocalNotifications {
  public:
    static constexpr const char* kUnitPrefix = "grubbly-reminder-";
    static constexpr const char* kSender = "notify-send";

    // runner: must outlive this object or be pumped no more after it is gone (completions that
    // arrive later find it gone and do nothing).
    SystemdReminders(eng::ProcessRunner& runner, DesktopSession session = DesktopSession::fromEnvironment(),
                     std::string appName = "Grubbly");
    ~SystemdReminders() override;

    void cancelAll() override;
    void schedule(const Reminder& reminder) override;
    void listScheduled(std::function<void(std::vector<ArmedReminder>)> done) override;

    // False once it is known that nothing can be armed here.
    bool available() const { return !off_; }

    // The argument lists, apart so tests read exactly what would run.
    static std::vector<std::string> cancelCommand();
    static std::vector<std::string> armCommand(const Reminder& reminder, const std::string& senderPath,
                                               const std::string& appName);
    static std::vector<std::string> listCommand();
    // `systemctl show` output -> the armed reminders (ids without the prefix).
    static std::vector<ArmedReminder> parseList(const std::string& showOutput);
    // "2024-03-30 11:30:00 UTC": the moment as a calendar expression that means the same in any zone.
    static std::string calendarTime(std::int64_t at);
    // The service manager expands $VAR in command lines; "$$" is its literal dollar.
    static std::string escapeDollars(const std::string& text);
    static bool validId(const std::string& id);

  private:
    struct Step {
        std::vector<std::string> argv;
        std::function<void(const eng::ProcessResult&)> then;
    };
    bool ready();
    void enqueue(Step step);
    void next();
    void turnOff(const std::string& why);

    eng::ProcessRunner& runner_;
    DesktopSession session_;
    std::string appName_;
    std::deque<Step> queue_;
    bool busy_ = false;
    bool checked_ = false;
    bool off_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What a desktop run uses: headless, the recording reminders (a scripted session never arms
// anything real); in a window, the service manager's.
std::shared_ptr<LocalNotifications> makeDesktopReminders(bool headless, eng::ProcessRunner& runner);

} // namespace svc
