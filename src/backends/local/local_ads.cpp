#include "backends/local/local_ads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/components.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

// ---- settings ----------------------------------------------------------------------------

LocalAdOptions local_ad_options(const AdSettings& settings) {
    LocalAdOptions options;
    options.enabled = settings.enabled;
    return options;
}

// ---- what both local services share ------------------------------------------------------

namespace local_ads {

constexpr const char* kNoFill = "No fill (adverts switched off)";
constexpr int kBannerOrder = 900;
constexpr int kFullscreenOrder = 1000;
constexpr float kPixelsPerDp = 2;  // the 720-pixel-wide canvas stands for a 360 dp phone
constexpr Color kBannerColour{0.98f, 0.84f, 0.25f, 1};
constexpr Color kBannerText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kBackdrop{0.06f, 0.06f, 0.1f, 0.97f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.7f, 0.7f, 0.75f, 1};

// Work a service has promised for later (a load completing, an event to deliver), run from
// the world's frame hook: on the main thread, between frames.
class Scheduler {
public:
    World* world = nullptr;

    double now() const { return world ? world->time().real_time : 0; }

    void after(double delay, std::function<void()> action) {
        pending_.push_back({now() + delay, next_++, std::move(action)});
    }

    // Runs what is due; work scheduled meanwhile waits for a later frame. Real time adds up
    // frame by frame, so "due" allows for its rounding.
    void run_due() {
        double t = now() + 1e-6;
        auto later = std::stable_partition(pending_.begin(), pending_.end(),
                                           [t](const Pending& p) { return p.due > t; });
        std::vector<Pending> due(std::make_move_iterator(later),
                                 std::make_move_iterator(pending_.end()));
        pending_.erase(later, pending_.end());
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (Pending& p : due) p.action();
    }

private:
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Pending> pending_;
    std::uint64_t next_ = 0;
};

// The close button of a placeholder advert, bound by name like any scene button.
class LocalAdCloser : public Behaviour {
public:
    ZV_CLASS(LocalAdCloser)
    std::function<void()> on_close;
    void close() {
        if (on_close) on_close();
    }
};

const ClassInfo& LocalAdCloser::klass() {
    static const ClassInfo info =
        ClassBuilder<LocalAdCloser>("LocalAdCloser").method("close", &LocalAdCloser::close).build();
    return info;
}

GameObject& ui_object(World& world, const std::string& name, GameObject* parent, Vec2 at,
                      Vec2 size) {
    GameObject& object = world.create_object(name, parent);
    object.transform.position = {at.x, at.y, 0};
    object.add<UiRect>().size = size;
    return object;
}

void paint(GameObject& object, Color colour, int order) {
    Image& image = object.add<Image>();
    image.color = colour;
    image.order = order;
}

TextLabel& write(GameObject& object, const std::string& text, int font_size, Color colour,
                 int order) {
    TextLabel& label = object.add<TextLabel>();
    label.text = text;
    label.font_size = font_size;
    label.color = colour;
    label.order = order;
    return label;
}

Vec2 banner_centre(AdPosition position, Vec2 size) {
    float x = static_cast<float>(kReferenceWidth) / 2;
    switch (position) {
        case AdPosition::Top: return {x, size.y / 2};
        case AdPosition::Bottom: return {x, static_cast<float>(kReferenceHeight) - size.y / 2};
        case AdPosition::Center: break;
    }
    return {x, static_cast<float>(kReferenceHeight) / 2};
}

// A banner drawn over the game, persistent across scene loads, taking the presses on it.
Ref<GameObject> make_banner(World& world, const std::string& text, AdPosition position,
                            AdSize size, int order) {
    Vec2 pixels{static_cast<float>(size.width) * kPixelsPerDp,
                static_cast<float>(size.height) * kPixelsPerDp};
    GameObject& banner =
        ui_object(world, "advert banner", nullptr, banner_centre(position, pixels), pixels);
    world.make_persistent(banner);
    banner.get<UiRect>()->blocks_pointer = true;
    paint(banner, kBannerColour, order);
    write(banner, text, 30, kBannerText, order + 1);
    return &banner;
}

struct Fullscreen {
    Ref<GameObject> root;
    Ref<TextLabel> status;
};

// A full-screen advert: "ADVERT", what kind it is, a status line and a close button.
Fullscreen make_fullscreen(World& world, const std::string& kind, const std::string& status,
                           std::function<void()> on_close) {
    Vec2 screen{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)};
    GameObject& root = ui_object(world, "advert full screen", nullptr, {screen.x / 2, screen.y / 2},
                                 screen);
    world.make_persistent(root);
    root.get<UiRect>()->blocks_pointer = true;
    paint(root, kBackdrop, kFullscreenOrder);

    const int text_order = kFullscreenOrder + 1;
    write(ui_object(world, "advert title", &root, {0, -200}, {640, 110}), "ADVERT", 72, kWhite,
          text_order);
    write(ui_object(world, "advert kind", &root, {0, -60}, {640, 70}), kind, 44, kWhite, text_order);
    TextLabel& line = write(ui_object(world, "advert status", &root, {0, 40}, {640, 60}), status,
                            36, kWhite, text_order);
    write(ui_object(world, "advert note", &root, {0, 160}, {640, 60}),
          "Placeholder advert (local test service)", 28, kGrey, text_order);

    GameObject& close = ui_object(world, "advert close", &root, {250, -570}, {180, 80});
    paint(close, {0.3f, 0.3f, 0.36f, 1}, kFullscreenOrder + 2);
    Button& button = close.add<Button>();
    button.label = "Close";
    button.focus = button.back = true;  // Enter, Escape or a pad's A or B close it too
    button.on_click.push_back({&close, "LocalAdCloser", "close"});
    close.add<LocalAdCloser>().on_close = std::move(on_close);
    return {&root, &line};
}

void remove_ui(World* world, Ref<GameObject>& ui) {
    if (GameObject* object = ui.get(); object && world) world->remove(*object);
    ui.reset();
}

}  // namespace local_ads

using namespace local_ads;

// ---- the advertising SDK -----------------------------------------------------------------

class LocalBanner;
class LocalInterstitial;
class LocalRewardedVideo;

struct LocalAdSdk::Core : Scheduler, std::enable_shared_from_this<LocalAdSdk::Core> {
    LocalAdOptions options;
    std::vector<LoadRecord> loads;
    std::vector<std::weak_ptr<LocalBanner>> banners;
    std::unique_ptr<LocalRewardedVideo> rewarded;
    Fullscreen showing;
    std::function<void()> when_closed;  // what the ad on the screen does when closed

    void record_load(const char* kind, const std::string& unit, const AdRequest& request) {
        loads.push_back({kind, unit, now(), request});
    }
    bool fullscreen_busy() const { return showing.root.get() != nullptr; }
    void open_fullscreen(const std::string& kind, const std::string& status,
                         std::function<void()> closed) {
        showing = make_fullscreen(*world, kind, status, [self = weak_from_this()] {
            if (auto core = self.lock()) core->close_fullscreen();
        });
        when_closed = std::move(closed);
        // As on a phone, the game holds still behind a full-screen advert.
        world->set_suspended(true);
    }
    void close_fullscreen() {
        if (!fullscreen_busy()) return;
        remove_ui(world, showing.root);
        showing = {};
        world->set_suspended(false);
        auto closed = std::exchange(when_closed, nullptr);
        if (closed) closed();
    }
    void tick();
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
        std::uint64_t mine = ++generation_;
        bool fills = core->options.enabled;
        core->after(core->options.load_seconds, [self = weak_from_this(), mine, fills] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_ || banner->generation_ != mine) return;
            banner->loaded_ = fills;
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
    void destroy() override {
        destroyed_ = true;
        refresh();
    }
    bool on_screen() const { return ui_.get() != nullptr; }

private:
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
        auto closed = [self, weak_core = core_] {
            if (auto c = weak_core.lock())
                c->after(0, [self] { raise(self, &AdEvents::on_closed); });
        };
        core->open_fullscreen("Test interstitial", "Close it to go back to the game", closed);
        core->after(0, [self] { raise(self, &AdEvents::on_opening); });
    }
    void destroy() override { destroyed_ = true; }

private:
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
    explicit LocalRewardedVideo(LocalAdSdk::Core& core) : core_(core) {}

    // A load while one is under way starts it again.
    void load_ad(const AdRequest& request, const std::string& ad_unit) override {
        core_.record_load("rewarded", ad_unit, request);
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
        ends_at_ = core_.now() + core_.options.video_seconds;
        core_.open_fullscreen("Test rewarded video", countdown_text(), [this] {
            playing_ = false;
            core_.after(0, [this] { on_closed.raise(); });
        });
        core_.after(0, [this] { on_opening.raise(); });
        core_.after(0, [this] { on_started.raise(); });
    }

    void tick() {
        if (!playing_ || rewarded_) return;
        if (core_.now() >= ends_at_) {
            rewarded_ = true;
            AdReward reward = core_.options.reward;
            core_.after(0, [this, reward] { on_rewarded.raise(reward); });
        }
        if (TextLabel* status = core_.showing.status.get()) status->text = countdown_text();
    }

private:
    std::string countdown_text() const {
        if (rewarded_) return "Reward earned - close to go back";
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

void LocalAdSdk::Core::tick() {
    run_due();
    rewarded->tick();
}

LocalAdSdk::LocalAdSdk(LocalAdOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
    core_->rewarded = std::make_unique<LocalRewardedVideo>(*core_);
}

LocalAdSdk::~LocalAdSdk() = default;

void LocalAdSdk::attach(World& world) {
    core_->world = &world;
    world.platform().ads = this;
    world.add_frame_hook([weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->tick();
    });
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

struct LocalBannerService::Core : Scheduler {
    LocalAdOptions options;
    std::string game_id;
    bool initialising = false;
    bool initialised = false;
    BannerPosition position = BannerPosition::BottomCenter;
    Ref<GameObject> banner;
    int shown = 0;
};

LocalBannerService::LocalBannerService(LocalAdOptions options) : core_(std::make_shared<Core>()) {
    core_->options = std::move(options);
}

LocalBannerService::~LocalBannerService() = default;

void LocalBannerService::attach(World& world) {
    core_->world = &world;
    world.platform().banners = this;
    world.add_frame_hook([weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->run_due();
    });
}

void LocalBannerService::initialize(const std::string& game_id) {
    if (core_->initialising || core_->initialised) return;
    core_->game_id = game_id;
    core_->initialising = true;
    core_->after(core_->options.load_seconds, [core = core_.get()] {
        core->initialising = false;
        core->initialised = true;
    });
}

bool LocalBannerService::is_initialized() const { return core_->initialised; }

void LocalBannerService::set_banner_position(BannerPosition position) { core_->position = position; }

void LocalBannerService::show_banner(const std::string& placement_id) {
    Core& core = *core_;
    if (!core.initialised || !core.options.enabled || !core.world) return;
    remove_ui(core.world, core.banner);
    AdPosition at = core.position == BannerPosition::TopCenter ? AdPosition::Top : AdPosition::Bottom;
    core.banner = make_banner(*core.world, "ADVERT  -  banner service: " + placement_id, at,
                              AdSize{320, 50}, kBannerOrder - 10);
    ++core.shown;
}

const std::string& LocalBannerService::game_id() const { return core_->game_id; }
int LocalBannerService::banners_shown() const { return core_->shown; }

}  // namespace zv
