// Local stand-ins for the advertising SDK and the banner ad service. They behave like the
// real ones: loads complete (or, with adverts switched off, fail) after a delay, and the
// adverts are placeholder UI objects in the world, clearly labelled as adverts, drawn over
// the game: a 320x50 banner at the top, a full-screen interstitial that the player closes, a
// rewarded video with a countdown that rewards when it ends.
//
// Everything runs on the main thread: the loads, the video countdown and the delivery of the
// SDK's events to the game are timers on the world's scheduler, in real time, run between
// frames (placeholder_adverts.h draws the adverts). Either side may go first at shutdown: the
// timers and the close buttons do nothing once the service is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

namespace zv {

class World;

struct LocalAdOptions {
    bool enabled = true;        // false: every load fails with "No fill (adverts switched off)"
    double load_seconds = 1;    // real seconds from a load to its loaded or failed event
    double video_seconds = 5;   // the rewarded video's countdown
    AdReward reward{"coins", 10};  // what a finished video reports
};

// The options that the settings file in the data folder asks for.
LocalAdOptions local_ad_options(const AdSettings& settings);

class LocalAdSdk : public AdSdk {
public:
    explicit LocalAdSdk(LocalAdOptions options = {});
    ~LocalAdSdk() override;
    LocalAdSdk(const LocalAdSdk&) = delete;
    LocalAdSdk& operator=(const LocalAdSdk&) = delete;

    // Shows adverts in this world and runs the SDK's timers on its scheduler; also makes the
    // world's platform point at this SDK.
    void attach(World& world);

    std::shared_ptr<BannerView> create_banner_view(const std::string& ad_unit, AdSize size,
                                                   AdPosition position) override;
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& ad_unit) override;
    RewardBasedVideoAd& rewarded_video() override;

    // Switches adverts on or off from now on (loads already under way end as they began).
    void set_enabled(bool on);

    // ---- for tests and tools ----
    struct LoadRecord {
        std::string kind;  // "banner", "interstitial", "rewarded"
        std::string ad_unit;
        double time = 0;   // the world's real time of the request
        AdRequest request;
    };
    const std::vector<LoadRecord>& loads() const;
    // Whether a full-screen advert (interstitial or video) is showing, and closing it as the
    // player's close button does.
    bool fullscreen_showing() const;
    void close_fullscreen();
    // Banners on the screen.
    int banners_showing() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

class LocalBannerService : public BannerService {
public:
    explicit LocalBannerService(LocalAdOptions options = {});
    ~LocalBannerService() override;
    LocalBannerService(const LocalBannerService&) = delete;
    LocalBannerService& operator=(const LocalBannerService&) = delete;

    // As LocalAdSdk::attach, for the banner service.
    void attach(World& world);

    // Initialisation completes load_seconds later, adverts on or off.
    void initialize(const std::string& game_id) override;
    bool is_initialized() const override;
    void set_banner_position(BannerPosition position) override;
    // Shows the placement's banner once initialised (and adverts are on); else nothing.
    void show_banner(const std::string& placement_id) override;

    const std::string& game_id() const;
    int banners_shown() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace zv
