/*
 * Keeps channels and reminders in memory and mirrors them to one JSON file. The constructor loads
 * that file, and each change edits the lists first and then saves the whole state, next id
 * included. Nothing here fires a reminder: whether one is displayed or pending is worked out from
 * its fire time and the clock at the moment of asking. A refused save therefore loses nothing
 * while the program runs, and the next permitted one carries the change too.
 */
#include "backends/local/local_notifications.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "engine/notification_file.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "platform/log.h"

namespace zv {

namespace {

// Gives the id back if it lies in 1 to kMaxId, else 0, the value schedule() returns for a refusal.
int valid_id(int id) { return id >= 1 && id <= LocalNotificationService::kMaxId ? id : 0; }

std::string list_time(std::int64_t seconds) { return local_time_text(seconds, "%Y-%m-%d %H:%M"); }

}  // namespace

LocalNotificationService::LocalNotificationService(std::string data_folder,
                                                   std::function<std::int64_t()> clock)
    : data_folder_(std::move(data_folder)), clock_(std::move(clock)) {
    // An empty std::function would throw when called, so a missing clock becomes the system's.
    if (!clock_) clock_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    read();
}

std::string LocalNotificationService::file_path() const {
    return data_folder_ + "/" + notifications_file_name;
}

void LocalNotificationService::read() {
    std::string problem;
    auto bytes = read_data_file(file_path(), 1u << 20, &problem);
    if (!bytes) {
        // An empty problem text means there is nothing to report, so the service starts empty
        // without a notice.
        if (!problem.empty()) notice("reminders", file_path() + " " + problem + "; starting with none");
        return;
    }
    std::optional<NotificationList> list =
        parse_notification_file(std::string(bytes->begin(), bytes->end()));
    if (!list) {
        notice("reminders", file_path() + " is not a reminder list; starting with none");
        return;
    }
    channels_ = std::move(list->channels);
    notifications_ = std::move(list->notifications);
    std::erase_if(notifications_, [](const auto& s) { return valid_id(s.id) == 0; });
    next_id_ = valid_id(list->next_id) ? list->next_id : 1;
    // The saved counter may lag behind the saved reminders, so it moves past the highest id in
    // use: a counter of 3 with a reminder 7 gives 8. An id of kMaxId pushes it over the limit, and
    // it starts again at 1.
    for (const auto& s : notifications_) next_id_ = std::max(next_id_, s.id + 1);
    if (next_id_ > kMaxId) next_id_ = 1;
}

// A new file renamed over the old one: a crash leaves either the old list or the new one.
void LocalNotificationService::write() const {
    // Checked before anything touches the disk, so a read-only service doesn't even create the
    // folder.
    if (read_only_) return;
    make_folders(data_folder_);
    if (may_write_ && !may_write_()) return;
    write_file_atomically(file_path(), notification_file_text({next_id_, channels_, notifications_}));
}

void LocalNotificationService::cancel_all_displayed() {
    std::int64_t now = clock_();
    // A reminder due exactly now counts as displayed. cancel_all_scheduled() uses the strict
    // opposite test, so at a given moment each reminder belongs to just one of the two.
    std::erase_if(notifications_, [now](const auto& s) { return s.notification.fire_time <= now; });
    write();
}

void LocalNotificationService::cancel_all_scheduled() {
    std::int64_t now = clock_();
    std::erase_if(notifications_, [now](const auto& s) { return s.notification.fire_time > now; });
    write();
}

void LocalNotificationService::register_channel(const NotificationChannel& channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&](const auto& c) { return c.id == channel.id; });
    // Registering a known id again replaces that channel in place and keeps its position in the
    // list.
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
    write();
}

int LocalNotificationService::schedule(const Notification& notification,
                                       const std::string& channel_id) {
    bool known = std::any_of(channels_.begin(), channels_.end(),
                             [&](const auto& c) { return c.id == channel_id; });
    // An unknown channel changes nothing and saves nothing; the channel must be registered first.
    if (!known) return 0;
    int id = next_id_;
    // Advanced before the save, so the file already holds the id that the next run continues from.
    next_id_ = next_id_ < kMaxId ? next_id_ + 1 : 1;
    notifications_.push_back({id, channel_id, notification});
    write();
    return id;
}

std::vector<ScheduledNotification> LocalNotificationService::all() const {
    std::vector<ScheduledNotification> sorted = notifications_;
    // Stable, so reminders with equal fire times stay in the order they were scheduled. Only the
    // copy is sorted.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.notification.fire_time < b.notification.fire_time;
    });
    return sorted;
}

std::vector<ScheduledNotification> LocalNotificationService::pending() const {
    std::vector<ScheduledNotification> out = all();
    std::int64_t now = clock_();
    std::erase_if(out, [now](const auto& s) { return s.notification.fire_time <= now; });
    return out;
}

std::string describe_pending(const LocalNotificationService& service) {
    std::vector<ScheduledNotification> pending = service.pending();
    if (pending.empty()) return "no reminders pending\n";
    std::string text;
    for (const auto& s : pending)
        // The file may have been written by anyone: nothing in it may act on the terminal.
        text += list_time(s.notification.fire_time) + "  " + printable(s.channel) + "  " +
                printable(s.notification.title) + ": \"" + printable(s.notification.text) + "\"\n";
    return text;
}

}  // namespace zv
