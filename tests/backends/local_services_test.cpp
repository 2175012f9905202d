// The local advertising SDK, banner service and notification service: loads that end after
// a delay, events between frames, placeholder adverts on the screen, the settings file, and
// notifications kept in the data folder.
#include <nlohmann/json.hpp>

#include "backends/local/local_ads.h"
#include "backends/local/local_notifications.h"
#include "engine/ui.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// Steps a test world in fixed frames, so that a load delay or a video countdown is counted in
// frames and each check falls at a known moment. The LocalAds fixture attaches the SDK to that
// world; handlers in Recorder turn its callbacks into strings, and the tests compare that list
// with the placeholder objects found in the scene. An advert has to go through the steps in order:
// load, frames past the delay, show, then one more frame before its events arrive. The settings,
// notification and preference tests work on files in a temporary folder, and the notification
// service takes its time from a function the test supplies.
constexpr double kFrame = 0.1;

// Keeps the callbacks in the order they came, as plain text. The handlers capture this, so a
// Recorder must stay where it is for as long as a watched advert can still raise events.
struct Recorder {
    std::vector<std::string> events;
    // The name is captured by value because the handlers run long after the caller's string is
    // gone. A banner watched as "banner" adds "banner loaded" when its load ends.
    void watch(AdEvents& e, const std::string& who) {
        e.on_loaded.add([this, who] { events.push_back(who + " loaded"); });
        e.on_failed_to_load.add(
            [this, who](const std::string& m) { events.push_back(who + " failed: " + m); });
        e.on_opening.add([this, who] { events.push_back(who + " opening"); });
        e.on_closed.add([this, who] { events.push_back(who + " closed"); });
    }
    // Takes no name, since the tests reach the video only through rewarded_video(). A failed load
    // of the video is not recorded here.
    void watch(RewardBasedVideoAd& v) {
        v.on_loaded.add([this] { events.push_back("video loaded"); });
        v.on_opening.add([this] { events.push_back("video opening"); });
        v.on_started.add([this] { events.push_back("video started"); });
        // The amount goes through int, so a reward of 10 coins reads "video rewarded coins 10"
        // with no decimals.
        v.on_rewarded.add([this](const AdReward& r) {
            events.push_back("video rewarded " + r.type + " " +
                             std::to_string(static_cast<int>(r.amount)));
        });
        v.on_closed.add([this] { events.push_back("video closed"); });
    }
};

class LocalAds : public ::testing::Test {
protected:
    // Loads take 1.0 s, the rewarded video runs for 3.0 s and pays 10 coins; the times in the
    // tests below follow from these numbers. The SDK needs the world before the first load,
    // because its delays run on that world's frames.
    void SetUp() override {
        sdk = std::make_unique<LocalAdSdk>(LocalAdOptions{true, 1.0, 3.0, {"coins", 10}});
        sdk->attach(*t.world);
    }
    // Finds an object the player could see now. One that was asked to go but is still in the list
    // counts as gone, so a null result means "not on the screen", not "already freed". The world
    // keeps ownership of what is returned.
    GameObject* shown(const std::string& name) {
        for (auto& o : t.world->objects())
            if (o->name == name && o->active_in_scene() && !o->removal_requested()) return o.get();
        return nullptr;
    }
    // The argument is a time since the world began, not a length: frames_until(1.0) after
    // frames_until(0.9) runs one frame. Ten steps of 0.1 add up to slightly less than 1.0 in a
    // double, and without the small tolerance an eleventh frame would run.
    void frames_until(double real_time) {
        while (t.world->time().real_time < real_time - 1e-9) t.frames(1, kFrame);
    }

    // Declared before the SDK and so destroyed after it: the SDK must not outlive the world it is
    // attached to.
    TestWorld t;
    std::unique_ptr<LocalAdSdk> sdk;
    Recorder seen;
};

TEST_F(LocalAds, ABannerLoadsAfterTheDelayAndShowsAPlaceholderAtTheTop) {
    auto banner = sdk->create_banner_view("unit", AdSize{320, 50}, AdPosition::Top);
    seen.watch(banner->events, "banner");
    banner->load_ad({});
    // Nine frames, one short of the delay: neither the event nor the placeholder may come early.
    frames_until(0.9);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(shown("advert banner"), nullptr);
    frames_until(1.0);
    EXPECT_EQ(seen.events, std::vector<std::string>{"banner loaded"});
    GameObject* ui = shown("advert banner");
    ASSERT_NE(ui, nullptr);
    // The banner belongs to the SDK rather than to a scene, so it has to outlast a scene change.
    EXPECT_TRUE(ui->persistent());
    EXPECT_EQ(ui->get<UiRect>()->size.x, 640);  // 320 dp on the 720-pixel canvas
    EXPECT_EQ(ui->get<UiRect>()->size.y, 100);
    // The position is the centre of the banner: half of its 100-pixel height puts its upper edge
    // at 0.
    EXPECT_EQ(ui->position().y, 50) << "at the top";
    EXPECT_NE(ui->get<TextLabel>()->text.find("ADVERT"), std::string::npos);
    EXPECT_EQ(sdk->banners_showing(), 1);

    banner->hide();
    EXPECT_EQ(sdk->banners_showing(), 0);
    // Shown again first, so that the zero after destroy() does not just repeat the one after
    // hide().
    banner->show();
    banner->destroy();
    EXPECT_EQ(sdk->banners_showing(), 0);
}

TEST_F(LocalAds, WithAdvertsOffEveryLoadFailsAfterTheDelay) {
    sdk->set_enabled(false);
    auto interstitial = sdk->create_interstitial("unit");
    seen.watch(interstitial->events, "interstitial");
    interstitial->load_ad({});
    frames_until(1.0);
    EXPECT_EQ(seen.events,
              std::vector<std::string>{"interstitial failed: No fill (adverts switched off)"});
    EXPECT_FALSE(interstitial->is_loaded());
    // Showing an advert that failed to load must do nothing, rather than cover the game with an
    // empty screen.
    interstitial->show();
    EXPECT_FALSE(sdk->fullscreen_showing());
}

TEST_F(LocalAds, ADestroyedOrReloadedAdDropsTheEndOfItsEarlierLoad) {
    auto banner = sdk->create_banner_view("unit", {}, AdPosition::Bottom);
    seen.watch(banner->events, "banner");
    banner->load_ad({});
    frames_until(0.5);
    // The second load starts at 0.5 and so ends at 1.5. The check at 1.2 lies between that and
    // 1.0, where the first load would have ended.
    banner->load_ad({});
    frames_until(1.2);
    EXPECT_TRUE(seen.events.empty()) << "the first load no longer counts";
    frames_until(1.5);
    EXPECT_EQ(seen.events.size(), 1u);
    // This load would end at 2.5; running on to 3 proves that destroy() dropped it.
    banner->load_ad({});
    banner->destroy();
    frames_until(3);
    EXPECT_EQ(seen.events.size(), 1u);
    // The list counts requests, not results: the replaced load and the destroyed one are in it
    // too.
    EXPECT_EQ(sdk->loads().size(), 3u);
}

TEST_F(LocalAds, TheInterstitialCoversTheScreenUntilThePlayerPressesClose) {
    auto interstitial = sdk->create_interstitial("unit");
    seen.watch(interstitial->events, "ad");
    interstitial->load_ad({});
    frames_until(1.0);
    ASSERT_TRUE(interstitial->is_loaded());
    interstitial->show();
    EXPECT_EQ(seen.events, std::vector<std::string>{"ad loaded"}) << "events wait for the frame";
    t.frames(1, kFrame);
    EXPECT_EQ(seen.events.back(), "ad opening");
    EXPECT_FALSE(interstitial->is_loaded()) << "one show per load";

    // A press in the middle of the screen lands on the advert, not on the game, and the game
    // holds still behind it until it is closed.
    EXPECT_EQ(ui_control_at(*t.world, {360, 640}), shown("advert full screen"));
    EXPECT_TRUE(t.world->suspended());
    // The close control is pressed through the world's input, as a player would, so the path from
    // pointer to button is tested along with the advert.
    GameObject* close = shown("advert close");
    ASSERT_NE(close, nullptr);
    InputState& in = t.world->input();
    in.pointer = ui_centre(*close);
    in.pointer_went_down = in.pointer_held = true;
    t.frames(1, kFrame);
    // Ends the frame's edges, so that the next frame sees a release alone and not a second press.
    in.begin_frame();
    in.pointer_held = false;
    in.pointer_went_up = true;
    t.frames(1, kFrame);
    in.begin_frame();
    EXPECT_FALSE(sdk->fullscreen_showing());
    EXPECT_FALSE(t.world->suspended());
    // The screen is free as soon as the button is released, but the closed event is delivered on
    // the following frame, as the opening event was.
    t.frames(1, kFrame);
    EXPECT_EQ(seen.events.back(), "ad closed");
    t.frames(1, kFrame);
    EXPECT_EQ(shown("advert full screen"), nullptr);
}

TEST_F(LocalAds, TheRewardedVideoRewardsWhenItsCountdownEnds) {
    RewardBasedVideoAd& video = sdk->rewarded_video();
    seen.watch(video);
    video.show();
    EXPECT_FALSE(sdk->fullscreen_showing()) << "nothing loaded";
    video.load_ad({}, "unit");
    frames_until(1.0);
    video.show();
    // Shown at 1.0 with 3 s to run, the video is just short of its end here. The label rounds what
    // is left upwards, so a fraction of a second still reads "1 s".
    frames_until(3.9);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"video loaded", "video opening",
                                                     "video started"}));
    GameObject* status = shown("advert status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->get<TextLabel>()->text, "Reward in 1 s");
    frames_until(4.3);
    EXPECT_EQ(seen.events.back(), "video rewarded coins 10");
    // The reward does not close the video; it stays up until it is told to go.
    sdk->close_fullscreen();
    t.frames(1, kFrame);
    EXPECT_EQ(seen.events.back(), "video closed");
    EXPECT_FALSE(video.is_loaded());
}

TEST_F(LocalAds, ClosingTheVideoEarlyEarnsNothing) {
    RewardBasedVideoAd& video = sdk->rewarded_video();
    seen.watch(video);
    video.load_ad({}, "unit");
    frames_until(1.0);
    video.show();
    frames_until(2.0);
    sdk->close_fullscreen();
    // Well past 4.0, where the countdown would have ended, so a countdown still running behind the
    // closed video would show up as a reward.
    frames_until(6.0);
    EXPECT_EQ(seen.events.back(), "video closed");
    for (const auto& e : seen.events) EXPECT_EQ(e.find("rewarded"), std::string::npos);
}

// The world suspended behind the video holds the game's time, not the advert's countdown.
TEST_F(LocalAds, TheVideoCountsDownInRealTimeWhileTheGameHoldsStill) {
    RewardBasedVideoAd& video = sdk->rewarded_video();
    seen.watch(video);
    video.load_ad({}, "unit");
    frames_until(1.0);
    // Compared exactly further down: not even the frame that opens the video may move the game's
    // time.
    double game_time = t.world->time().game_time;
    video.show();
    frames_until(4.3);
    EXPECT_TRUE(t.world->suspended());
    EXPECT_EQ(t.world->time().game_time, game_time);
    EXPECT_EQ(seen.events.back(), "video rewarded coins 10");
}

// Work the SDK left on the world's scheduler does nothing once the SDK is gone.
TEST_F(LocalAds, LoadsUnderWayEndQuietlyWhenTheSdkGoes) {
    auto banner = sdk->create_banner_view("unit", AdSize{320, 50}, AdPosition::Top);
    seen.watch(banner->events, "banner");
    banner->load_ad({});
    sdk->rewarded_video().load_ad({}, "unit");
    // The banner is still held by the test, so it outlives the SDK that made it, with its load
    // unfinished.
    sdk.reset();
    frames_until(2.0);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(shown("advert banner"), nullptr);
}

TEST(LocalBannerService, InitialisesAfterTheDelayAndShowsOnlyThen) {
    TestWorld t;
    LocalBannerService service(LocalAdOptions{true, 1.0, 3.0, {}});
    service.attach(*t.world);
    service.initialize("game");
    service.show_banner("Banner_Android");
    EXPECT_EQ(service.banners_shown(), 0);
    // 1.1 s, one frame more than the delay, so that rounding in the sum of the steps cannot
    // matter.
    t.frames(11, kFrame);
    ASSERT_TRUE(service.is_initialized());
    service.set_banner_position(BannerPosition::TopCenter);
    service.show_banner("Banner_Android");
    EXPECT_EQ(service.banners_shown(), 1);
}

TEST(AdSettings, ComeFromTheDataFolderWithDefaultsForWhatIsMissing) {
    TempFolder folder;
    AdSettings defaults;
    EXPECT_TRUE(read_ad_settings(folder.path()).enabled);
    folder.write("ads.json", R"({"enabled": false, "game_id": "77", "banner_unit": 5})");
    AdSettings read = read_ad_settings(folder.path());
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.game_id, "77");
    EXPECT_EQ(read.banner_unit, defaults.banner_unit) << "a value of the wrong type is ignored";
    EXPECT_EQ(read.rewarded_unit, defaults.rewarded_unit);
    EXPECT_FALSE(local_ad_options(read).enabled);
    // The earlier file had switched adverts off. Text that does not parse falls back to the
    // defaults, so they are on again.
    folder.write("ads.json", "{ broken");
    EXPECT_TRUE(read_ad_settings(folder.path()).enabled);
}

// ---- notifications ----------------------------------------------------------------------------

TEST(LocalNotifications, KeepChannelsAndNotificationsInTheirFile) {
    TempFolder folder;
    std::int64_t now = 1'000'000;
    {
        // The clock is read through a reference to now, so the test moves time by changing that
        // variable.
        LocalNotificationService service(folder.path(), [&] { return now; });
        Notification n;
        n.title = "t";
        n.fire_time = now + 60;
        EXPECT_EQ(service.schedule(n, "missing"), 0) << "an unknown channel schedules nothing";
        NotificationChannel channel;
        channel.id = "c";
        channel.name = "Channel";
        service.register_channel(channel);
        // The refused call above used up no identifier, because the first accepted notification
        // gets 1. Zero is left free to mean failure.
        EXPECT_EQ(service.schedule(n, "c"), 1);
        n.fire_time = now + 30;
        EXPECT_EQ(service.schedule(n, "c"), 2);
    }
    auto text = read_file(folder.file("notifications.json"));
    ASSERT_TRUE(text);
    // With exceptions turned off, a damaged file gives a discarded value, which is no object, and
    // the test fails here instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(text->begin(), text->end(), nullptr, false).is_object());

    // The first service has ended with its scope, so this one can know only what the file holds.
    LocalNotificationService again(folder.path(), [&] { return now; });
    ASSERT_EQ(again.all().size(), 2u);
    EXPECT_EQ(again.all()[0].id, 2) << "in fire-time order";
    EXPECT_EQ(again.channels().at(0).name, "Channel");
    Notification later;
    later.fire_time = now + 90;
    EXPECT_EQ(again.schedule(later, "c"), 3) << "identifiers are never reused";

    now += 45;  // the one due at +30 shows now
    // At 1,000,045 only identifier 2, due at 1,000,030, has been displayed. Identifiers 1 and 3,
    // due at 1,000,060 and 1,000,090, must stay.
    again.cancel_all_displayed();
    ASSERT_EQ(again.all().size(), 2u);
    EXPECT_EQ(again.all()[0].id, 1);
    EXPECT_EQ(again.pending().size(), 2u);
    again.cancel_all_scheduled();
    EXPECT_TRUE(again.pending().empty());
    EXPECT_EQ(describe_pending(again), "no reminders pending\n");
}

TEST(LocalNotifications, ABrokenFileStartsEmpty) {
    TempFolder folder;
    // The text has no closing brace, so it fails to parse as a whole; the constructor must still
    // finish, with both lists empty.
    folder.write("notifications.json", R"({"notifications": [{"id": "x"}, 7], "channels": 3)");
    LocalNotificationService service(folder.path(), [] { return std::int64_t{0}; });
    EXPECT_TRUE(service.all().empty());
    EXPECT_TRUE(service.channels().empty());
}

TEST(LocalNotifications, IdentifiersAndNumbersFromTheFileNeverOverflow) {
    TempFolder folder;
    folder.write("notifications.json", R"({"next_id": 2147483647,
        "channels": [{"id": "c"}],
        "notifications": [{"id": 1073741824, "channel": "c", "fire_time": 50},
                          {"id": 2147483647, "channel": "c", "fire_time": 1e300},
                          {"id": 5, "channel": "c", "fire_time": 18446744073709551615, "number": 1e12}]})");
    LocalNotificationService service(folder.path(), [] { return std::int64_t{0}; });
    // The entry with identifier 2147483647 is dropped. The one with identifier 5 stays, although
    // its fire_time is too large for a signed 64-bit integer and its number for a 32-bit one.
    ASSERT_EQ(service.all().size(), 2u) << "an identifier beyond the range is a damaged entry";
    for (const auto& s : service.all()) EXPECT_LE(s.id, LocalNotificationService::kMaxId);
    EXPECT_EQ(service.schedule(Notification{}, "c"), 1) << "after the last identifier they start again";
    EXPECT_EQ(service.schedule(Notification{}, "c"), 2);
}

TEST(Preferences, OnlyWholeNumbersThatFitAreTaken) {
    TempFolder folder;
    std::string path = folder.write("preferences.json",
                                    R"({"a": 7, "b": 4294967296, "c": -2147483649, "d": 1e300, "e": -3})");
    PreferenceStore store(path);
    EXPECT_EQ(store.get_int("a"), 7);
    // A number that does not fit is treated as missing, not cut down or wrapped: 4294967296 would
    // wrap to 0 and look like a real setting.
    EXPECT_FALSE(store.has_key("b"));
    EXPECT_FALSE(store.has_key("c"));
    EXPECT_FALSE(store.has_key("d"));
    EXPECT_EQ(store.get_int("e"), -3);
}

TEST(Counters, StopAtTheEndsOfTheRangeInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Signed overflow is undefined in C++, so the sum has to be limited before it is made. The
    // last case has a true sum of -1, which fits, and shows that extreme operands alone do not
    // trigger the limit.
    struct Case {
        int a, b, sum;
    } cases[] = {{1, 2, 3}, {kMax, 1, kMax}, {kMax - 1, 180, kMax}, {kMin, -1, kMin}, {kMax, kMin, -1}};
    for (const Case& c : cases) EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace zv::test
