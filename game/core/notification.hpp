#pragma once
// The daily reminder and the push registration. Start-up makes one and calls
// registerNotification() once: whatever reminder an earlier start armed is cancelled and one is
// armed for the next 12:30 local time, so there is always exactly one; a push token handed over by
// the platform registers the device with the push service.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/LocalNotifications.hpp"
#include "services/Push.hpp"

namespace grubbly {

class Notification {
  public:
    static constexpr const char* kReminderId = "daily";

    // now: the wall clock in seconds since the epoch. text: the reminder's text, translated.
    Notification(std::shared_ptr<svc::LocalNotifications> reminders, std::shared_ptr<svc::PushEvents> events,
                 std::shared_ptr<svc::PushRegistration> registration, std::function<std::int64_t()> now,
                 std::string text);

    void registerNotification();

    // The reminder a start at `now` arms.
    static svc::Reminder reminderFor(std::int64_t now, const std::string& text);

  private:
    std::shared_ptr<svc::LocalNotifications> reminders_;
    std::shared_ptr<svc::PushEvents> events_;
    std::shared_ptr<svc::PushRegistration> registration_;
    std::function<std::int64_t()> now_;
    std::string text_;
};

} // namespace grubbly
