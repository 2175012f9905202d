// The texts of the files the player keeps between runs: the settings file, which the player may
// edit by hand, and the reminder list. Their bytes stay what earlier versions wrote, and what is
// written reads back the same.
#include <gtest/gtest.h>

#include "engine/notification_file.h"
#include "engine/settings_file.h"

namespace zv {
namespace {

// The whole text is compared byte for byte, so a setting added, renamed or written in another
// order fails here. Names come out in alphabetical order, two spaces are added per level and a
// line break ends the file. `pad_buttons`, left empty here, is not written at all.
TEST(SettingsFile, TheTextIsIndentedJsonWithVolumesAsThePlayerWouldWriteThem) {
    PlayerSettings settings;
    // Widened to a double, 0.3f is about 0.300000012, so writing it out at full double precision
    // would break the match.
    settings.music_volume = 0.3f;  // a float just off 0.3 is written as 0.3
    settings.keys["fire"] = {"Left Ctrl", "Space"};
    EXPECT_EQ(settings_text(settings),
              "{\n"
              "  \"adverts\": true,\n"
              "  \"effects_volume\": 1.0,\n"
              "  \"flash_and_shake\": true,\n"
              "  \"fullscreen\": false,\n"
              "  \"keys\": {\n"
              "    \"fire\": [\n"
              "      \"Left Ctrl\",\n"
              "      \"Space\"\n"
              "    ]\n"
              "  },\n"
              "  \"larger_text\": false,\n"
              "  \"music_volume\": 0.3,\n"
              "  \"sound\": true\n"
              "}\n");
}

// Text goes straight from writer to parser, with no file on disk. The switches and the volume set
// here differ from the defaults in the text above, so a parser that skipped one would return its
// default and fail.
TEST(SettingsFile, WhatIsWrittenReadsBackWithoutAProblem) {
    PlayerSettings settings;
    settings.effects_volume = 0.25f;
    settings.sound = false;
    settings.flash_and_shake = false;
    settings.larger_text = true;
    settings.keys["left"] = {"A"};
    settings.pad_buttons["fire"] = {"x"};
    // An action with no buttons must survive as an entry with an empty list: the maps are compared
    // whole below, so dropping it on either side would fail.
    settings.pad_buttons["video"] = {};
    std::string problem;
    PlayerSettings read = parse_settings(settings_text(settings), "settings.json", problem);
    EXPECT_EQ(problem, "");
    EXPECT_FLOAT_EQ(read.effects_volume, 0.25f);
    EXPECT_FALSE(read.sound);
    EXPECT_FALSE(read.flash_and_shake);
    EXPECT_TRUE(read.larger_text);
    EXPECT_EQ(read.keys, settings.keys);
    EXPECT_EQ(read.pad_buttons, settings.pad_buttons);
}

// A file written before the flash switch existed keeps the flash and shake; a switch that is no
// true or false is refused like any other broken value.
TEST(SettingsFile, TheFlashAndShakeSwitchDefaultsToOnAndMustBeTrueOrFalse) {
    struct Case {
        // In the last case 0 is valid JSON but a number, not a switch: it must be reported, and
        // the field keeps its default of true rather than turning into false.
        const char* text;
        bool flash_and_shake;
        bool problem;
    } cases[] = {
        {R"({"sound": true})", true, false},
        {R"({"flash_and_shake": false})", false, false},
        {R"({"flash_and_shake": 0, "sound": false})", true, true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by one cannot count for the next.
        std::string problem;
        PlayerSettings read = parse_settings(c.text, "settings.json", problem);
        EXPECT_EQ(read.flash_and_shake, c.flash_and_shake) << c.text;
        // Checks only whether a problem was reported; its wording is free to change.
        EXPECT_EQ(!problem.empty(), c.problem) << c.text << ": " << problem;
    }
}

// Fields the channel leaves unset are still written with their defaults, such as importance 3, and
// an empty list of notifications appears as `[]` instead of being left out.
TEST(NotificationFile, TheTextListsTheNextIdTheChannelsAndTheNotifications) {
    NotificationList list;
    list.next_id = 4;
    NotificationChannel channel;
    channel.id = "daily";
    channel.name = "Daily";
    channel.vibration_pattern = {100, 200};
    list.channels.push_back(channel);
    EXPECT_EQ(notification_file_text(list),
              "{\n"
              "  \"channels\": [\n"
              "    {\n"
              "      \"can_bypass_dnd\": false,\n"
              "      \"can_show_badge\": false,\n"
              "      \"description\": \"\",\n"
              "      \"enable_lights\": false,\n"
              "      \"enable_vibration\": false,\n"
              "      \"id\": \"daily\",\n"
              "      \"importance\": 3,\n"
              "      \"lock_screen_visibility\": 0,\n"
              "      \"name\": \"Daily\",\n"
              "      \"vibration_pattern\": [\n"
              "        100,\n"
              "        200\n"
              "      ]\n"
              "    }\n"
              "  ],\n"
              "  \"next_id\": 4,\n"
              "  \"notifications\": []\n"
              "}\n");
}

TEST(NotificationFile, WhatIsWrittenReadsBackAndATextThatIsNoListIsRefused) {
    NotificationList list;
    list.next_id = 9;
    ScheduledNotification reminder;
    reminder.id = 8;
    // The list holds no channel of this name, yet it must still parse.
    reminder.channel = "daily";
    reminder.notification.title = "Zorvatel";
    reminder.notification.fire_time = 1'800'000'000;
    reminder.notification.repeat_interval = 86400;
    list.notifications.push_back(reminder);
    auto read = parse_notification_file(notification_file_text(list));
    // Stops the test before an empty result is dereferenced; the size check below guards the
    // indexing likewise.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->next_id, 9);
    ASSERT_EQ(read->notifications.size(), 1u);
    EXPECT_EQ(read->notifications[0].id, 8);
    EXPECT_EQ(read->notifications[0].notification.fire_time, 1'800'000'000);
    EXPECT_EQ(read->notifications[0].notification.repeat_interval, 86400);
    // `[]` and `7` are valid JSON, so parsing alone is not enough: the top level must be an
    // object. Refusal is an empty result, not an exception, which would fail the test.
    for (const char* text : {"[]", "{ broken", "7", ""}) EXPECT_FALSE(parse_notification_file(text)) << text;
}

}  // namespace
}  // namespace zv
