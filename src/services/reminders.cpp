#include "services/reminders.h"

#include <ctime>
#include <string>

#include "platform/local_time.h"

namespace zv {

namespace {

struct Reminder {
    int hours;
    const char* text;
};

// Delays count from the moment of quitting, in hours; 10 * 24 is ten days. A row added here is
// scheduled without further changes.
constexpr Reminder kSchedule[] = {
    {12, " you can win !"},
    {24, " it's your time to get level 5"},
    {36, " it's your time to get level 10"},
    {10 * 24, " it's your time to get level 20 "},
};

constexpr const char* kChannelId = "channel_id";

}  // namespace

const ClassInfo& Notifcation::klass() {
    static const ClassInfo info = ClassBuilder<Notifcation>("Notifcation").build();
    return info;
}

std::int64_t local_time_plus_hours(std::int64_t now, int hours) {
    std::tm local = local_calendar(now);
    local.tm_hour += hours;
    local.tm_isdst = -1;  // whatever daylight saving holds at the new date
    return static_cast<std::int64_t>(std::mktime(&local));
}

NotificationChannel Notifcation::channel() {
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 3;
    channel.lock_screen_visibility = 0;
    return channel;
}

// The clock is read again for each reminder.
std::vector<Notification> Notifcation::reminders(const std::function<std::int64_t()>& clock) {
    std::vector<Notification> out;
    for (const Reminder& reminder : kSchedule) {
        Notification n;
        n.title = "Zorvatel";
        n.text = reminder.text;
        n.small_icon = "icon_0";
        n.large_icon = "icon_1";
        n.fire_time = local_time_plus_hours(clock(), reminder.hours);
        out.push_back(n);
    }
    return out;
}

// The reminders of an earlier quit that have not fired yet are replaced, so the player never
// holds more than one set.
void Notifcation::on_quit() {
    NotificationService* service = world().platform().notifications;
    // A platform without notifications schedules nothing.
    if (!service) return;
    std::function<std::int64_t()> clock = world().platform().clock;
    // The platform's clock comes first, so that a set clock decides the fire times; system time is
    // the fallback.
    if (!clock) clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    service->cancel_all_displayed();
    service->cancel_all_scheduled();
    // The channel comes before the reminders, which are scheduled under its id.
    service->register_channel(channel());
    for (const Notification& reminder : reminders(clock)) service->schedule(reminder, kChannelId);
}

}  // namespace zv
