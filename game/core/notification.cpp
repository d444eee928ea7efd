#include "game/core/notification.hpp"

#include "services/LocalTime.hpp"

namespace grubbly {

Notification::Notification(std::shared_ptr<svc::LocalNotifications> reminders,
                           std::shared_ptr<svc::PushEvents> events,
                           std::shared_ptr<svc::PushRegistration> registration,
                           std::function<std::int64_t()> now, std::string text)
    : reminders_(std::move(reminders)), events_(std::move(events)), registration_(std::move(registration)),
      now_(std::move(now)), text_(std::move(text)) {}

svc::Reminder Notification::reminderFor(std::int64_t now, const std::string& text) {
    svc::Reminder r;
    r.id = kReminderId;
    r.fireAt = svc::nextReminderTime(now, 12, 30);
    r.text = text;
    r.badge = 0;
    r.sound = false;
    r.custom = {{"foo", "bar"}};
    return r;
}

void Notification::registerNotification() {
    if (reminders_) {
        reminders_->cancelAll();
        reminders_->schedule(reminderFor(now_ ? now_() : 0, text_));
    }
    if (!events_) return;
    // The listener keeps the registration, not this object, so it never outlives what it calls.
    events_->listen([registration = registration_](const svc::PushEvent& e) {
        if (e.type == "remoteRegistration" && registration) registration->registerDevice(e.token);
        // "remote": a push arrived while the game runs; nothing to do.
    });
}

} // namespace grubbly
