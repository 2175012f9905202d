// Feeds arbitrary bytes to the readers of the data folder's JSON files: the preference store,
// the reminder list and the advert settings. Each must start from what it could take (or
// empty), and a store that read something must write it back and read the same again.
#include <cstdlib>
#include <string>

#include "backends/local/local_notifications.h"
#include "fuzz_support.h"
#include "platform/prefs.h"
#include "platform/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = zv::fuzz::scratch_folder();
    std::string path = zv::fuzz::write_scratch("preferences.json", data, size);
    {
        zv::PreferenceStore store(path);
        int level = store.get_int("level");
        store.set_int("mode", 1);  // writes the whole store back
        zv::PreferenceStore again(path);
        if (again.get_int("level") != level || again.get_int("mode") != 1) std::abort();
    }
    zv::fuzz::write_scratch(zv::notifications_file_name, data, size);
    {
        zv::LocalNotificationService reminders(folder, [] { return std::int64_t{1000}; });
        reminders.set_read_only(true);
        zv::NotificationChannel channel;
        channel.id = "channel_id";
        reminders.register_channel(channel);
        int id = reminders.schedule(zv::Notification{}, "channel_id");
        if (id < 1 || id > zv::LocalNotificationService::kMaxId) std::abort();
        (void)zv::describe_pending(reminders);
    }
    zv::fuzz::write_scratch(zv::ad_settings_file_name, data, size);
    (void)zv::read_ad_settings(folder);
    return 0;
}
