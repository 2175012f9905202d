// The local notification service: channels and notifications kept in "notifications.json" in
// the data folder (rewritten safely on every change), so they survive the program. A
// notification whose fire time has passed counts as displayed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace zv {

inline constexpr const char* notifications_file_name = "notifications.json";

class LocalNotificationService : public NotificationService {
public:
    // `clock`: seconds since the epoch. Reads the file at once; a missing or broken file
    // starts empty.
    LocalNotificationService(std::string data_folder, std::function<std::int64_t()> clock);

    void cancel_all_displayed() override;
    void cancel_all_scheduled() override;
    void register_channel(const NotificationChannel& channel) override;
    int schedule(const Notification& notification, const std::string& channel_id) override;
    std::vector<ScheduledNotification> all() const override;

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // Those not fired yet, in fire-time order.
    std::vector<ScheduledNotification> pending() const;
    std::string file_path() const;
    // Keeps every change in memory only (another game holds the data folder).
    void set_read_only(bool on) { read_only_ = on; }
    // Asked before each write: false keeps that change in memory only.
    void set_write_guard(std::function<bool()> may_write) { may_write_ = std::move(may_write); }

    // Ids run from 1 to this and then start again at 1, so they never overflow.
    static constexpr int kMaxId = 1 << 30;

private:
    void read();
    void write() const;

    std::string data_folder_;
    std::function<std::int64_t()> clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> notifications_;
    int next_id_ = 1;
    bool read_only_ = false;
    std::function<bool()> may_write_;
};

// One line per pending notification, in fire order, with its local fire time:
//   2027-06-11 08:00  channel_id  Zorvatel: " you can win !"
// or "no reminders pending" when there are none.
std::string describe_pending(const LocalNotificationService& service);

}  // namespace zv
