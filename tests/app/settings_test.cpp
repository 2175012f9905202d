// The player's settings file: defaults when missing (and a file to edit), one clear line and
// the defaults when broken, the values when right.
#include "app/game_loop.h"
#include "app/settings.h"
#include "backends/sdl/key_bindings.h"
#include "support/run_program.h"
#include "support/test_world.h"

#include <sys/stat.h>

#include <filesystem>

namespace zv::test {
namespace {

// The path lies two folders deep and neither folder exists yet, so the first load has to make them
// before it can write the file. The second load, of the same path, then goes through the reading
// branch, and its empty problem shows that the written text is accepted by the same checks as a
// player's own file.
TEST(Settings, AMissingFileGivesTheDefaultsAndIsWrittenForEditing) {
    TempFolder folder;
    std::string path = folder.file("config/zorvatel/settings.json"), problem;
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(s.adverts);
    EXPECT_FLOAT_EQ(s.music_volume, 0.7f);
    std::string again;
    PlayerSettings reread = load_settings(path, again);
    EXPECT_EQ(again, "") << "the written file reads back";
    EXPECT_FLOAT_EQ(reread.effects_volume, s.effects_volume);
}

TEST(Settings, ReadsValuesAndKeyBindings) {
    TempFolder folder;
    // The music volume and the adverts differ from the defaults (0.7 and true), so a load that
    // dropped them would be noticed. 0.25 and 0.5 are exact in binary and lose nothing on the way
    // from text to float.
    std::string path = folder.write("settings.json", R"({"music_volume": 0.25, "effects_volume": 0.5,
        "fullscreen": true, "adverts": false, "keys": {"fire": ["Left Ctrl", "Space"]}})");
    std::string problem;
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, "");
    EXPECT_FLOAT_EQ(s.music_volume, 0.25f);
    EXPECT_FLOAT_EQ(s.effects_volume, 0.5f);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.adverts);
    // Comparing whole vectors checks the order and number of the names too, not just that both are
    // present.
    EXPECT_EQ(s.keys["fire"], (std::vector<std::string>{"Left Ctrl", "Space"}));
}

// The rows go from the outside in: text that is no object at all, a plain value of the wrong kind,
// then a wrong shape within the two binding maps. The number 0 is refused for a switch, not read
// as false.
TEST(Settings, BrokenFilesFallBackToTheDefaultsWithOneLine) {
    struct Case {
        const char* text;
        // A fragment of the expected message; the words around it are left free.
        const char* problem;
    } cases[] = {
        {"{ not json", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"music_volume": "loud"})", "\"music_volume\" has the wrong kind of value"},
        {R"({"adverts": 0})", "\"adverts\" has the wrong kind of value"},
        {R"({"keys": {"fire": "Space"}})", "keys.fire must be a list of key names"},
        {R"({"pad_buttons": {"fire": "a"}})", "pad_buttons.fire must be a list of pad button names"},
        {R"({"pad_buttons": ["a"]})", "\"pad_buttons\" must map controls to lists of pad button names"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder.write("settings.json", c.text), problem;
        PlayerSettings s = load_settings(path, problem);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " -> " << problem;
        EXPECT_NE(problem.find("using the defaults"), std::string::npos);
        // In the row with "adverts": 0 this also shows that the 0 was not taken as false before
        // the file was refused.
        EXPECT_TRUE(s.adverts);
        // Only the length is compared: "[1, 2]" must still be 6 bytes, which it would not be had
        // the defaults been written over it.
        EXPECT_EQ(read_file(path)->size(), std::string(c.text).size()) << "a broken file is left alone";
    }
}

// A problem text does not by itself mean the defaults are in use: a misspelt name is reported
// while the valid entries beside it still apply, unlike a value of the wrong kind, which discards
// the whole file.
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

// Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
// here does, so a loader that simply opened the path would hang this test instead of failing it.
TEST(Settings, AFileThatCannotBeReadIsNamedWithoutWaitingOnIt) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer. It returns void because
        // ASSERT_EQ needs that, and a failed ASSERT_EQ leaves only the lambda, not the test.
        void (*make)(const std::string& path);
        const char* problem;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p); }, "is a folder"},
        {"huge", [](const std::string& p) {
             // The temporary stream closes at the end of this statement, so the brace is on disk
             // before the file is resized.
             std::ofstream(p).put('{');
             // 2u << 20 is 2097152 bytes, twice the limit in the message; the added part reads as
             // zero bytes.
             std::filesystem::resize_file(p, 2u << 20);
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder.file("settings.json"), problem;
        c.make(path);
        PlayerSettings s = load_settings(path, problem);
        // The whole line is compared here, which fixes its layout: path, reason, then what is used
        // instead.
        EXPECT_EQ(problem, path + " " + c.problem + "; using the defaults") << c.what;
        EXPECT_TRUE(s.adverts);
    }
}

// 1e39 fits a double but is beyond the largest float, about 3.4e38, so the range has to hold for
// the number as written, not only after narrowing. The other two rows lie below 0 and above 1.
TEST(Settings, VolumesOutsideZeroToOneAreRefusedAndNoLineSaysSettingsTwice) {
    for (const char* text : {R"({"music_volume": 1e39})", R"({"effects_volume": -0.5})",
                             R"({"music_volume": 2})"}) {
        TempFolder folder;
        std::string path = folder.write("settings.json", text), problem;
        PlayerSettings s = load_settings(path, problem);
        EXPECT_NE(problem.find("must be from 0 to 1; using the defaults"), std::string::npos) << problem;
        // The path itself contains "settings.json", so the colon is what tells the prefix from the
        // file name.
        EXPECT_EQ(problem.find("settings:"), std::string::npos) << "the notice adds the prefix";
        // This holds for the effects_volume row as well, where the music volume was never
        // mentioned.
        EXPECT_FLOAT_EQ(s.music_volume, 0.7f);
    }
}

TEST(Settings, WhatTheGameChangedIsSavedAndReadBack) {
    TempFolder folder;
    std::string path = folder.file("config/zorvatel/settings.json"), problem;
    PlayerSettings changed;
    changed.music_volume = 0.3f;
    changed.effects_volume = 0.9f;
    changed.sound = false;
    changed.adverts = false;
    changed.fullscreen = true;
    changed.keys["fire"] = {"Left Ctrl"};
    // Stops here on failure: a load after a failed save would find no file and return defaults,
    // and the checks below would then blame the wrong step. The folders are missing at this point,
    // so saving must make them too.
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

// A file written by hand may hold anything: thousands of unknown entries, names of any
// length. The player reads a line or two, each short.
TEST(Settings, ManyUnknownEntriesAndLongNamesAreToldInAFewShortLines) {
    // With 10000 short entries and this name twice, the text stays near half a megabyte, below the
    // 1048576-byte limit; above it the file would be refused before its entries counted.
    std::string long_name(100000, 'k');
    std::string text = "{\"keys\": {";
    for (int i = 0; i < 10000; ++i) text += "\"control_" + std::to_string(i) + "\": [\"Space\"], ";
    text += "\"" + long_name + "\": [\"Space\"]}, \"" + long_name + "\": 1, \"other\": 2}";
    TempFolder folder;
    std::string path = folder.write("settings.json", text), problem;
    PlayerSettings s = load_settings(path, problem);
    // The path's length varies with the temporary folder, so the bound is on the rest of the
    // message: under 200 characters, though one unknown name alone has 100000.
    EXPECT_LT(problem.size(), path.size() + 200) << problem.substr(0, 300);
    EXPECT_NE(problem.find("2 unknown settings"), std::string::npos) << problem.substr(0, 300);
    KeyBindings bindings = KeyBindings::defaults();
    std::vector<std::string> lines = bind_player_keys(s, bindings);
    // lines[1] is read below, so a wrong count must end the test. There are 10001 unknown
    // controls, the numbered ones and the long name; "10000 more" leaves one for the first line.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_LT(line.size(), 250u) << line.substr(0, 300);
    EXPECT_NE(lines[1].find("10000 more controls cannot be bound"), std::string::npos) << lines[1];
}

// The pad's buttons in the file are bound as the keys are: by SDL's names, in any letter case;
// a control or a button that cannot be bound keeps its defaults, and the first is told.
TEST(Settings, PadButtonsAreBoundByNameAndABadOneKeepsItsDefaults) {
    struct Case {
        const char* text;
        // The control to look at afterwards. "jump" names no control, so its row looks at Fire to
        // show that it was left alone.
        KeyControl control;
        const char* shown;  // the control's buttons afterwards
        const char* told;   // in the one line, empty for none
    } cases[] = {
        {R"({"pad_buttons": {"fire": ["x", "RightShoulder"]}})", KeyControl::Fire, "X, RB", ""},
        {R"({"pad_buttons": {"video": ["y"]}})", KeyControl::Video, "Y", ""},
        {R"({"pad_buttons": {"up": []}})", KeyControl::StickUp, "", ""},
        {R"({"pad_buttons": {"fire": ["z"]}})", KeyControl::Fire, "A",
         "pad_buttons.fire: unknown pad button \"z\" for \"fire\"; keeping its default buttons"},
        {R"({"pad_buttons": {"jump": ["a"]}})", KeyControl::Fire, "A",
         "pad_buttons.jump: unknown pad control \"jump\"; keeping its default buttons"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder.write("settings.json", c.text), problem;
        PlayerSettings s = load_settings(path, problem);
        // Loading accepts any list of names, even "z" or "jump"; whether they can be bound is
        // decided later, in bind_player_keys.
        ASSERT_EQ(problem, "") << c.text;
        KeyBindings bindings = KeyBindings::defaults();
        std::vector<std::string> lines = bind_player_keys(s, bindings);
        EXPECT_EQ(bindings.pad_button_labels(c.control), c.shown) << c.text;
        // An empty told means no lines at all, not one empty line. The "up" row relies on this: an
        // empty list is a valid way to leave a control without buttons, so nothing is reported.
        EXPECT_EQ(lines, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{}) << c.text;
        EXPECT_EQ(bindings.key_names(c.control), KeyBindings::defaults().key_names(c.control)) << "keys kept";
    }
}

// /proc/self: a folder in which no one, not even root, makes a folder or writes a file.
TEST(Settings, DefaultsThatCannotBeWrittenAreTold) {
    // The two paths fail at different steps: the first needs a new folder, the second has its
    // folder and fails on the file itself.
    std::string problem;
    load_settings("/proc/self/zorvatel/settings.json", problem);
    EXPECT_EQ(problem, "cannot make the folder /proc/self/zorvatel for /proc/self/zorvatel/settings.json"
                       "; using the defaults, and changes are not kept");
    // Cleared so that the second check cannot be met or spoilt by text from the first call.
    problem.clear();
    load_settings("/proc/self/settings.json", problem);
    EXPECT_EQ(problem, "cannot write /proc/self/settings.json (is the folder read-only?); using the defaults");
}

// As in the data folder, a link in place of the file is not followed, nor replaced.
TEST(Settings, ALinkInPlaceOfTheFileIsNeitherFollowedNorReplaced) {
    TempFolder folder;
    // The target says false where the default is true, so following the link would show in the
    // value of adverts below.
    std::string target = folder.write("elsewhere.json", R"({"adverts": false})");
    std::string path = folder.file("settings.json"), problem;
    std::filesystem::create_symlink(target, path);
    PlayerSettings s = load_settings(path, problem);
    EXPECT_EQ(problem, path + " is a symbolic link; using the defaults");
    EXPECT_TRUE(s.adverts);
    // Saving must refuse as well. Renaming a new file over the path would turn the link into a
    // plain file, and writing through it would change the target; the two checks after this one
    // cover both.
    EXPECT_FALSE(save_settings(path, s));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(read_text(target), R"({"adverts": false})");
}

}  // namespace
}  // namespace zv::test
