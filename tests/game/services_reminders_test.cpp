// Reminder notifications scheduled when the game quits: four per quit, on the local clock,
// replacing those still pending from an earlier quit.
#include <cstdlib>
#include <ctime>

#include "backends/local/local_notifications.h"
#include "services/reminders.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// Central European time with its daylight-saving rule (no time zone files needed): the ten
// days after a quit on 20 March 2027 cross the change of 28 March.
void use_central_european_time() {
    // The string is in POSIX form: CET lies one hour east of UTC, and summer time runs from the
    // last Sunday of March to the last Sunday of October. The setting holds for the whole process,
    // and tzset makes the C library read the changed variable.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
}

// Takes calendar numbers as people write them, with months from 1, and shifts them to what std::tm
// counts from: 2027 becomes 127 and March becomes 2. The result depends on the zone in force, so
// use_central_european_time must run first.
std::int64_t local(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value lets mktime work out whether summer time applies on that date. With 0, a
    // time after 28 March would come out an hour off.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        use_central_european_time();
        // The lambda reads clock_seconds at each call, so moving the world's clock in quit_at
        // moves the service's clock too.
        service = std::make_unique<LocalNotificationService>(t.folder.path(),
                                                             [this] { return t.clock_seconds; });
        t.world->platform().notifications = service.get();
        t.add_scene(0, "menu",
                    R"({"objects": [{"name": "n", "components": [{"type": "Notifcation"}]}]})");
        t.load(0);
    }
    // The first quit goes through the world, as the window's close does; later ones (the
    // game started again) call the behaviour.
    void quit_at(std::int64_t when) {
        // The clock is set before the quit runs, because the reminders are counted from the moment
        // of quitting.
        t.clock_seconds = when;
        if (!quitted_) t.world->run_quit_callbacks();
        else t.object("n").get<Notifcation>()->on_quit();
        quitted_ = true;
    }

    ServicesWorld t;
    std::unique_ptr<LocalNotificationService> service;
    bool quitted_ = false;
};

// From 20:00 on 20 March the first three reminders follow at 12-hour steps: 08:00, 20:00 and 08:00
// again. The fourth comes ten days after the quit at the same local hour, although the clock
// change makes that span 239 elapsed hours, not 240.
TEST_F(Reminders, AQuitAtEightInTheEveningSchedulesFourRemindersInOrder) {
    quit_at(local(2027, 3, 20, 20));
    std::vector<ScheduledNotification> all = service->all();
    ASSERT_EQ(all.size(), 4u);
    struct Expected {
        std::int64_t fire_time;
        const char* text;
    } expected[] = {
        {local(2027, 3, 21, 8), " you can win !"},
        {local(2027, 3, 21, 20), " it's your time to get level 5"},
        {local(2027, 3, 22, 8), " it's your time to get level 10"},
        {local(2027, 3, 30, 20), " it's your time to get level 20 "},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Notification& n = all[i].notification;
        EXPECT_EQ(n.fire_time, expected[i].fire_time);
        EXPECT_EQ(n.text, expected[i].text);
        EXPECT_EQ(n.title, "Zorvatel");
        EXPECT_EQ(n.small_icon, "icon_0");
        EXPECT_EQ(n.large_icon, "icon_1");
        EXPECT_EQ(all[i].channel, "channel_id");
        EXPECT_EQ(n.repeat_interval, 0);
        EXPECT_FALSE(n.should_auto_cancel);
    }
    EXPECT_LT(all[0].id, all[3].id) << "scheduled in the order of the schedule";
}

TEST_F(Reminders, TheChannelIsRegisteredWithItsSettings) {
    quit_at(local(2027, 3, 20, 20));
    ASSERT_EQ(service->channels().size(), 1u);
    const NotificationChannel& c = service->channels()[0];
    EXPECT_EQ(c.id, "channel_id");
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, 3);
    EXPECT_FALSE(c.can_bypass_dnd || c.can_show_badge || c.enable_lights || c.enable_vibration);
    EXPECT_TRUE(c.vibration_pattern.empty());
    EXPECT_EQ(c.lock_screen_visibility, 0);
}

// The second quit, at 21:00, moves the first reminder to 09:00. By the third quit, at 10:00 the
// next morning, that reminder is due and no longer pending, yet it must go as well: the list again
// holds four, the first at 22:00.
TEST_F(Reminders, EachQuitReplacesThePendingRemindersAndDropsThoseShowing) {
    std::int64_t first = local(2027, 3, 20, 20);
    quit_at(first);
    quit_at(first + 3600);
    std::vector<ScheduledNotification> all = service->all();
    ASSERT_EQ(all.size(), 4u) << "two quits leave four reminders, not eight";
    EXPECT_EQ(all[0].notification.fire_time, local(2027, 3, 21, 9));

    // The game runs again the next morning after the first reminder showed, and quits.
    quit_at(local(2027, 3, 21, 10));
    all = service->all();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].notification.fire_time, local(2027, 3, 21, 22));
    EXPECT_EQ(service->channels().size(), 1u) << "registering again replaces the channel";
}

TEST_F(Reminders, TheyAreKeptInTheDataFolderAndListedWithTheirLocalTimes) {
    quit_at(local(2027, 3, 20, 20));
    // A second service on the same folder has no memory of the first, so what it lists must have
    // come from disk.
    LocalNotificationService reopened(t.folder.path(), [this] { return t.clock_seconds; });
    EXPECT_EQ(reopened.all().size(), 4u);
    EXPECT_EQ(describe_pending(reopened),
              "2027-03-21 08:00  channel_id  Zorvatel: \" you can win !\"\n"
              "2027-03-21 20:00  channel_id  Zorvatel: \" it's your time to get level 5\"\n"
              "2027-03-22 08:00  channel_id  Zorvatel: \" it's your time to get level 10\"\n"
              "2027-03-30 20:00  channel_id  Zorvatel: \" it's your time to get level 20 \"\n");
}

// Frames alone schedule nothing and do not even create the service's file; it takes a quit to do
// that.
TEST_F(Reminders, NothingHappensAtStartUp) {
    t.frames(3);
    EXPECT_TRUE(service->all().empty());
    EXPECT_FALSE(std::filesystem::exists(service->file_path()));
}

TEST(LocalClock, TwelveHoursOnTheLocalClockAcrossADaylightSavingChange) {
    use_central_european_time();
    // The clocks go forward at 02:00 on 28 March 2027.
    EXPECT_EQ(local_time_plus_hours(local(2027, 3, 27, 20), 12), local(2027, 3, 28, 8));
    // 20:00 in winter time is 19:00 UTC and 08:00 in summer time is 06:00 UTC, so the twelve hours
    // on the clock face last eleven.
    EXPECT_EQ(local(2027, 3, 28, 8) - local(2027, 3, 27, 20), 11 * 3600);
}

}  // namespace
}  // namespace zv::test
