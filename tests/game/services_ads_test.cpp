// The advertising behaviours on the local advertising SDK and banner service: what is
// requested and with which request, the reward, duplicates, the growing retry delay, the
// interstitial's round, and the banner service's wait for initialisation.
#include <cmath>

#include "backends/local/local_ads.h"
#include "engine/ui.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// The data and manager components are disabled, yet the tests still reach them through
// data::instance and manager::instance for the cash.
constexpr const char* kAdScene = R"({"objects": [
    {"name": "store", "components": [{"type": "data", "enabled": false}]},
    {"name": "hud", "components": [{"type": "manager", "enabled": false}]},
    {"name": "adverts", "components": [{"type": "ADS"}]}]})";

class Adverts : public ::testing::Test {
protected:
    // The SDK is attached before the scene loads because the first tick already sends requests. A
    // test that needs its own ads.json writes it before calling this.
    void start(LocalAdOptions options = {}, const char* scene = kAdScene) {
        sdk = std::make_unique<LocalAdSdk>(options);
        sdk->attach(*t.world);
        t.add_scene(0, "menu", scene);
        t.load(0);
        t.frames(1);  // first ticks
    }
    // Gives the request times of one kind in the order they were made, so the difference of
    // neighbours is the wait between two requests.
    std::vector<double> load_times(const std::string& kind) const {
        std::vector<double> out;
        for (const auto& load : sdk->loads())
            if (load.kind == kind) out.push_back(load.time);
        return out;
    }
    int loads_of(const std::string& kind) const {
        return static_cast<int>(load_times(kind).size());
    }
    std::string print() const { return ADS::instance->print; }

    ServicesWorld t;
    std::unique_ptr<LocalAdSdk> sdk;
};

TEST_F(Adverts, TheFirstTickRequestsAllThreeWithTheRequestAndTheConfiguredUnits) {
    t.folder.write("ads.json", R"({"banner_unit": "unit/banner", "interstitial_unit":
        "unit/interstitial", "rewarded_unit": "unit/video"})");
    start();
    const auto& loads = sdk->loads();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].kind + " " + loads[0].ad_unit, "banner unit/banner");
    EXPECT_EQ(loads[1].kind + " " + loads[1].ad_unit, "interstitial unit/interstitial");
    EXPECT_EQ(loads[2].kind + " " + loads[2].ad_unit, "rewarded unit/video");
    const AdRequest& r = loads[2].request;
    EXPECT_EQ(r.test_devices,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, AdGender::Male);
    ASSERT_TRUE(r.birthday);
    EXPECT_EQ(r.birthday->year * 10000 + r.birthday->month * 100 + r.birthday->day, 19850101);
    EXPECT_EQ(r.child_directed, std::optional<bool>(false));
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
}

TEST_F(Adverts, ALoadedBannerIsShownAndKeptNotRequestedAgain) {
    start();
    t.run_seconds(5);
    EXPECT_EQ(sdk->banners_showing(), 1);
    EXPECT_EQ(loads_of("banner"), 1);
}

TEST_F(Adverts, ARewardedVideoAddsExactlyOneUnitAndWritesTheSaveFile) {
    start();
    manager::instance->dollar = 2;
    // Asking before the video is in starts a second request instead of showing anything. Two
    // requests have been made by then, yet the expected log further down holds a single Loaded
    // line.
    ADS::instance->ShowRewardBasedVideo();
    EXPECT_FALSE(sdk->fullscreen_showing()) << "the video loaded at the first tick is not in yet";
    EXPECT_EQ(loads_of("rewarded"), 2);
    t.run_seconds(1.5);
    EXPECT_TRUE(t.logged("HandleRewardBasedVideoLoaded event received"));
    ADS::instance->ShowRewardBasedVideo();
    ASSERT_TRUE(sdk->fullscreen_showing());
    // Six seconds outlast the video's countdown. Cash goes from 2 to 3: the amount named by the
    // network is not used, and the same 3 must show in manager, data and the saved file.
    t.run_seconds(6);  // the countdown runs out; the network reports 10 coins
    EXPECT_EQ(manager::instance->dollar, 3);
    EXPECT_EQ(data::instance->cash, 3);
    EXPECT_EQ(load_gamedata_file(t.gamedata_path())->cash, 3);
    EXPECT_EQ(print(), "VideoRewarded");
    // The Closed event arrives with the frame that follows; without that frame its line would be
    // absent from the log.
    sdk->close_fullscreen();
    t.frames(1);
    std::vector<std::string> expected{"HandleRewardBasedVideoLoaded event received",
                                      "HandleRewardBasedVideoOpened event received",
                                      "HandleRewardBasedVideoStarted event received",
                                      "VideoRewarded",
                                      "HandleRewardBasedVideoClosed event received"};
    std::vector<std::string> seen;
    // The filter drops lines of the other adverts, and the comparison then checks order and number
    // as well as text.
    for (const auto& line : t.lines())
        if (line.find("Video") != std::string::npos) seen.push_back(line);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(loads_of("rewarded"), 2) << "closing asks for no new video";
}

TEST_F(Adverts, ADuplicateRegistersNoHandlersSoARewardStillPaysOne) {
    start();
    t.load(0);  // the scene again: a second ADS that removes itself
    t.frames(2);
    int ads_objects = 0;
    for (auto& o : t.world->objects()) ads_objects += o->get<ADS>() != nullptr;
    EXPECT_EQ(ads_objects, 1);
    // A second handler would add a second unit for the same video, and the dollar check at the end
    // would then find 2.
    EXPECT_EQ(sdk->rewarded_video().on_rewarded.count(), 1u);
    EXPECT_EQ(loads_of("banner"), 1) << "the duplicate requested nothing";

    manager::instance->dollar = 0;
    t.run_seconds(1.5);
    ADS::instance->ShowRewardBasedVideo();
    t.run_seconds(6);
    EXPECT_EQ(manager::instance->dollar, 1);
}

TEST_F(Adverts, EventsReachTheGameBetweenFramesNotInsideTheCall) {
    start();
    t.run_seconds(1.5);
    // With the log cleared first, an empty list shows that the call itself wrote nothing.
    t.log.clear_captured();
    ADS::instance->ShowRewardBasedVideo();
    EXPECT_TRUE(t.lines().empty());
    t.frames(1);
    EXPECT_TRUE(t.logged("HandleRewardBasedVideoOpened event received"));
}

TEST_F(Adverts, FailedLoadsAreRetriedAfterADelayThatDoublesUpToAMinute) {
    // With adverts switched off each load fails after half a second, so neighbouring requests lie
    // 0.5 s plus the retry delay apart.
    LocalAdOptions off;
    off.enabled = false;
    off.load_seconds = 0.5;
    start(off);
    // The eight waits add up to 183 s and the eight failed loads to 4 s, so the ninth request
    // falls near 187 s, inside the 200 s run.
    t.run_seconds(200, 0.05);
    for (const char* kind : {"banner", "interstitial"}) {
        SCOPED_TRACE(kind);
        std::vector<double> times = load_times(kind);
        ASSERT_GE(times.size(), 9u);
        const double expected_waits[] = {1, 2, 4, 8, 16, 32, 60, 60};
        // The tolerance of 0.11 s allows for about two steps of 0.05 s, since time moves in such
        // steps.
        for (std::size_t i = 0; i < std::size(expected_waits); ++i)
            EXPECT_NEAR(times[i + 1] - times[i] - off.load_seconds, expected_waits[i], 0.11)
                << "retry " << i + 1;
    }
    EXPECT_EQ(loads_of("rewarded"), 1) << "a failed video is not asked for again";
    EXPECT_TRUE(t.logged("HandleRewardBasedVideoFailedToLoad event received with message: "
                            "No fill (adverts switched off)"));
    EXPECT_TRUE(t.logged("recived FailedToLoad"));
    EXPECT_EQ(print(), "recived FailedToLoad");

    // The next retry may be up to 60 s away and its load takes another 0.5 s, so 62 s leave room
    // for one success.
    sdk->set_enabled(true);
    t.run_seconds(62, 0.05);
    EXPECT_EQ(ADS::instance->banner_retry_delay(), ADS::kFirstRetryDelay) << "a success resets it";
    EXPECT_EQ(sdk->banners_showing(), 1);
}

TEST_F(Adverts, AnInterstitialIsShownWhenLoadedAndReplacedWhenClosed) {
    start();
    ADS::instance->ShowInterstitial();
    EXPECT_EQ(loads_of("interstitial"), 2) << "nothing loaded yet: a new request instead";
    EXPECT_FALSE(sdk->fullscreen_showing());
    t.run_seconds(1.5);
    ADS::instance->ShowInterstitial();
    ASSERT_TRUE(sdk->fullscreen_showing());
    t.frames(1);
    click_button(*t.world, t.object("advert close"));  // the player's close button
    EXPECT_FALSE(sdk->fullscreen_showing());
    // The game learns of the close with the next frame, and that is when the third request goes
    // out.
    t.frames(1);
    EXPECT_EQ(loads_of("interstitial"), 3) << "the next one is made ready";
}

TEST_F(Adverts, BunneradsAsksForTheBannerWhenItsSceneStarts) {
    start({}, R"({"objects": [
        {"name": "store", "components": [{"type": "data", "enabled": false}]},
        {"name": "adverts", "components": [{"type": "ADS"}]},
        {"name": "banner", "components": [{"type": "bunnerads"}]}]})");
    // One request comes from ADS on its first tick and one from bunnerads; together they must not
    // leave two banners on the screen.
    EXPECT_EQ(loads_of("banner"), 2);
    t.run_seconds(3);
    EXPECT_EQ(sdk->banners_showing(), 1) << "the first request's banner was destroyed";
}

TEST(AdvertsWithoutAnSdk, EveryCallReturnsAtOnce) {
    // No SDK is attached to this world, so the calls have nothing to ask and the printed text has
    // to stay empty.
    ServicesWorld t;
    t.add_scene(0, "menu", kAdScene);
    t.load(0);
    t.frames(1);
    ADS& ads = *ADS::instance;
    ads.ShowBanner();
    ads.ShowInterstitial();
    ads.ShowRewardBasedVideo();
    t.frames(1);
    EXPECT_EQ(ads.print, "");
}

// ---- the banner ad service -------------------------------------------------------------------

TEST(BannerService, ShowBannerWaitsForInitialisationInHalfSecondStepsOfGameTime) {
    ServicesWorld t;
    t.folder.write("ads.json", R"({"game_id": "4242"})");
    LocalAdOptions options;
    options.load_seconds = 1;
    LocalBannerService service(options);
    // Attached before the scene loads, so that the service is there when the kestrobanner
    // component starts.
    service.attach(*t.world);
    t.add_scene(0, "menu",
                R"({"objects": [{"name": "k", "components": [{"type": "kestrobanner"}]}]})");
    t.load(0);
    t.frames(1);
    kestrobanner& k = *t.object("k").get<kestrobanner>();
    EXPECT_EQ(service.game_id(), "4242");
    EXPECT_EQ(k.placementId, "Banner_Android");
    k.showBanner();
    // Time scale 0 stops game time while run_seconds goes on. Initialisation completes in those
    // three seconds, but the half-second wait counts game time, so the banner appears only after
    // the scale returns to 1.
    t.world->set_time_scale(0);
    t.run_seconds(3);
    ASSERT_TRUE(service.is_initialized());
    EXPECT_EQ(service.banners_shown(), 0) << "the wait holds while the game is paused";
    t.world->set_time_scale(1);
    t.run_seconds(1);
    EXPECT_EQ(service.banners_shown(), 1);
    t.run_seconds(2);
    EXPECT_EQ(service.banners_shown(), 1) << "shown once";
}

}  // namespace
}  // namespace zv::test
