/*
 * Turns a NotificationList into JSON text and back. Each to_json writes the keys that its partner,
 * channel_from or notification_from, reads, so a new field must be added to both or it is lost on
 * reload. Reading goes through take, which leaves a field at its default when the key is missing
 * or the value does not fit. Only text that is not a JSON object is refused as a whole.
 */
#include "engine/notification_file.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace zv {

namespace {

using nlohmann::json;

// A braced list of pairs that start with a string becomes a JSON object. The library sorts object
// keys, so the order here does not show in the file.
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

// The notification's own fields are written flat beside id and channel, not as a nested object,
// and notification_from expects them there.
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
    // bool counts as an integral type in C++ but is not a number in JSON, so it goes to the other
    // branch.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!found->is_number_integer()) return;
        // The parser stores whole numbers without a minus sign as unsigned and negative ones as
        // signed, and each is checked in its stored form before it is narrowed. For a 32-bit int,
        // 3000000000 is above 2147483647 and is left out.
        if (found->is_number_unsigned()) {
            if (found->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return;
        } else {
            auto value = found->get<std::int64_t>();
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return;
        }
        out = static_cast<T>(found->get<std::int64_t>());
    } else {
        // get throws when the JSON type does not match, for example a number where text is wanted;
        // out then keeps its value.
        try {
            out = found->get<T>();
        } catch (const json::exception&) {
        }
    }
}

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
    // n refers into s, so filling it fills the entry that is returned.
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

}  // namespace

std::string notification_file_text(const NotificationList& list) {
    json channels = json::array();
    for (const auto& c : list.channels) channels.push_back(to_json(c));
    json notifications = json::array();
    for (const auto& s : list.notifications) notifications.push_back(to_json(s));
    json file = {{"next_id", list.next_id}, {"channels", channels}, {"notifications", notifications}};
    return file.dump(2) + "\n";
}

std::optional<NotificationList> parse_notification_file(std::string_view text) {
    // With exceptions off, broken or empty text yields a discarded value, which is not an object,
    // so the next line turns it away.
    json file = json::parse(text.begin(), text.end(), nullptr, false);
    if (!file.is_object()) return std::nullopt;
    NotificationList list;
    if (auto c = file.find("channels"); c != file.end() && c->is_array())
        for (const json& entry : *c)
            if (entry.is_object()) list.channels.push_back(channel_from(entry));
    if (auto n = file.find("notifications"); n != file.end() && n->is_array())
        for (const json& entry : *n)
            if (entry.is_object()) list.notifications.push_back(notification_from(entry));
    // A file without a usable next_id leaves the starting value of 1.
    take(file, "next_id", list.next_id);
    return list;
}

}  // namespace zv
