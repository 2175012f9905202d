/*
 * Loads and shows a banner, an interstitial and a rewarded video through the platform's
 * advertising SDK, and pays cash when a video is rewarded. One persistent ADS object requests all
 * three on its first tick; from then on SDK events drive it. A banner or interstitial that closes
 * is requested again at once, and one that fails to load is requested after a growing wait. Both
 * are created anew with their own handlers for each request, while the rewarded video is a single
 * SDK object whose handlers are added once. Two small scene behaviours at the end show banners,
 * one through ADS and one through a separate banner service.
 */
#include "services/adverts.h"

#include <algorithm>

#include "run/hud.h"
#include "run/run_recorder.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& ADS::klass() {
    // schedule_retry hands retry_banner and retry_interstitial to invoke as text, so the names
    // registered here and the strings used there have to stay the same. Handlers that take
    // arguments are not in the list.
    static const ClassInfo info =
        ClassBuilder<ADS>("ADS")
            .class_field("instance", &ADS::instance)
            .field("print", &ADS::print)
            .method("ShowBanner", &ADS::ShowBanner)
            .method("RequestBanner", &ADS::RequestBanner)
            .method("ShowInterstitial", &ADS::ShowInterstitial)
            .method("RequestInterstitial", &ADS::RequestInterstitial)
            .method("ShowRewardBasedVideo", &ADS::ShowRewardBasedVideo)
            .method("RequestRewardBasedVideo", &ADS::RequestRewardBasedVideo)
            .method("HandleBannerLoaded", &ADS::HandleBannerLoaded)
            .method("HandleBannerOpening", &ADS::HandleBannerOpening)
            .method("HandleBannerClosed", &ADS::HandleBannerClosed)
            .method("HandleBannerLeftApplication", &ADS::HandleBannerLeftApplication)
            .method("HandleInterstitialLoaded", &ADS::HandleInterstitialLoaded)
            .method("HandleInterstitialOpening", &ADS::HandleInterstitialOpening)
            .method("HandleInterstitialClosed", &ADS::HandleInterstitialClosed)
            .method("HandleInterstitialLeftApplication", &ADS::HandleInterstitialLeftApplication)
            .method("HandleRewardBasedVideoLoaded", &ADS::HandleRewardBasedVideoLoaded)
            .method("HandleRewardBasedVideoOpened", &ADS::HandleRewardBasedVideoOpened)
            .method("HandleRewardBasedVideoStarted", &ADS::HandleRewardBasedVideoStarted)
            .method("HandleRewardBasedVideoClosed", &ADS::HandleRewardBasedVideoClosed)
            .method("HandleRewardBasedVideoLeftApplication",
                    &ADS::HandleRewardBasedVideoLeftApplication)
            .method("retry_banner", &ADS::retry_banner)
            .method("retry_interstitial", &ADS::retry_interstitial)
            .build();
    return info;
}

// ---- set-up ------------------------------------------------------------------------------

// A duplicate (its scene loaded again) removes itself and registers nothing, so each reward
// pays exactly once.
void ADS::on_create() {
    if (!MakeSingleton()) return;
    settings_ = read_ad_settings(world().platform().data_folder, /*tell=*/false);
    // The video object belongs to the SDK and is only pointed to here. Without an SDK the pointer
    // stays null, which is what the request and show methods test.
    if (AdSdk* ads = sdk()) {
        rewardBasedVideo = &ads->rewarded_video();
        RegisterRewardedHandlers();
    }
}

void ADS::on_first_tick() {
    if (instance.get() != this) return;  // a duplicate on its way out
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

bool ADS::MakeSingleton() {
    return world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

// Without an advertising SDK (tests, a build without adverts) every call returns at once.
AdSdk* ADS::sdk() const { return world().platform().ads; }

// All three kinds of advert send this same request; nothing in it depends on the run or the
// player.
AdRequest ADS::CreateAdRequest() const {
    AdRequest request;
    request.test_devices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {"game"};
    request.gender = AdGender::Male;
    request.birthday = AdDate{1985, 1, 1};
    request.child_directed = false;
    request.extras = {{"color_bg", "9B30FF"}};
    return request;
}

// Events are delivered between frames; a handler runs like any callback of this behaviour
// (a missing partner is reported, not thrown at the SDK), and not at all once the object is
// gone.
template <class... Args>
std::function<void(Args...)> ADS::bind(void (ADS::*handler)(Args...)) {
    // The function captures a Ref and not a bare pointer, because the SDK may keep it longer than
    // this object lives; the Ref is looked up again at each event.
    Ref<ADS> self = this;
    return [self, handler](Args... args) {
        ADS* ads = self.get();
        if (!ads) return;
        ads->world().guarded(*ads, "advert event", [&] { (ads->*handler)(args...); });
    };
}

// ---- banner ------------------------------------------------------------------------------

void ADS::RequestBanner() {
    AdSdk* ads = sdk();
    if (!ads) return;
    // A retry timer that is still running finds the flag cleared and does nothing, unless another
    // failure has set it again by then.
    banner_retry_.pending = false;
    // The old view goes before its replacement is created, so two banners never stand at the top
    // together.
    if (bannerView) bannerView->destroy();
    bannerView = ads->create_banner_view(settings_.banner_unit, AdSize{320, 50}, AdPosition::Top);
    // Handlers are attached before load_ad, so an event raised during the load is not missed.
    RegisterBannerHandlers();
    bannerView->load_ad(CreateAdRequest());
}

// Asks for a fresh banner on each call, even if one is already up. The new view is told to show
// right away and once more by HandleBannerLoaded when its advert arrives. Without an SDK
// bannerView stays null and nothing happens.
void ADS::ShowBanner() {
    RequestBanner();
    if (bannerView) bannerView->show();
}

void ADS::RegisterBannerHandlers() {
    AdEvents& events = bannerView->events;
    // The index of each token is its only link to its event: UnregisterBannerHandlers removes them
    // by the same numbers, so both lists must change together.
    banner_handlers_[0] = events.on_loaded.add(bind(&ADS::HandleBannerLoaded));
    banner_handlers_[1] = events.on_failed_to_load.add(bind(&ADS::HandleBannerFailedToLoad));
    banner_handlers_[2] = events.on_opening.add(bind(&ADS::HandleBannerOpening));
    banner_handlers_[3] = events.on_closed.add(bind(&ADS::HandleBannerClosed));
    banner_handlers_[4] = events.on_leaving_application.add(bind(&ADS::HandleBannerLeftApplication));
}

void ADS::UnregisterBannerHandlers() {
    if (!bannerView) return;
    AdEvents& events = bannerView->events;
    events.on_loaded.remove(banner_handlers_[0]);
    events.on_failed_to_load.remove(banner_handlers_[1]);
    events.on_opening.remove(banner_handlers_[2]);
    events.on_closed.remove(banner_handlers_[3]);
    events.on_leaving_application.remove(banner_handlers_[4]);
}

// The loaded banner is shown as it is, not thrown away for a new request.
void ADS::HandleBannerLoaded() {
    banner_retry_.succeeded();
    bannerView->show();
}

void ADS::HandleBannerFailedToLoad(const std::string& /*message*/) {
    // Cuts the failed view off from this object during the wait. The view itself stays until the
    // next RequestBanner destroys it.
    UnregisterBannerHandlers();
    schedule_retry(banner_retry_, "retry_banner");
}

void ADS::HandleBannerOpening() {}

void ADS::HandleBannerClosed() {
    // Has to come before RequestBanner, which replaces both the view and the stored tokens;
    // afterwards the old handlers could no longer be removed.
    UnregisterBannerHandlers();
    // The replacement shows itself once loaded, so a closed banner is followed by another one.
    RequestBanner();
}

void ADS::HandleBannerLeftApplication() {}

void ADS::retry_banner() {
    // The flag is false when a banner was requested during the wait, for instance by ShowBanner;
    // the timer then has nothing left to do.
    if (banner_retry_.pending) RequestBanner();
}

// ---- interstitial ------------------------------------------------------------------------

void ADS::RequestInterstitial() {
    AdSdk* ads = sdk();
    if (!ads) return;
    // Cancels a waiting retry in the same way as for the banner.
    interstitial_retry_.pending = false;
    if (interstitial) interstitial->destroy();
    interstitial = ads->create_interstitial(settings_.interstitial_unit);
    RegisterInterstitialHandlers();
    interstitial->load_ad(CreateAdRequest());
}

// A watched run shows no advert: it plays on as the run did between its adverts.
void ADS::ShowInterstitial() {
    if (world().platform().watching_replay) return;
    // With nothing loaded, this call shows no advert and only starts a load; the advert appears at
    // a later call, once it is ready.
    if (interstitial && interstitial->is_loaded())
        interstitial->show();
    else
        RequestInterstitial();
}

void ADS::RegisterInterstitialHandlers() {
    AdEvents& events = interstitial->events;
    // As with the banner, the numbers must match those in UnregisterInterstitialHandlers.
    interstitial_handlers_[0] = events.on_loaded.add(bind(&ADS::HandleInterstitialLoaded));
    interstitial_handlers_[1] =
        events.on_failed_to_load.add(bind(&ADS::HandleInterstitialFailedToLoad));
    interstitial_handlers_[2] = events.on_opening.add(bind(&ADS::HandleInterstitialOpening));
    interstitial_handlers_[3] = events.on_closed.add(bind(&ADS::HandleInterstitialClosed));
    interstitial_handlers_[4] =
        events.on_leaving_application.add(bind(&ADS::HandleInterstitialLeftApplication));
}

void ADS::UnregisterInterstitialHandlers() {
    if (!interstitial) return;
    AdEvents& events = interstitial->events;
    events.on_loaded.remove(interstitial_handlers_[0]);
    events.on_failed_to_load.remove(interstitial_handlers_[1]);
    events.on_opening.remove(interstitial_handlers_[2]);
    events.on_closed.remove(interstitial_handlers_[3]);
    events.on_leaving_application.remove(interstitial_handlers_[4]);
}

// Unlike a banner, a loaded interstitial is not shown here: it waits for ShowInterstitial.
void ADS::HandleInterstitialLoaded() { interstitial_retry_.succeeded(); }

void ADS::HandleInterstitialFailedToLoad(const std::string& /*message*/) {
    // The failed interstitial is kept, without handlers, until the retry or a call of
    // ShowInterstitial replaces it.
    UnregisterInterstitialHandlers();
    schedule_retry(interstitial_retry_, "retry_interstitial");
}

void ADS::HandleInterstitialOpening() {}

// The next one is made ready at once.
void ADS::HandleInterstitialClosed() {
    // Done first, because the request overwrites the stored tokens with those of the next
    // interstitial.
    UnregisterInterstitialHandlers();
    RequestInterstitial();
}

void ADS::HandleInterstitialLeftApplication() {}

void ADS::retry_interstitial() {
    if (interstitial_retry_.pending) RequestInterstitial();
}

// A failed load is asked for again after a wait that doubles with each failure in a row, so
// a device without network does not request adverts every frame.
void ADS::schedule_retry(Retry& retry, const char* method) {
    // The retry methods act only while this is set, and a new request clears it.
    retry.pending = true;
    invoke(method, retry.delay);
    // Doubled after use, so the current wait is the old value: a delay of 8 waits 8 s now and 16 s
    // after the next failure, or kLongestRetryDelay if that is shorter.
    retry.delay = std::min(retry.delay * 2, kLongestRetryDelay);
}

// ---- rewarded video ----------------------------------------------------------------------

void ADS::RegisterRewardedHandlers() {
    // No tokens are kept, since these handlers stay for good: the functions made by bind do
    // nothing once this object is gone. on_create calls this only for the copy that won the
    // singleton, which keeps a reward from being paid twice.
    RewardBasedVideoAd& video = *rewardBasedVideo;
    video.on_loaded.add(bind(&ADS::HandleRewardBasedVideoLoaded));
    video.on_failed_to_load.add(bind(&ADS::HandleRewardBasedVideoFailedToLoad));
    video.on_opening.add(bind(&ADS::HandleRewardBasedVideoOpened));
    video.on_started.add(bind(&ADS::HandleRewardBasedVideoStarted));
    video.on_rewarded.add(bind(&ADS::HandleRewardBasedVideoRewarded));
    video.on_closed.add(bind(&ADS::HandleRewardBasedVideoClosed));
    video.on_leaving_application.add(bind(&ADS::HandleRewardBasedVideoLeftApplication));
}

void ADS::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    // The unit is named at each load because the same video object serves every request.
    rewardBasedVideo->load_ad(CreateAdRequest(), settings_.rewarded_unit);
}

// Never waits: with nothing loaded it starts a load, and the player asks again later.
void ADS::ShowRewardBasedVideo() {
    // Leaves before the load as well as before the show, so a replay requests no video from here.
    if (world().platform().watching_replay) return;
    if (rewardBasedVideo && rewardBasedVideo->is_loaded())
        rewardBasedVideo->show();
    else
        RequestRewardBasedVideo();
}

void ADS::HandleRewardBasedVideoLoaded() { log("HandleRewardBasedVideoLoaded event received"); }

// No retry is scheduled for a video: the next load starts when ShowRewardBasedVideo finds nothing
// loaded.
void ADS::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    print = "recived FailedToLoad";
    log("recived FailedToLoad");
}

void ADS::HandleRewardBasedVideoOpened() { log("HandleRewardBasedVideoOpened event received"); }

void ADS::HandleRewardBasedVideoStarted() { log("HandleRewardBasedVideoStarted event received"); }

// One unit of cash per video, whatever amount the network reports.
void ADS::HandleRewardBasedVideoRewarded(const AdReward& /*reward*/) {
    // Needs both manager::instance and data::instance. dollar is the leading value and overwrites
    // the stored cash, so the two must agree before a reward comes in. With dollar at 4, both read
    // 5 afterwards, even if the network reports 10. During a run, run_tally::note_cash sees the
    // rise and counts it as earned.
    manager& run = *manager::instance;
    run.dollar = saturating_add(run.dollar, kRewardCash);
    data::instance->cash = run.dollar;
    // Saved at once, so the reward does not depend on a later save.
    data::instance->save();
    run_recorder::note_reward(kRewardCash);  // a replay pays it without the video
    print = "VideoRewarded";
    log("VideoRewarded");
}

// Closing neither pays nor loads anything: the cash comes with the rewarded event, and the next
// video is loaded on demand.
void ADS::HandleRewardBasedVideoClosed() { log("HandleRewardBasedVideoClosed event received"); }

void ADS::HandleRewardBasedVideoLeftApplication() {
    log("HandleRewardBasedVideoLeftApplication event received");
}

// ---- bunnerads ---------------------------------------------------------------------------

const ClassInfo& bunnerads::klass() {
    static const ClassInfo info = ClassBuilder<bunnerads>("bunnerads").build();
    return info;
}

// Each scene that holds this behaviour asks for a new banner when it starts, so the ADS singleton
// must exist by then.
void bunnerads::on_first_tick() { ADS::instance->ShowBanner(); }

// ---- kestrobanner ------------------------------------------------------------------------

const ClassInfo& kestrobanner::klass() {
    static const ClassInfo info = ClassBuilder<kestrobanner>("kestrobanner")
                                      .field("gameId", &kestrobanner::gameId)
                                      .field("placementId", &kestrobanner::placementId)
                                      .field("testMode", &kestrobanner::testMode)
                                      .method("showBanner", &kestrobanner::showBanner)
                                      .build();
    return info;
}

// The game identifier is a publishing setting, not a scene value.
void kestrobanner::on_create() {
    // Replaces any gameId the scene supplied, and does so at creation because the first tick
    // passes it to initialize.
    gameId = read_ad_settings(world().platform().data_folder, /*tell=*/false).game_id;
}

// Null on a platform without a banner service; both callers test for that.
BannerService* kestrobanner::service() const { return world().platform().banners; }

void kestrobanner::on_first_tick() {
    BannerService* banners = service();
    if (!banners) return;
    // The service may not be ready when this returns, which is why showing the banner goes through
    // a sequence that polls is_initialized.
    banners->initialize(gameId);
    banners->set_banner_position(BannerPosition::TopCenter);
}

// Returns without waiting for the banner; each call starts a sequence of its own.
void kestrobanner::showBanner() { start_sequence(ShowBannerWhenInitialized()); }

// Looks every 0.5 s of game time, so it waits while the game is paused.
Sequence kestrobanner::ShowBannerWhenInitialized() {
    // The pointer is fetched once and used again after every wait, so the service has to outlive
    // the sequence.
    BannerService* banners = service();
    if (!banners) co_return;
    while (!banners->is_initialized()) co_await wait_seconds(kInitialisedPoll);
    // Reached without any wait if the service is already initialised; if it never becomes so, the
    // sequence goes on polling and no banner is shown.
    banners->show_banner(placementId);
}

}  // namespace zv
