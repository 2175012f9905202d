// Reminder notifications: when the player leaves, four reminders are scheduled to bring them
// back after 12 hours, 24 hours, 36 hours and 10 days. They replace any reminders still
// pending from an earlier quit.
// Holds `Notifcation`, the reminders (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include <cstdint>

#include "platform/components.h"
#include "platform/services.h"
#include "platform/world.h"

namespace zv {

class Notifcation : public Behaviour {
public:
    ZV_CLASS(Notifcation)

    void on_quit() override;

    // The reminders' channel, registered again on every quit.
    static NotificationChannel channel();
    // The four reminders for a quit whose local time reads `now` (seconds since the epoch):
    // fire times are `now` plus 12 h, 24 h, 36 h and 10 days on the local clock.
    static std::vector<Notification> reminders(const std::function<std::int64_t()>& clock);
};

// `now` moved forward by a number of hours of local clock time (a 20:00 plus 12 hours is 08:00
// the next day, also across a daylight-saving change).
std::int64_t local_time_plus_hours(std::int64_t now, int hours);

}  // namespace zv
