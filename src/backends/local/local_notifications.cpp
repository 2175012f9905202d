#include "backends/local/local_notifications.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <type_traits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/log.h"

namespace zv {

namespace {

using nlohmann::json;

json to_json(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"can_bypass_dnd", c.can_bypass_dnd},
            {"can_show_badge", c.can_show_badge},
            {"enable_lights", c.enable_lights},
            {"enable_vibration", c.enable_vibration},
            {"vibration_pattern", c.vibration_pattern},
            {"lock_screen_visibility", c.lock_screen_visibility}};
}

json to_json(const ScheduledNotification& s) {
    const Notification& n = s.notification;
    return {{"id", s.id},
            {"channel", s.channel},
            {"title", n.title},
            {"text", n.text},
            {"small_icon", n.small_icon},
            {"large_icon", n.large_icon},
            {"fire_time", n.fire_time},
            {"style", n.style},
            {"number", n.number},
            {"should_auto_cancel", n.should_auto_cancel},
            {"uses_stopwatch", n.uses_stopwatch},
            {"group", n.group},
            {"group_summary", n.group_summary},
            {"group_alert_behaviour", n.group_alert_behaviour},
            {"sort_key", n.sort_key},
            {"intent_data", n.intent_data},
            {"repeat_interval", n.repeat_interval}};
}

// Reads a value if the key is there with the right type; a damaged entry keeps its defaults.
// A whole number must be one and fit the field (a float or a huge number would not convert
// safely).
template <class T>
void take(const json& object, const char* key, T& out) {
    auto found = object.find(key);
    if (found == object.end()) return;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!found->is_number_integer()) return;
        if (found->is_number_unsigned()) {
            if (found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return;
        } else {
            auto value = found->get<std::int64_t>();
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return;
        }
        out = static_cast<T>(found->get<std::int64_t>());
    } else {
        try {
            out = found->get<T>();
        } catch (const json::exception&) {
        }
    }
}

int valid_id(int id) { return id >= 1 && id <= LocalNotificationService::kMaxId ? id : 0; }

NotificationChannel channel_from(const json& j) {
    NotificationChannel c;
    take(j, "id", c.id);
    take(j, "name", c.name);
    take(j, "description", c.description);
    take(j, "importance", c.importance);
    take(j, "can_bypass_dnd", c.can_bypass_dnd);
    take(j, "can_show_badge", c.can_show_badge);
    take(j, "enable_lights", c.enable_lights);
    take(j, "enable_vibration", c.enable_vibration);
    take(j, "vibration_pattern", c.vibration_pattern);
    take(j, "lock_screen_visibility", c.lock_screen_visibility);
    return c;
}

ScheduledNotification notification_from(const json& j) {
    ScheduledNotification s;
    Notification& n = s.notification;
    take(j, "id", s.id);
    take(j, "channel", s.channel);
    take(j, "title", n.title);
    take(j, "text", n.text);
    take(j, "small_icon", n.small_icon);
    take(j, "large_icon", n.large_icon);
    take(j, "fire_time", n.fire_time);
    take(j, "style", n.style);
    take(j, "number", n.number);
    take(j, "should_auto_cancel", n.should_auto_cancel);
    take(j, "uses_stopwatch", n.uses_stopwatch);
    take(j, "group", n.group);
    take(j, "group_summary", n.group_summary);
    take(j, "group_alert_behaviour", n.group_alert_behaviour);
    take(j, "sort_key", n.sort_key);
    take(j, "intent_data", n.intent_data);
    take(j, "repeat_interval", n.repeat_interval);
    return s;
}

std::string list_time(std::int64_t seconds) { return local_time_text(seconds, "%Y-%m-%d %H:%M"); }

}  // namespace

LocalNotificationService::LocalNotificationService(std::string data_folder,
                                                   std::function<std::int64_t()> clock)
    : data_folder_(std::move(data_folder)), clock_(std::move(clock)) {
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
        if (!problem.empty()) notice("reminders", file_path() + " " + problem + "; starting with none");
        return;
    }
    json file = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!file.is_object()) {
        notice("reminders", file_path() + " is not a reminder list; starting with none");
        return;
    }
    if (auto c = file.find("channels"); c != file.end() && c->is_array())
        for (const json& entry : *c)
            if (entry.is_object()) channels_.push_back(channel_from(entry));
    if (auto n = file.find("notifications"); n != file.end() && n->is_array())
        for (const json& entry : *n)
            if (entry.is_object()) notifications_.push_back(notification_from(entry));
    std::erase_if(notifications_, [](const auto& s) { return valid_id(s.id) == 0; });
    take(file, "next_id", next_id_);
    next_id_ = valid_id(next_id_) ? next_id_ : 1;
    for (const auto& s : notifications_) next_id_ = std::max(next_id_, s.id + 1);
    if (next_id_ > kMaxId) next_id_ = 1;
}

// A new file renamed over the old one: a crash leaves either the old list or the new one.
void LocalNotificationService::write() const {
    if (read_only_) return;
    json channels = json::array();
    for (const auto& c : channels_) channels.push_back(to_json(c));
    json notifications = json::array();
    for (const auto& s : notifications_) notifications.push_back(to_json(s));
    json file = {{"next_id", next_id_}, {"channels", channels}, {"notifications", notifications}};
    make_folders(data_folder_);
    write_file_atomically(file_path(), file.dump(2) + "\n");
}

void LocalNotificationService::cancel_all_displayed() {
    std::int64_t now = clock_();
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
    if (!known) return 0;
    int id = next_id_;
    next_id_ = next_id_ < kMaxId ? next_id_ + 1 : 1;
    notifications_.push_back({id, channel_id, notification});
    write();
    return id;
}

std::vector<ScheduledNotification> LocalNotificationService::all() const {
    std::vector<ScheduledNotification> sorted = notifications_;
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
        text += list_time(s.notification.fire_time) + "  " + s.channel + "  " +
                s.notification.title + ": \"" + s.notification.text + "\"\n";
    return text;
}

}  // namespace zv
