// The advertising behaviour ADS: a persistent object that keeps a banner at the top of the
// screen, an interstitial ready for the moments that show one (death, level change, restart,
// exit) and the rewarded video that earns one unit of cash.
// Holds `ADS`, `bunnerads` (the banner service) and `kestrobanner` (the names are the game's own:
// see "Names" in scenes/README.md).
#pragma once

#include <memory>
#include <string>

#include "platform/components.h"
#include "platform/services.h"
#include "platform/world.h"

namespace zv {

class ADS : public Behaviour {
public:
    ZV_CLASS(ADS)

    // A failed banner or interstitial load is retried after a delay that doubles from 1 s
    // up to 60 s; a successful load resets it.
    static constexpr double kFirstRetryDelay = 1;
    static constexpr double kLongestRetryDelay = 60;
    static constexpr int kRewardCash = 1;

    static inline Ref<ADS> instance;

    // The last rewarded-video status: "VideoRewarded" or "recived FailedToLoad".
    std::string print;

    void on_create() override;
    void on_first_tick() override;

    void ShowBanner();
    void RequestBanner();
    void ShowInterstitial();
    void RequestInterstitial();
    void ShowRewardBasedVideo();
    void RequestRewardBasedVideo();

    // Banner events.
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const std::string& message);
    void HandleBannerOpening();
    void HandleBannerClosed();
    void HandleBannerLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpening();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // The delayed retries of failed loads (they do nothing if a request came in between).
    void retry_banner();
    void retry_interstitial();

    double banner_retry_delay() const { return banner_retry_.delay; }
    double interstitial_retry_delay() const { return interstitial_retry_.delay; }

private:
    struct Retry {
        double delay = kFirstRetryDelay;  // the wait before the next retry
        bool pending = false;
        void succeeded() { delay = kFirstRetryDelay; pending = false; }
    };

    bool MakeSingleton();
    AdRequest CreateAdRequest() const;
    void RegisterBannerHandlers();
    void UnregisterBannerHandlers();
    void RegisterInterstitialHandlers();
    void UnregisterInterstitialHandlers();
    void RegisterRewardedHandlers();
    void schedule_retry(Retry& retry, const char* method);
    AdSdk* sdk() const;
    // Wraps a handler so that it does nothing once this object is gone.
    template <class... Args>
    std::function<void(Args...)> bind(void (ADS::*handler)(Args...));

    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the SDK's own; lives as long as the SDK
    HandlerId banner_handlers_[5] = {};
    HandlerId interstitial_handlers_[5] = {};
    AdSettings settings_;
    Retry banner_retry_;
    Retry interstitial_retry_;
};

// Asks for the banner when its scene starts.
class bunnerads : public Behaviour {
public:
    ZV_CLASS(bunnerads)
    void on_first_tick() override;
};

// Drives the banner ad service, which shows a banner by placement name.
class kestrobanner : public Behaviour {
public:
    ZV_CLASS(kestrobanner)

    static constexpr double kInitialisedPoll = 0.5;  // seconds between two looks

    std::string gameId = AdSettings{}.game_id;  // replaced by the advertising settings
    std::string placementId = "Banner_Android";
    bool testMode = true;

    void on_create() override;
    void on_first_tick() override;
    void showBanner();

private:
    Sequence ShowBannerWhenInitialized();
    BannerService* service() const;
};

}  // namespace zv
