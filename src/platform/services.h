// The platform services the game drives beside the engine: an advertising SDK (banner view,
// interstitial, rewarded video), a second banner ad service that shows a banner by placement
// name, and the local notification service. The game sees only these interfaces; local
// implementations live in local_ads.h and local_notifications.h.
//
// Threading: every event handler is called on the main thread, between frames (the local
// services deliver from timers on the world's scheduler). Handlers may call the services again, destroy the
// ad that raised the event and add or remove handlers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// ---- events ------------------------------------------------------------------------------

using HandlerId = int;

// A list of handlers, called in the order they were added. A call works on a copy of the
// list, so a handler may add or remove handlers (they count from the next call on).
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    HandlerId add(Handler handler) {
        HandlerId id = next_id_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    // Removing an id that is not there does nothing.
    void remove(HandlerId id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [id](const Entry& e) { return e.id == id; }),
                        handlers_.end());
    }
    std::size_t count() const { return handlers_.size(); }
    void raise(Args... args) const {
        std::vector<Entry> copy = handlers_;
        for (const Entry& entry : copy) entry.handler(args...);
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    HandlerId next_id_ = 1;
};

// ---- the advertising SDK -----------------------------------------------------------------

struct AdDate {
    int year = 0, month = 0, day = 0;
};

enum class AdGender { Unknown, Male, Female };

// What one ad load asks for. Every load takes a fresh request.
struct AdRequest {
    std::vector<std::string> test_devices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::optional<AdDate> birthday;
    std::optional<bool> child_directed;  // tag for child-directed treatment
    std::vector<std::pair<std::string, std::string>> extras;  // in the order they were added
};

struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
};

enum class AdPosition { Top, Bottom, Center };

// What a rewarded video pays, as the ad network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

// The events of a banner view and of an interstitial.
struct AdEvents {
    AdEvent<> on_loaded;
    AdEvent<const std::string&> on_failed_to_load;  // the network's message
    AdEvent<> on_opening;
    AdEvent<> on_closed;
    AdEvent<> on_leaving_application;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Starts a load; on_loaded or on_failed_to_load follows later, never inside the call.
    virtual void load_ad(const AdRequest& request) = 0;
    // A banner shows itself when it has loaded, unless hidden.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes the banner off the screen for good; its pending events are dropped.
    virtual void destroy() = 0;
    AdEvents events;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load_ad(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    // Shows the loaded advert full screen until the player closes it; nothing when not loaded.
    virtual void show() = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

// The SDK's one rewarded-video object, shared by the whole application.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void load_ad(const AdRequest& request, const std::string& ad_unit) = 0;
    virtual bool is_loaded() const = 0;
    // Plays the loaded video; nothing when not loaded. Loading again is needed after each show.
    virtual void show() = 0;

    AdEvent<> on_loaded;
    AdEvent<const std::string&> on_failed_to_load;
    AdEvent<> on_opening;
    AdEvent<> on_started;
    AdEvent<const AdReward&> on_rewarded;
    AdEvent<> on_closed;
    AdEvent<> on_leaving_application;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual std::shared_ptr<BannerView> create_banner_view(const std::string& ad_unit, AdSize size,
                                                           AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> create_interstitial(const std::string& ad_unit) = 0;
    // Lives as long as the SDK.
    virtual RewardBasedVideoAd& rewarded_video() = 0;
};

// ---- the banner ad service ---------------------------------------------------------------

enum class BannerPosition { TopCenter, BottomCenter };

class BannerService {
public:
    virtual ~BannerService() = default;
    // Initialisation completes some time later; is_initialized tells when.
    virtual void initialize(const std::string& game_id) = 0;
    virtual bool is_initialized() const = 0;
    virtual void set_banner_position(BannerPosition position) = 0;
    virtual void show_banner(const std::string& placement_id) = 0;
};

// ---- advertising settings ----------------------------------------------------------------

// Chosen by whoever publishes the game: read from "ads.json" in the data folder, e.g.
//   {"enabled": false, "banner_unit": "...", "interstitial_unit": "...",
//    "rewarded_unit": "...", "game_id": "..."}
// Missing keys (or a missing or broken file) keep these defaults, the ad networks' test ids.
struct AdSettings {
    bool enabled = true;  // false: every advert load fails
    std::string banner_unit = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitial_unit = "ca-app-pub-3940256099942544/1033173712";
    std::string rewarded_unit = "ca-app-pub-3940256099942544/5224354917";
    std::string game_id = "3003911";
};

inline constexpr const char* ad_settings_file_name = "ads.json";

// Defined in the engine (ad_settings_file.cpp). A file that cannot be taken
// gives the defaults, with one notice when `tell` (the game's start tells; the behaviours that
// read the file again later stay quiet, so the player hears of it once).
AdSettings read_ad_settings(const std::string& data_folder, bool tell = true);

// ---- the notification service ------------------------------------------------------------

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none, 2 low, 3 default, 4 high
    bool can_bypass_dnd = false;
    bool can_show_badge = false;
    bool enable_lights = false;
    bool enable_vibration = false;
    std::vector<std::int64_t> vibration_pattern;  // milliseconds; empty: none
    int lock_screen_visibility = 0;               // 0 private
};

// One notification. Everything not set keeps the service's zero defaults: no style, no
// number, no auto-cancel, no repetition.
struct Notification {
    std::string title;
    std::string text;
    std::string small_icon;
    std::string large_icon;
    std::int64_t fire_time = 0;  // seconds since the epoch
    int style = 0;
    int number = 0;
    bool should_auto_cancel = false;
    bool uses_stopwatch = false;
    std::string group;
    bool group_summary = false;
    int group_alert_behaviour = 0;
    std::string sort_key;
    std::string intent_data;
    std::int64_t repeat_interval = 0;  // seconds; 0: no repetition
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    Notification notification;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Removes the notifications that are showing (fire time reached).
    virtual void cancel_all_displayed() = 0;
    // Removes the notifications that have not fired yet.
    virtual void cancel_all_scheduled() = 0;
    // Registering a channel again replaces its settings.
    virtual void register_channel(const NotificationChannel& channel) = 0;
    // Schedules a notification on a registered channel; returns its identifier (0 when the
    // channel is unknown and nothing was scheduled).
    virtual int schedule(const Notification& notification, const std::string& channel_id) = 0;
    // Every notification held, displayed or not, in fire-time order.
    virtual std::vector<ScheduledNotification> all() const = 0;
};

}  // namespace zv
