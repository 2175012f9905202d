// The settings menu and the two control modes: the stored mode at the start, the entries
// showing and going in steps of 0.1 s, the pause half a second after opening, and the
// settings button's non-interactive windows.
#include "platform/prefs.h"
#include "run/crash.h"
#include "services/named_sounds.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// Ten frames fit into each 0.1 s step of the menu, so a check halfway between two steps is clear
// of rounding.
constexpr double kFrame = 0.01;

// The menu entries start inactive, while the buttons of both modes start active, so the menu
// itself has to hide those of the mode not chosen. The order of the sounds matters: low_fuel takes
// the first entry as the warning.
constexpr const char* kGameScene = R"({"objects": [
    {"name": "player", "components": [
        {"type": "player_collider_death", "enabled": false, "panle": "deathpanel"}]},
    {"name": "deathpanel", "active": false},
    {"name": "audio", "components": [{"type": "AudioManager", "sounds": [
        {"name": "fuel_low", "clip": "low", "volume": 0.5, "loop": true},
        {"name": "buble", "clip": "bubble"}]}]},
    {"name": "settings", "components": [{"type": "UiRect"}, {"type": "Button"}]},
    {"name": "mode1", "active": false}, {"name": "mode2", "active": false},
    {"name": "resume", "active": false}, {"name": "quit", "active": false},
    {"name": "right"}, {"name": "left"}, {"name": "down"},
    {"name": "rightbig"}, {"name": "leftbig"}, {"name": "downbig"},
    {"name": "fire"}, {"name": "firebig"}, {"name": "fire_mode2"},
    {"name": "settings_menu_controler", "components": [{"type": "settings_menu_controler",
        "mode1": "mode1", "mode2": "mode2", "resume": "resume", "quit": "quit",
        "right": "right", "left": "left", "down": "down",
        "rightbig": "rightbig", "leftbig": "leftbig", "downbig": "downbig",
        "fire": "fire", "firebig": "firebig", "fire_mode2": "fire_mode2",
        "settings": "settings"}]}]})";

const char* const kModeOneButtons[] = {"right",   "left",    "down", "rightbig",
                                       "leftbig", "downbig", "fire", "firebig"};
// The order in which the entries appear; the lists compared with entries() follow it, so {true,
// false, false, false} means that only mode1 shows.
const char* const kEntries[] = {"mode1", "mode2", "resume", "quit"};

class SettingsMenu : public ::testing::Test {
protected:
    // A zero is not written, which leaves the key absent as on a first run. The preferences must
    // be set before the scene loads, since the menu reads the stored mode as it starts.
    void start(int stored_mode_1 = 0, int stored_mode_2 = 0) {
        if (stored_mode_1) t.prefs.set_int("mode", stored_mode_1);
        if (stored_mode_2) t.prefs.set_int("mode_2", stored_mode_2);
        t.add_scene(1, "1", kGameScene);
        t.load(1);
        menu = t.object("settings_menu_controler").get<settings_menu_controler>();
        t.frames(1, kFrame);  // the first tick
        t.run_seconds(0.5, kFrame);  // the entries' hiding calls of the chosen mode are done
    }
    bool shown(const char* name) { return t.object(name).active_self(); }
    std::vector<bool> entries() {
        std::vector<bool> out;
        for (const char* e : kEntries) out.push_back(shown(e));
        return out;
    }
    bool button_interactive() { return t.object("settings").get<Button>()->interactive; }
    AudioSource& low_fuel() { return *AudioManager::of(*t.world).sounds[0].source; }
    // Runs until `seconds` of game time after the press.
    void after_press(double seconds, double frame = kFrame) {
        // Counts game time, not frames. The small tolerance absorbs the rounding of summed frames:
        // without it a sum a hair under 0.5 would cost one frame more and step past the moment
        // under test.
        for (int i = 0; t.world->time().game_time < pressed_at + seconds - 1e-9; ++i) {
            // Game time does not advance during the pause, so a target beyond it would keep the
            // loop going for ever. The limit turns that into a test failure.
            if (i == 10000) {
                ADD_FAILURE() << "game time stands still (paused)";
                return;
            }
            t.frames(1, frame);
        }
    }
    // Notes the game time before pressing, so that after_press counts from this press. The same
    // call opens and closes the menu, depending on its state.
    void press() {
        pressed_at = t.world->time().game_time;
        menu->settingsmenu();
    }

    ServicesWorld t;
    settings_menu_controler* menu = nullptr;
    double pressed_at = 0;
};

// With neither mode stored, the menu picks mode two and records the choice in "mode_2", leaving
// "mode" at 0. open_settings is 1 while the menu is closed. The scene gives the menu no "panle",
// so the reference seen here was filled in by the menu itself.
TEST_F(SettingsMenu, FirstRunStartsInModeTwoWithTiltSteering) {
    start();
    EXPECT_TRUE(shown("fire_mode2"));
    for (const char* b : kModeOneButtons) EXPECT_FALSE(shown(b)) << b;
    EXPECT_TRUE(settings_menu_controler::mode2_ok);
    EXPECT_TRUE(accelermeter::mode2);
    EXPECT_EQ(settings_menu_controler::open_settings, 1);
    EXPECT_EQ(t.prefs.get_int("mode"), 0);
    EXPECT_EQ(t.prefs.get_int("mode_2"), 1);
    EXPECT_EQ(field_text(*menu, "panle"), "player");
}

TEST_F(SettingsMenu, StoredModeOneShowsTheArrowAndFireButtons) {
    start(1, 0);
    EXPECT_FALSE(shown("fire_mode2"));
    for (const char* b : kModeOneButtons) EXPECT_TRUE(shown(b)) << b;
    EXPECT_FALSE(settings_menu_controler::mode2_ok);
    EXPECT_FALSE(accelermeter::mode2);
    EXPECT_EQ(t.prefs.get_int("mode"), 1);
}

// The entries come at 0.1, 0.2, 0.3 and 0.4 s, and each check falls midway between two of them.
// The settings button works again after the last entry, shortly before the pause at 0.5 s, which
// leaves a brief gap in which it can be pressed.
TEST_F(SettingsMenu, OpeningShowsTheEntriesInOrderAndPausesAtHalfASecond) {
    start();
    press();
    EXPECT_FALSE(button_interactive());
    EXPECT_FLOAT_EQ(low_fuel().volume, 0) << "the low-fuel warning is silenced";
    EXPECT_FALSE(low_fuel().loop);
    EXPECT_FALSE(shown("fire_mode2"));
    struct Step {
        double at;
        std::vector<bool> entries;
    } steps[] = {{0.05, {false, false, false, false}}, {0.15, {true, false, false, false}},
                 {0.25, {true, true, false, false}},   {0.35, {true, true, true, false}},
                 {0.45, {true, true, true, true}}};
    for (const Step& step : steps) {
        after_press(step.at);
        EXPECT_EQ(entries(), step.entries) << "at " << step.at << " s";
        EXPECT_FALSE(button_interactive()) << "at " << step.at << " s";
        EXPECT_EQ(t.world->time().time_scale, 1) << "at " << step.at << " s";
    }
    // Half frames of 0.005 s can stop at 0.495 s, inside that gap; whole frames would go from 0.49
    // straight to 0.5.
    after_press(0.495, kFrame / 2);
    EXPECT_TRUE(button_interactive()) << "just before the pause";
    EXPECT_EQ(t.world->time().time_scale, 1);
    after_press(0.5);
    EXPECT_EQ(t.world->time().time_scale, 0);
}

// Closing mirrors opening: quit goes first and mode1 last. The warning returns at volume 1, not at
// the 0.5 the scene gave it, because unmuting does not remember the configured volume.
TEST_F(SettingsMenu, ChoosingAModeResumesAtOnceAndTheEntriesGoLastFirst) {
    start();
    press();
    after_press(0.5);
    ASSERT_EQ(t.world->time().time_scale, 0);
    menu->mode_1();
    t.frames(1, kFrame);
    EXPECT_EQ(t.world->time().time_scale, 1) << "the game resumes on the next frame";
    EXPECT_FLOAT_EQ(low_fuel().volume, 1);
    EXPECT_TRUE(low_fuel().loop);
    // Moves the origin to one frame before now, the moment of the choice, since the frame that
    // resumed the game has already run.
    pressed_at = t.world->time().game_time - kFrame;
    after_press(0.15);
    EXPECT_EQ(entries(), (std::vector<bool>{true, true, true, false}));
    after_press(0.25);
    EXPECT_EQ(entries(), (std::vector<bool>{true, true, false, false}));
    after_press(0.45);
    EXPECT_EQ(entries(), (std::vector<bool>{false, false, false, false}));
    for (const char* b : kModeOneButtons) EXPECT_TRUE(shown(b)) << b;
}

TEST_F(SettingsMenu, APressWhileTheMenuIsAppearingOnlySilencesTheWarning) {
    start();
    press();
    after_press(0.25);
    // The first press has already silenced the warning and hidden the button. They are put back by
    // hand so that the effect of the second press can be seen.
    low_fuel().volume = 0.5f;
    low_fuel().loop = true;
    t.object("fire_mode2").set_active(true);
    // Called directly and not through press(), which would move pressed_at; the opening is still
    // timed from the first press.
    menu->settingsmenu();
    EXPECT_FLOAT_EQ(low_fuel().volume, 0);
    EXPECT_FALSE(low_fuel().loop);
    EXPECT_FALSE(shown("fire_mode2"));
    after_press(0.5);
    EXPECT_EQ(entries(), (std::vector<bool>{true, true, true, true})) << "the opening goes on";
    EXPECT_EQ(t.world->time().time_scale, 0);
}

// The pause is over when the menu closes: mode 2's fire button comes back with the game.
TEST_F(SettingsMenu, ClosingWithTheButtonResumesAndBringsModeTwosFireButtonBack) {
    start();
    press();
    after_press(0.5);
    press();
    EXPECT_FALSE(button_interactive());
    t.frames(1, kFrame);
    EXPECT_EQ(t.world->time().time_scale, 1);
    after_press(0.45);
    EXPECT_EQ(entries(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(button_interactive());
    after_press(0.6);
    EXPECT_TRUE(button_interactive());
    EXPECT_TRUE(shown("fire_mode2")) << "the pause is over: mode 2's fire button is back";
    EXPECT_EQ(settings_menu_controler::open_settings, 1);
}

TEST_F(SettingsMenu, ClosingInModeOneLeavesModeTwosFireButtonHidden) {
    start(1, 0);
    press();
    after_press(0.5);
    press();
    after_press(0.6);
    EXPECT_EQ(t.world->time().time_scale, 1);
    EXPECT_FALSE(shown("fire_mode2"));
}

// Whenever a mode is chosen or RESUME pressed after the menu opened (the entries still
// appearing, all shown, or in the moment between the button working again and the pause),
// the game runs on with the menu closed and the settings button working.
TEST_F(SettingsMenu, AChoiceAtAnyMomentAfterOpeningLeavesTheGameRunningWithTheMenuClosed) {
    // The moments stand for the stages of opening: one entry shown, three, all four, the button
    // working again, and paused. All fifteen cases run in one world, so each must leave the menu
    // closed and mode two chosen for the next.
    struct Choice {
        const char* name;
        const char* method;
        bool fire_mode2_after;
    } choices[] = {{"BUTTONS", "mode_1", false}, {"TILT", "mode_2", true}, {"RESUME", "resume_game", true}};
    start();
    for (const Choice& choice : choices)
        for (double moment : {0.15, 0.35, 0.45, 0.495, 0.5}) {
            SCOPED_TRACE(std::string(choice.name) + " at " + std::to_string(moment) + " s");
            press();
            after_press(moment, kFrame / 2);
            ASSERT_TRUE(t.world->call_method(*menu, choice.method));
            // One second outlasts both the opening and the closing steps, so a delayed call left
            // over from the opening would show up as a pause or a stray entry.
            t.run_seconds(1.0, kFrame);
            EXPECT_EQ(t.world->time().time_scale, 1);
            EXPECT_EQ(entries(), (std::vector<bool>{false, false, false, false}));
            EXPECT_TRUE(button_interactive());
            EXPECT_EQ(shown("fire_mode2"), choice.fire_mode2_after);
            menu->mode_2();  // back to the mode the next case starts from
            t.run_seconds(1.0, kFrame);
        }
}

// The settings button (or Escape) in the moment between it working again and the pause: the
// menu closes and the pause that was still to come does not come.
TEST_F(SettingsMenu, ClosingJustBeforeThePauseCancelsIt) {
    start();
    press();
    after_press(0.495, kFrame / 2);
    ASSERT_TRUE(button_interactive());
    ASSERT_EQ(t.world->time().time_scale, 1) << "not paused yet";
    press();
    // From 0.495 s this frame reaches 0.496 s. A frame of 0.01 s would reach 0.505 s, and the
    // resume and the pause would fall due in the same frame.
    t.frames(1, 0.001);  // a fast display: the resume runs in a frame before the pause is due
    t.run_seconds(1.0, kFrame);
    EXPECT_EQ(t.world->time().time_scale, 1);
    EXPECT_EQ(entries(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(button_interactive());
}

// mode_2 switches the mode in both cases but looks at the crash panel before showing its fire
// button. Here the button appears after a second call, made once the panel is hidden.
TEST_F(SettingsMenu, ModeTwoLeavesTheFireButtonHiddenWhileTheCrashPanelShows) {
    start(1, 0);
    t.object("deathpanel").set_active(true);
    menu->mode_2();
    EXPECT_FALSE(shown("fire_mode2"));
    EXPECT_TRUE(settings_menu_controler::mode2_ok);
    t.object("deathpanel").set_active(false);
    menu->mode_2();
    EXPECT_TRUE(shown("fire_mode2"));
}

TEST_F(SettingsMenu, QuitEndsTheApplication) {
    start();
    EXPECT_FALSE(t.world->quit_requested());
    menu->Quit();
    EXPECT_TRUE(t.world->quit_requested());
}

}  // namespace
}  // namespace zv::test
