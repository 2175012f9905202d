// The reminder list file ("notifications.json"): the channels, the scheduled notifications and
// the next identifier, as JSON text and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace zv {

struct NotificationList {
    int next_id = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;
};

// The file's text: indented JSON, one key a line.
std::string notification_file_text(const NotificationList& list);

// What a file's text holds; empty when it is not a reminder list at all. A damaged entry
// keeps the defaults for what it gets wrong (an entry that is not an object is dropped), and
// a whole number that is not one or does not fit its field is left out.
std::optional<NotificationList> parse_notification_file(std::string_view text);

}  // namespace zv
