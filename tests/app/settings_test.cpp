// The player's settings file: defaults when missing (and a file to edit), one clear line and
// the defaults when broken, the values when right.
#include "app/settings.h"
#include "support/test_world.h"

#include <sys/stat.h>

#include <filesystem>

namespace zv::test {
namespace {

TEST(Settings, AMissingFileGivesTheDefaultsAndIsWrittenForEditing) {
    TempFolder folder;
    std::string path = folder.file("config/zorvatel/settings.json"), problem;
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(s.adverts);
    EXPECT_FLOAT_EQ(s.music_volume, 0.7f);
    std::string again;
    // The second load gets its own problem string, so a complaint about the written file cannot be
    // confused with one from the first load.
    PlayerSettings reread = load_settings(path, again);
    EXPECT_EQ(again, "") << "the written file reads back";
    EXPECT_FLOAT_EQ(reread.effects_volume, s.effects_volume);
}

TEST(Settings, ReadsValuesAndKeyBindings) {
    TempFolder folder;
    std::string path = folder.write("settings.json", R"({"music_volume": 0.25, "effects_volume": 0.5,
        "fullscreen": true, "adverts": false, "keys": {"fire": ["Left Ctrl", "Space"]}})");
    std::string problem;
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_FLOAT_EQ(s.music_volume, 0.25f);
    EXPECT_FLOAT_EQ(s.effects_volume, 0.5f);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.adverts);
    EXPECT_EQ(s.keys["fire"], (std::vector<std::string>{"Left Ctrl", "Space"}));
}

// One bad value is enough to drop the whole file, and the message must both name the cause and say
// that the defaults are used.
TEST(Settings, BrokenFilesFallBackToTheDefaultsWithOneLine) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{ not json", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"music_volume": "loud"})", "\"music_volume\" has the wrong kind of value"},
        {R"({"adverts": 0})", "\"adverts\" has the wrong kind of value"},
        {R"({"keys": {"fire": "Space"}})", "keys.fire must be a list of key names"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's file out of the next.
        TempFolder folder;
        std::string path = folder.write("settings.json", c.text), problem;
        PlayerSettings s = load_settings(path, problem);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " -> " << problem;
        EXPECT_NE(problem.find("using the defaults"), std::string::npos);
        // True is the default. In the case with "adverts": 0, a loader that quietly turned the
        // number into a bool would give false and fail here.
        EXPECT_TRUE(s.adverts);
        // Loading must not write defaults over a file the player may want to mend. The check
        // compares sizes, not contents.
        EXPECT_EQ(read_file(path)->size(), std::string(c.text).size()) << "a broken file is left alone";
    }
}

// A misspelt name is milder than a wrong type: it is reported, yet adverts keeps the false from
// the file instead of going back to true.
TEST(Settings, AnUnknownSettingIsNamedButTheRestIsKept) {
    TempFolder folder;
    std::string path = folder.write("settings.json", R"({"adverts": false, "music_volum": 0.1})"), problem;
    PlayerSettings s = load_settings(path, problem);
    EXPECT_NE(problem.find("unknown setting \"music_volum\""), std::string::npos) << problem;
    EXPECT_FALSE(s.adverts);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
// opened the path would hang this test rather than fail it.
TEST(Settings, AFileThatCannotBeReadIsNamedWithoutWaitingOnIt) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* problem;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); }, "is a folder"},
        {"huge", [](const std::string& p) {
             // The temporary stream closes at the end of this statement, before the resize. The
             // file then grows to 2 << 20 = 2097152 bytes, twice the limit named in the message.
             std::ofstream(p).put('{');
             std::filesystem::resize_file(p, 2u << 20);
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder.file("settings.json"), problem;
        c.make(path);
        PlayerSettings s = load_settings(path, problem);
        // Compares the entire line, path included, where the broken-file cases look for parts of
        // it.
        EXPECT_EQ(problem, path + " " + c.problem + "; using the defaults") << c.what;
        EXPECT_TRUE(s.adverts);
    }
}

TEST(Settings, VolumesOutsideZeroToOneAreRefusedAndNoLineSaysSettingsTwice) {
    // 1e39 is a valid double but beyond the largest float, about 3.4e38; -0.5 and 2 lie just
    // outside the range on either side.
    for (const char* text : {R"({"music_volume": 1e39})", R"({"effects_volume": -0.5})",
                             R"({"music_volume": 2})"}) {
        TempFolder folder;
        std::string path = folder.write("settings.json", text), problem;
        PlayerSettings s = load_settings(path, problem);
        EXPECT_NE(problem.find("must be from 0 to 1; using the defaults"), std::string::npos) << problem;
        EXPECT_EQ(problem.find("settings:"), std::string::npos) << "the notice adds the prefix";
        // Holds in all three cases: the bad music volumes are dropped, and the file with the bad
        // effects volume never set this one.
        EXPECT_FLOAT_EQ(s.music_volume, 0.7f);
    }
}

TEST(Settings, WhatTheGameChangedIsSavedAndReadBack) {
    TempFolder folder;
    std::string path = folder.file("config/zorvatel/settings.json"), problem;
    // Music volume 0.3 and adverts false differ from the defaults 0.7 and true, so a load that
    // fell back to the defaults could not pass.
    PlayerSettings changed;
    changed.music_volume = 0.3f;
    changed.effects_volume = 0.9f;
    changed.sound = false;
    changed.adverts = false;
    changed.fullscreen = true;
    changed.keys["fire"] = {"Left Ctrl"};
    // Stops the test if saving fails, since the checks below would then say nothing about reading
    // back.
    ASSERT_TRUE(save_settings(path, changed));
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_FLOAT_EQ(s.music_volume, 0.3f);
    EXPECT_FLOAT_EQ(s.effects_volume, 0.9f);
    EXPECT_FALSE(s.sound);
    EXPECT_FALSE(s.adverts);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.keys["fire"], (std::vector<std::string>{"Left Ctrl"})) << "the keys the player wrote stay";
}

}  // namespace
}  // namespace zv::test
