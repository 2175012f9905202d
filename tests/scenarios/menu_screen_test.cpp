// The menu as the player meets it, from the real menu scene: no empty box where the loading bar
// will fill (the slot comes with the loading); a gear that opens the player's settings, which
// are saved at each change, and from there the page about the game: its version, who made it,
// the licences of its font and libraries.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// Drives the real menu scene by clicking its buttons and reading its objects back by name. The
// fixture loads the scene catalog, hands it to a test world, hooks the platform's settings
// callback to a counter and opens scene 0, so every test starts on a freshly loaded menu. A test
// then clicks, runs a frame or two and looks at which pages are active, what their labels say and
// what the platform now holds. Pages open on top of one another, so the tests open them from the
// gear inwards and close them in the reverse order.
class MenuScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed load leaves its reason in `error`; the fatal assertion then keeps the test body
        // from running without a scene.
        catalog = load_game_scenes(error);
        ASSERT_TRUE(catalog) << error;
        // The world is given a pointer into the optional, which is why the catalog is a member and
        // not a local of SetUp.
        t.world->set_scenes(&*catalog, &t.loader);
        // Hooked before the scene loads, so a save made while the menu is loading would be counted
        // too.
        t.world->platform().settings_changed = [this] { ++saves; };
        t.load(0);
        t.frames(2);
    }
    // Returns the first object of that name, active or not, so a test can also look at a page that
    // is still closed. A missing name throws, which gtest reports as a failure with the name in
    // it.
    GameObject& find(const std::string& name) {
        for (const auto& o : t.world->objects())
            if (o->name == name) return *o;
        throw std::runtime_error("no object " + name);
    }

    // Every text shown on a page, one line each.
    std::string texts_of(const GameObject& root) {
        // Depth first: an object's own label comes before those of its children, each ended by a
        // line break so that the result can be split into lines again.
        std::string out;
        if (const TextLabel* label = root.get<TextLabel>()) out += label->text + "\n";
        for (const GameObject* child : root.children()) out += texts_of(*child);
        return out;
    }

    TestWorld t{register_game_classes};
    std::optional<SceneCatalog> catalog;
    int saves = 0;
};

TEST_F(MenuScreen, TheLoadingSlotShowsOnlyWhileTheGameLoads) {
    EXPECT_FALSE(find("loading_track").active_in_scene()) << "no empty slot on the menu";
    click_button(*t.world, find("play_button"));
    t.frames(2);
    EXPECT_TRUE(find("loading_track").active_in_scene()) << "the bar fills in its slot";
}

TEST_F(MenuScreen, TheGearOpensTheSettingsWhichAreSavedAtEachChangeAndCloseAgain) {
    GameObject& page = find("menu_settings_page");
    EXPECT_FALSE(page.active_in_scene());
    click_button(*t.world, find("menu_gear"));
    t.frames(1);
    ASSERT_TRUE(page.active_in_scene());
    EXPECT_TRUE(page.get<UiRect>()->modal) << "nothing beneath takes a press";
    // The starting state, without which the OFF below would not prove that the click changed
    // anything.
    EXPECT_EQ(find("flash_value").get<TextLabel>()->text, "ON");
    click_button(*t.world, find("menu_flash_and_shake"));
    click_button(*t.world, find("menu_music_down"));
    click_button(*t.world, find("menu_larger_text"));
    t.frames(1);
    EXPECT_TRUE(t.world->platform().larger_text);
    EXPECT_FALSE(t.world->platform().flash_and_shake);
    EXPECT_EQ(find("flash_value").get<TextLabel>()->text, "OFF");
    // Compared with a tolerance, as a float volume need not be exactly 0.9.
    EXPECT_NEAR(t.world->platform().music_volume, 0.9f, 1e-5);
    // One save for each of the three clicks; opening the page must add none.
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(find("menu_settings_close").get<Button>()->back) << "Escape and a pad's B close it";
    click_button(*t.world, find("menu_settings_close"));
    t.frames(1);
    EXPECT_FALSE(page.active_in_scene());
}

// Takes the version from the build file at run time, so the test needs no edit when the version
// changes. It needs `project(` at the start of a line and ` VERSION ` on that same line;
// otherwise, or if the file cannot be read, the result is empty.
std::string cmake_version() {
    std::ifstream cmake(std::string(ZORVATEL_SOURCE_DIR) + "/CMakeLists.txt");
    for (std::string line; std::getline(cmake, line);)
        if (line.rfind("project(", 0) == 0 && line.find(" VERSION ") != std::string::npos) {
            // The 9 skips the length of " VERSION ", and the word read next ends at white space:
            // "project(X VERSION 1.2.3 LANGUAGES CXX)" gives "1.2.3".
            std::istringstream words(line.substr(line.find(" VERSION ") + 9));
            std::string version;
            words >> version;
            return version;
        }
    return "";
}

TEST_F(MenuScreen, TheAboutPageShowsTheVersionTheMakersAndTheLicences) {
    click_button(*t.world, find("menu_gear"));
    click_button(*t.world, find("menu_about_button"));
    t.frames(1);
    GameObject& about = find("about_page");
    ASSERT_TRUE(about.active_in_scene());
    std::string shown = texts_of(about);
    // With an empty version the next check would be satisfied by the bare name and a space.
    ASSERT_FALSE(cmake_version().empty());
    EXPECT_NE(shown.find("Zorvatel " + cmake_version()), std::string::npos) << shown;
    // Each library on a line with its own licence, as Debian's copyright files state them.
    struct Named {
        // Text that picks out the library's line; the comma in "SDL2," keeps it from matching
        // "SDL2_image".
        const char* name;
        // Must stand on that same line; an empty one is found in any line, so only the name is
        // checked.
        const char* licence;
    } named[] = {{"SDL2,", "zlib"},           {"SDL2_image", "zlib"},
                 {"SDL2_ttf", "zlib"},        {"Box2D", "MIT"},
                 {"nlohmann/json", "MIT"},    {"fmt:", "MIT, with its exception"},
                 {"OpenAL Soft", "LGPL 2 or later"}, {"libsndfile", "LGPL 2.1 or later"},
                 {"FreeType:", "FreeType Licence"},  {"Vorbis", "BSD 3-clause"},
                 {"Font: DejaVu Sans Bold", ""},     {"Bitstream Vera licence", ""},
                 {"DejaVu changes in the public domain", ""}, {"Zorvatel team", ""}};
    std::istringstream lines(shown);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    for (const Named& n : named) {
        // Only the first line containing the name is judged, so each name has to be specific
        // enough to hit its own line first.
        auto line = std::find_if(all.begin(), all.end(),
                                 [&](const std::string& l) { return l.find(n.name) != std::string::npos; });
        // Fatal, because the next check dereferences the iterator.
        ASSERT_NE(line, all.end()) << n.name << " is not named:\n" << shown;
        EXPECT_NE(line->find(n.licence), std::string::npos) << *line << ": not " << n.licence;
    }
    click_button(*t.world, find("about_close"));
    t.frames(1);
    EXPECT_FALSE(about.active_in_scene());
    EXPECT_TRUE(find("menu_settings_page").active_in_scene()) << "back to the settings";
}

// Records which control was asked to take the next key or button.
class AskedChooser final : public KeyChooser {
public:
    // Different fixed answers for key and pad, so a label showing the wrong kind is noticed.
    std::string bound_to(const std::string&, BindingKind kind) const override {
        return kind == BindingKind::Key ? "K" : "B";
    }
    // Only notes the request, in order of arrival; nothing is ever bound.
    void choose(const std::string& control, BindingKind kind) override {
        asked.push_back(control + (kind == BindingKind::Key ? " key" : " pad"));
    }
    bool choosing(const std::string&, BindingKind) const override { return false; }
    bool waiting() const override { return false; }
    void cancel() override {}
    std::vector<std::string> asked;
};

// The flight's controls on the CONTROLS page, the shop's and the video's on the page its
// SHOP, VIDEO opens: each box asks for the key or the pad button of its own control.
TEST_F(MenuScreen, EachBoxOfTheControlsPagesAsksForItsOwnControlsKeyOrButton) {
    AskedChooser chooser;
    t.world->platform().key_chooser = &chooser;
    click_button(*t.world, find("menu_gear"));
    click_button(*t.world, find("menu_controls_button"));
    t.frames(1);
    struct Page {
        const char* name;
        // Each name is also the stem of the object names clicked and read below.
        std::vector<std::string> controls;
    } pages[] = {{"controls_page", {"up", "down", "left", "right", "fire", "settings", "tilt_left", "tilt_right"}},
                 {"shortcuts_page",
                  {"shield_blue", "shield_red", "shield_yellow", "aircraft_1", "aircraft_2", "aircraft_3",
                   "aircraft_4", "video"}}};
    for (const Page& page : pages) {
        // The second page is reached by a button on the first, so it is opened only once the first
        // has been checked.
        if (std::string(page.name) == "shortcuts_page") {
            click_button(*t.world, find("controls_shortcuts"));
            t.frames(1);
        }
        ASSERT_TRUE(find(page.name).active_in_scene()) << page.name;
        EXPECT_TRUE(find(page.name).get<UiRect>()->modal) << page.name;
        // Each page is compared with its own requests alone.
        chooser.asked.clear();
        std::vector<std::string> expected;
        for (const std::string& control : page.controls) {
            // For "up" this clicks `controls_up` and `controls_up_pad`, expects "up key" then "up
            // pad", and reads the labels `up_keys` and `up_pad`.
            click_button(*t.world, find("controls_" + control));
            click_button(*t.world, find("controls_" + control + "_pad"));
            expected.push_back(control + " key");
            expected.push_back(control + " pad");
            EXPECT_EQ(find(control + "_keys").get<TextLabel>()->text, "K") << control;
            EXPECT_EQ(find(control + "_pad").get<TextLabel>()->text, "B") << control;
        }
        // Compares order and number as well, so a box that asks twice, or for its neighbour's
        // control, fails.
        EXPECT_EQ(chooser.asked, expected) << page.name;
    }
    click_button(*t.world, find("shortcuts_close"));
    t.frames(1);
    EXPECT_FALSE(find("shortcuts_page").active_in_scene());
    EXPECT_TRUE(find("controls_page").active_in_scene()) << "back to the flight's controls";
    click_button(*t.world, find("controls_close"));
    t.frames(1);
    EXPECT_FALSE(find("controls_page").active_in_scene());
    // The chooser is a local of this test while the world belongs to the fixture and outlives it,
    // so the pointer is taken back here.
    t.world->platform().key_chooser = nullptr;
}

}  // namespace
}  // namespace zv::test
