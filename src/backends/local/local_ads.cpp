/*
 * Imitates an advertising SDK and a banner service with timed work and placeholder UI. A load is
 * recorded, waits load_seconds, then sets the advert's loaded state and raises its loaded or
 * failed event; showing an advert draws its UI. Interstitials and the rewarded video share one
 * full-screen slot in the SDK's Core, which suspends the world while it is filled. Banners and
 * interstitials are owned by the game and reach the Core through weak pointers, while the rewarded
 * video belongs to the Core itself. Loads may be requested before attach, but nothing completes or
 * is drawn until a world is attached.
 */
#include "backends/local/local_ads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/local/placeholder_adverts.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

// ---- settings ----------------------------------------------------------------------------

LocalAdOptions local_ad_options(const AdSettings& settings) {
    // Only the on/off switch comes from the settings; the delays and the reward keep the defaults
    // of LocalAdOptions.
    LocalAdOptions options;
    options.enabled = settings.enabled;
    return options;
}

// ---- what both local services share ------------------------------------------------------

namespace local_ads {

constexpr const char* kNoFill = "No fill (adverts switched off)";
// What both services share: the work they promise for later (a load completing, an event to
// deliver, a countdown) runs on the world's scheduler, in real time, at the start of a frame:
// on the main thread, between frames, and on while the game holds still behind a full-screen
// advert. Work promised before the service is attached waits for the world; none runs once
// the service is gone.
template <class Core>
class LocalService : public std::enable_shared_from_this<Core> {
public:
    World* world = nullptr;

    // Reads 0 before attach, so a load requested that early is recorded at time 0.
    double now() const { return world ? world->time().real_time : 0; }

    // Delays count from here and not from the request: a load asked for before attach with a 1 s
    // delay completes 1 s after attach. The actions are moved out, so the list is cleared
    // afterwards.
    void attach(World& to) {
        world = &to;
        for (auto& [delay, action] : waiting_) to.after_real_seconds(delay, std::move(action));
        waiting_.clear();
    }

    // The weak pointer keeps queued work from prolonging the service's life. While an action runs,
    // the locked pointer holds the Core, so actions may capture raw pointers to the Core or to
    // things it owns.
    void after(double delay, std::function<void()> action) {
        auto while_alive = [self = this->weak_from_this(), action = std::move(action)] {
            if (auto alive = self.lock()) action();
        };
        if (world)
            world->after_real_seconds(delay, std::move(while_alive));
        else
            waiting_.emplace_back(delay, std::move(while_alive));
    }

private:
    std::vector<std::pair<double, std::function<void()>>> waiting_;
};

}  // namespace local_ads

using namespace local_ads;

// ---- the advertising SDK -----------------------------------------------------------------

class LocalBanner;
class LocalInterstitial;
class LocalRewardedVideo;

struct LocalAdSdk::Core : LocalService<LocalAdSdk::Core> {
    LocalAdOptions options;
    std::vector<LoadRecord> loads;
    // Weak, so the game decides how long a banner lives; an expired entry is passed over when
    // counting.
    std::vector<std::weak_ptr<LocalBanner>> banners;
    std::unique_ptr<LocalRewardedVideo> rewarded;
    Fullscreen showing;
    std::function<void()> when_closed;  // what the ad on the screen does when closed

    void record_load(const char* kind, const std::string& unit, const AdRequest& request) {
        loads.push_back({kind, unit, now(), request});
    }
    // The advert's root object doubles as the busy flag, so there is no second state to keep in
    // step.
    bool fullscreen_busy() const { return showing.root.get() != nullptr; }
    // Callers must first check that there is a world and that the slot is free; neither is checked
    // here. The close button holds the Core weakly, since its UI can outlive the service.
    void open_fullscreen(const std::string& kind, const std::string& status,
                         std::function<void()> closed) {
        showing = make_fullscreen(*world, kind, status, [self = weak_from_this()] {
            if (auto core = self.lock()) core->close_fullscreen();
        });
        when_closed = std::move(closed);
        // As on a phone, the game holds still behind a full-screen advert.
        world->set_suspended(true);
    }
    // Both the close button and the SDK's own close_fullscreen end here. A second call finds the
    // slot empty and returns, so the closing callback runs once per advert. The slot is emptied
    // and the world resumed before the callback, so a callback that opened another advert would
    // not have its state wiped.
    void close_fullscreen() {
        if (!fullscreen_busy()) return;
        remove_ui(world, showing.root);
        showing = {};
        world->set_suspended(false);
        auto closed = std::exchange(when_closed, nullptr);
        if (closed) closed();
    }
};

class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(std::weak_ptr<LocalAdSdk::Core> core, std::string unit, AdSize size,
                AdPosition position)
        : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}

    void load_ad(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->record_load("banner", unit_, request);
        // Numbers the load so that a newer one overrides it: after two quick calls the first timer
        // holds 1, finds generation_ at 2 and raises nothing.
        std::uint64_t mine = ++generation_;
        // Read now rather than in the timer, so switching adverts on or off during the wait does
        // not change this load's outcome.
        bool fills = core->options.enabled;
        core->after(core->options.load_seconds, [self = weak_from_this(), mine, fills] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_ || banner->generation_ != mine) return;
            banner->loaded_ = fills;
            // The UI is updated before the event, so a handler finds the banner already in its new
            // state.
            banner->refresh();
            if (fills)
                banner->events.on_loaded.raise();
            else
                banner->events.on_failed_to_load.raise(kNoFill);
        });
    }
    void show() override {
        visible_ = true;
        refresh();
    }
    void hide() override {
        visible_ = false;
        refresh();
    }
    // Final: later loads are ignored, pending ones end silently, and show() can no longer bring
    // the banner back.
    void destroy() override {
        destroyed_ = true;
        refresh();
    }
    bool on_screen() const { return ui_.get() != nullptr; }

private:
    // Brings the UI into line with the three flags, so it can be called after any change. A banner
    // already on the screen is kept, not built again, when a reload succeeds.
    void refresh() {
        auto core = core_.lock();
        if (!core || !core->world) return;
        bool wanted = loaded_ && visible_ && !destroyed_;
        if (wanted && !on_screen())
            ui_ = make_banner(*core->world, "ADVERT  -  test banner " + std::to_string(size_.width) +
                                                "x" + std::to_string(size_.height),
                              position_, size_, kBannerOrder);
        if (!wanted) remove_ui(core->world, ui_);
    }

    std::weak_ptr<LocalAdSdk::Core> core_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = true;  // a banner shows itself once loaded
    bool destroyed_ = false;
    std::uint64_t generation_ = 0;
    Ref<GameObject> ui_;
};

class LocalInterstitial : public InterstitialAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(std::weak_ptr<LocalAdSdk::Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    void load_ad(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        core->record_load("interstitial", unit_, request);
        // Unlike a banner, which stays up during a reload, an interstitial cannot be shown again
        // until the new load succeeds.
        loaded_ = false;
        std::uint64_t mine = ++generation_;
        bool fills = core->options.enabled;
        core->after(core->options.load_seconds, [self = weak_from_this(), mine, fills] {
            auto ad = self.lock();
            if (!ad || ad->destroyed_ || ad->generation_ != mine) return;
            ad->loaded_ = fills;
            if (fills)
                ad->events.on_loaded.raise();
            else
                ad->events.on_failed_to_load.raise(kNoFill);
        });
    }
    bool is_loaded() const override { return loaded_ && !destroyed_; }

    // One show per load. The events follow between frames: opening now, closed once the
    // player closes it.
    void show() override {
        auto core = core_.lock();
        if (!core || !core->world || !is_loaded() || core->fullscreen_busy()) return;
        loaded_ = false;
        std::weak_ptr<LocalInterstitial> self = weak_from_this();
        // This callback is stored inside the Core, so it must hold the Core weakly; a shared
        // pointer would make the Core own itself while the advert is up.
        auto closed = [self, weak_core = core_] {
            if (auto c = weak_core.lock())
                c->after(0, [self] { raise(self, &AdEvents::on_closed); });
        };
        core->open_fullscreen("Test interstitial", "Close it to go back to the game", closed);
        core->after(0, [self] { raise(self, &AdEvents::on_opening); });
    }
    // An advert already on the screen stays until closed, but its remaining events are dropped by
    // raise().
    void destroy() override { destroyed_ = true; }

private:
    // Checks at delivery, not when queued, so an advert released or destroyed in between raises
    // nothing. The locked pointer keeps it alive while handlers run.
    static void raise(const std::weak_ptr<LocalInterstitial>& self, AdEvent<> AdEvents::*event) {
        auto ad = self.lock();
        if (ad && !ad->destroyed_) (ad->events.*event).raise();
    }

    std::weak_ptr<LocalAdSdk::Core> core_;
    std::string unit_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::uint64_t generation_ = 0;
};

class LocalRewardedVideo : public RewardBasedVideoAd {
public:
    // A plain reference is enough, because the Core owns this object and so outlives it.
    explicit LocalRewardedVideo(LocalAdSdk::Core& core) : core_(core) {}

    // A load while one is under way starts it again.
    void load_ad(const AdRequest& request, const std::string& ad_unit) override {
        core_.record_load("rewarded", ad_unit, request);
        // A load may run while a video plays; the next show() still waits for the full-screen slot
        // to be free.
        loaded_ = false;
        std::uint64_t mine = ++generation_;
        bool fills = core_.options.enabled;
        core_.after(core_.options.load_seconds, [this, mine, fills] {
            if (generation_ != mine) return;
            loaded_ = fills;
            if (fills)
                on_loaded.raise();
            else
                on_failed_to_load.raise(kNoFill);
        });
    }
    bool is_loaded() const override { return loaded_; }

    // The video counts down; at its end it rewards, and the player closes it.
    void show() override {
        if (!core_.world || !loaded_ || core_.fullscreen_busy()) return;
        loaded_ = false;
        playing_ = true;
        rewarded_ = false;
        // Set before the advert opens, because countdown_text() reads rewarded_ and ends_at_ for
        // the first label: with 5 s to go it says "Reward in 5 s".
        ends_at_ = core_.now() + core_.options.video_seconds;
        core_.open_fullscreen("Test rewarded video", countdown_text(), [this] {
            // Stops the countdown, so closing before the end gives no reward.
            playing_ = false;
            core_.after(0, [this] { on_closed.raise(); });
        });
        core_.after(0, [this] { on_opening.raise(); });
        core_.after(0, [this] { on_started.raise(); });
        core_.after(0, [this] { count_down(); });
    }

private:
    // Once a frame while the video plays: the countdown on the screen, and the reward at its end.
    void count_down() {
        // Each pass queues the next, and the chain ends here once the player closes the video or
        // at the bottom once the reward is earned.
        if (!playing_ || rewarded_) return;
        if (core_.now() >= ends_at_) {
            // Set before the label is refreshed, so the text changes to the earned message in the
            // same pass, and the reward is queued once.
            rewarded_ = true;
            AdReward reward = core_.options.reward;
            core_.after(0, [this, reward] { on_rewarded.raise(reward); });
        }
        if (TextLabel* status = core_.showing.status.get()) status->text = countdown_text();
        if (!rewarded_) core_.after(0, [this] { count_down(); });
    }

    std::string countdown_text() const {
        if (rewarded_) return "Reward earned - close to go back";
        // Rounded up, so 4.2 s left reads 5 and 0.1 s reads 1; the floor of zero prevents a
        // negative count.
        double left = std::max(0.0, ends_at_ - core_.now());
        return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    }

    LocalAdSdk::Core& core_;
    bool loaded_ = false;
    bool playing_ = false;
    bool rewarded_ = false;
    double ends_at_ = 0;
    std::uint64_t generation_ = 0;
};

// The video is made in a second step because it needs a reference to a finished Core. The Core
// must live in a shared_ptr for weak_from_this() to work in its timers.
LocalAdSdk::LocalAdSdk(LocalAdOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
    core_->rewarded = std::make_unique<LocalRewardedVideo>(*core_);
}

LocalAdSdk::~LocalAdSdk() = default;

void LocalAdSdk::attach(World& world) {
    core_->attach(world);
    world.platform().ads = this;
}

std::shared_ptr<BannerView> LocalAdSdk::create_banner_view(const std::string& ad_unit, AdSize size,
                                                           AdPosition position) {
    auto banner = std::make_shared<LocalBanner>(core_, ad_unit, size, position);
    core_->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdSdk::create_interstitial(const std::string& ad_unit) {
    return std::make_shared<LocalInterstitial>(core_, ad_unit);
}

// The same object on every call, valid as long as the SDK is.
RewardBasedVideoAd& LocalAdSdk::rewarded_video() { return *core_->rewarded; }

void LocalAdSdk::set_enabled(bool on) { core_->options.enabled = on; }

const std::vector<LocalAdSdk::LoadRecord>& LocalAdSdk::loads() const { return core_->loads; }
bool LocalAdSdk::fullscreen_showing() const { return core_->fullscreen_busy(); }
void LocalAdSdk::close_fullscreen() { core_->close_fullscreen(); }

int LocalAdSdk::banners_showing() const {
    int count = 0;
    for (auto& weak : core_->banners)
        if (auto banner = weak.lock(); banner && banner->on_screen()) ++count;
    return count;
}

// ---- the banner ad service ---------------------------------------------------------------

struct LocalBannerService::Core : LocalService<LocalBannerService::Core> {
    LocalAdOptions options;
    std::string game_id;
    bool initialising = false;
    bool initialised = false;
    // Read when a banner is shown; changing it does not move one already up.
    BannerPosition position = BannerPosition::BottomCenter;
    Ref<GameObject> banner;
    // Counts successful shows, not banners on the screen: three shows give 3, though each replaces
    // the one before.
    int shown = 0;
};

LocalBannerService::LocalBannerService(LocalAdOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
}

LocalBannerService::~LocalBannerService() = default;

void LocalBannerService::attach(World& world) {
    core_->attach(world);
    world.platform().banners = this;
}

void LocalBannerService::initialize(const std::string& game_id) {
    // Repeat calls are ignored, so the first game id stays and one timer is started.
    if (core_->initialising || core_->initialised) return;
    core_->game_id = game_id;
    core_->initialising = true;
    // The raw pointer is valid because after() holds the Core during the call. A shared pointer
    // here could sit in the Core's own waiting list before attach and keep it alive.
    core_->after(core_->options.load_seconds, [core = core_.get()] {
        core->initialising = false;
        core->initialised = true;
    });
}

bool LocalBannerService::is_initialized() const { return core_->initialised; }

void LocalBannerService::set_banner_position(BannerPosition position) { core_->position = position; }

void LocalBannerService::show_banner(const std::string& placement_id) {
    Core& core = *core_;
    // A call that comes too early is dropped, not remembered; the game must ask again after
    // initialisation.
    if (!core.initialised || !core.options.enabled || !core.world) return;
    remove_ui(core.world, core.banner);
    // Any position other than TopCenter is drawn at the bottom.
    AdPosition at = core.position == BannerPosition::TopCenter ? AdPosition::Top : AdPosition::Bottom;
    core.banner = make_banner(*core.world, "ADVERT  -  banner service: " + placement_id, at,
                              AdSize{320, 50}, kBannerOrder - 10);
    ++core.shown;
}

const std::string& LocalBannerService::game_id() const { return core_->game_id; }
int LocalBannerService::banners_shown() const { return core_->shown; }

}  // namespace zv
