#pragma once
// Local notifications: reminders the device shows at a set moment, even when the game is closed.
// The game arms its daily reminder through this (cancel everything, then arm one); the desktop
// implementation sits on the user's service manager (SystemdReminders.hpp), tests and headless
// runs use the recording one below.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace svc {

struct Reminder {
    // Letters, digits, '-' and '_'. Arming an id that is armed already replaces it.
    std::string id;
    // The moment it fires, seconds since the epoch (nextReminderTime() of LocalTime.hpp turns
    // "the next 12:30 local time" into one). A phone wants the seconds from now or the UTC date
    // and time; both follow from this.
    std::int64_t fireAt = 0;
    std::string title; // the app's name where the system shows one; empty = the app's name
    std::string text;  // already translated
    int badge = 0;
    bool sound = false;
    std::map<std::string, std::string> custom; // data handed back when the player opens it
};

struct ArmedReminder {
    std::string id;
    std::int64_t fireAt = 0; // 0 when the system did not say
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    // Cancels every reminder this app armed, and nothing else.
    virtual void cancelAll() = 0;
    // Arms one reminder. Requests are carried out in the order they are made, so cancelAll()
    // followed by schedule() leaves exactly the new one. A failure is logged, never raised, and
    // the game goes on.
    virtual void schedule(const Reminder& reminder) = 0;
    // What this app has armed, answered once (at once, or when the system has said; an empty list
    // when it cannot say).
    virtual void listScheduled(std::function<void(std::vector<ArmedReminder>)> done) = 0;
};

// Keeps the reminders in memory and arms nothing real: tests read `armed`, headless runs use it
// so a scripted session never touches the desktop.
class RecordingNotifications : public LocalNotifications {
  public:
    void cancelAll() override {
        ++cancelCalls;
        armed.clear();
    }
    void schedule(const Reminder& reminder) override {
        ++scheduleCalls;
        std::erase_if(armed, [&](const Reminder& r) { return r.id == reminder.id; });
        armed.push_back(reminder);
    }
    void listScheduled(std::function<void(std::vector<ArmedReminder>)> done) override {
        std::vector<ArmedReminder> out;
        for (const auto& r : armed)
            out.push_back({r.id, r.fireAt});
        if (done) done(std::move(out));
    }
    std::vector<Reminder> armed;
    int cancelCalls = 0, scheduleCalls = 0;
};

} // namespace svc
