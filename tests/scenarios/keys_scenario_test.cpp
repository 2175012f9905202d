// Every screen without a mouse, played headless: the menu, START and the tap that starts the
// aircraft, and the settings menu, by arrows, Enter, Space and Escape.
#include "support/script_text.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

ProgramResult play(const TempFolder& folder, int scene, const std::string& script, double seconds) {
    std::string input = folder.write("input.txt", script);
    return run_program(ZORVATEL_BINARY,
                       "--headless --scene " + std::to_string(scene) + " --seconds " +
                           std::to_string(seconds) + " --data-dir " + folder.file("data") +
                           " --input " + input,
                       folder.path());
}

TEST(KeysScenario, TheMenusButtonsAreReachedByArrowsAndPressedByEnter) {
    TempFolder folder;
    // The focus starts on PLAY; the first push shows it, the next two go down to VIDEO, QUICK.
    auto result = play(folder, 0,
                       key(0.3, "down") + key(0.4, "down") + key(0.5, "down") + key(0.6, "return") +
                           "2.0 print scene\n",
                       2.1);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out), std::vector<std::string>{"scene=1 1"}) << "QUICK went straight in";
}

// The menu's gear is reached by the arrows too: up from PLAY past the scores; Enter opens the
// settings page and Escape closes it, the focus back on the gear.
TEST(KeysScenario, TheMenusGearOpensTheSettingsByKeys) {
    TempFolder folder;
    auto result = play(folder, 0,
                       key(0.3, "up") + key(0.4, "up") + key(0.5, "up") + key(0.6, "return") +
                           "0.9 print menu_settings_page:active\n" + key(1.0, "escape") +
                           "1.3 print menu_settings_page:active\n" + key(1.4, "return") +
                           "1.7 print menu_settings_page:active\n",
                       1.8);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{"menu_settings_page:active=true",
                                                           "menu_settings_page:active=false",
                                                           "menu_settings_page:active=true"}))
        << result.out;
}

// START pressed by a key starts the aircraft as a tap on it does: the arrows steer at once.
TEST(KeysScenario, EnterOnStartStartsTheAircraftAndTheArrowsSteerIt) {
    for (const char* start_key : {"return", "space"}) {
        TempFolder folder;
        auto result = play(folder, 1,
                           key(0.5, start_key) + "0.8 print start_button:active\n"
                               "0.8 print playermovement.start_game\n"
                               "0.8 print player:position\n"
                               "0.8 key left down\n1.4 key left up\n1.4 print player:position\n",
                           1.5);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        std::vector<std::string> out = lines(result.out);
        ASSERT_EQ(out.size(), 4u) << result.out;
        EXPECT_EQ(out[0], "start_button:active=false") << start_key;
        EXPECT_EQ(out[1], "playermovement.start_game=true") << start_key;
        float x_before = 0, x_after = 0;
        std::sscanf(out[2].c_str(), "player:position=(%f", &x_before);
        std::sscanf(out[3].c_str(), "player:position=(%f", &x_after);
        EXPECT_LT(x_after, x_before - 1.0f) << start_key << ": 0.6 s of Left steers 2 units/s";
    }
}

// Before START the settings menu, opened by Escape, takes the focus from START: Enter chooses
// BUTTONS, Escape is RESUME, and Space right after RESUME chooses nothing (the entries on their
// way take no press; START, focused again, takes it).
TEST(KeysScenario, TheSettingsMenuByKeys) {
    TempFolder folder;
    auto result = play(folder, 1,
                       key(0.5, "escape") + "1.2 print timescale\n" + key(1.3, "return") +
                           "1.9 print timescale\n1.9 print settings_menu_controler.mode2_ok\n"
                           "1.9 print menu_mode1:active\n1.9 print start_button:active\n" +
                           key(2.0, "escape") + "2.7 print timescale\n" + key(2.7, "down") +
                           key(2.8, "escape") + key(2.9, "space") + "3.6 print timescale\n"
                           "3.6 print settings_menu_controler.mode2_ok\n3.6 print menu_mode1:active\n",
                       3.7);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{
                  "timescale=0",  // paused with the menu open
                  "timescale=1", "settings_menu_controler.mode2_ok=false", "menu_mode1:active=false",
                  "start_button:active=true",  // BUTTONS was chosen, not START
                  "timescale=0",               // open again, TILT focused
                  "timescale=1", "settings_menu_controler.mode2_ok=false", "menu_mode1:active=false"}))
        << result.out;
}

// The death panel after steering into the bank: Enter presses its first button, RESUME.
TEST(KeysScenario, EnterOnTheDeathPanelResumes) {
    TempFolder folder;
    auto result = play(folder, 1,
                       "0.5 click start_button\n1.2 stick -1 0\n2.5 stick 0 0\n"
                       "2.5 print death_panel:active\n" + key(3.0, "return") +
                           "3.5 print death_panel:active\n3.5 print player:active\n",
                       3.6);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{"death_panel:active=true", "death_panel:active=false",
                                                           "player:active=true"}))
        << result.out;
}

// In flight the number keys buy from the shop and V plays the video, as taps on those
// buttons would: a first run starts with $5; a shield costs $2 and, while it is on, the other
// shields are not for sale; an aircraft costs $1; the video earns $1 once it has played.
TEST(KeysScenario, TheFlightsShortcutKeysBuyWhatTheirButtonsSell) {
    TempFolder folder;
    auto result = play(folder, 1,
                       key(0.5, "return") + key(1.0, "space") + key(1.5, "2") +
                           "1.8 print manager.dollar\n1.8 print shield_red:active\n" + key(2.0, "3") +
                           "2.3 print manager.dollar\n2.3 print shield_yellow:active\n" + key(2.5, "4") +
                           "2.8 print manager.dollar\n2.8 print shoot.flight\n"
                           "2.8 print playermovement.start_game\n" + key(3.0, "v") +
                           "15 print manager.dollar\n",
                       15.1);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{"manager.dollar=3", "shield_red:active=true", "manager.dollar=3",
                                        "shield_yellow:active=false", "manager.dollar=2", "shoot.flight=1",
                                        "playermovement.start_game=true", "manager.dollar=3"}))
        << result.out;
}

// How many reminders the last quit left pending.
int reminders_left(const TempFolder& folder) {
    auto listing = run_program(ZORVATEL_BINARY, "--reminders --data-dir " + folder.file("data"), folder.path());
    int n = 0;
    for (const std::string& line : lines(listing.out)) n += line.find("Zorvatel") != std::string::npos;
    return n;
}

// EXIT asks before the game ends: NO is focused and Escape is NO, which gives the focus back
// to EXIT; YES runs the way out (the game ends before its script does, leaving the reminders).
TEST(KeysScenario, ExitOnTheMenuAsksFirst) {
    TempFolder folder;
    // The focus starts on PLAY: shown, then down to VIDEO, QUICK and right to EXIT.
    auto result = play(folder, 0,
                       key(1.0, "down") + key(1.2, "down") + key(1.4, "down") + key(1.6, "right") +
                           key(1.8, "return") + "2.0 print quit_question:active\n" + key(2.2, "escape") +
                           "2.5 print quit_question:active\n" + key(2.7, "return") +
                           "3.0 print quit_question:active\n" + key(3.2, "left") + key(3.4, "return") +
                           "4.0 print scene\n",
                       5);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{"quit_question:active=true", "quit_question:active=false",
                                                           "quit_question:active=true"}))
        << "YES ended the game before 4 s";
    EXPECT_EQ(reminders_left(folder), 4);
}

// Headless, CONTROLS shows the keys and pad buttons a first start has, and a press on a box
// waits for nothing and changes nothing: a headless run repeats exactly.
TEST(KeysScenario, AHeadlessRunsControlsPageShowsTheDefaultsAndChangesNone) {
    TempFolder folder;
    auto result = play(folder, 0,
                       "0.3 click menu_gear\n0.5 click menu_controls_button\n0.7 click controls_fire_pad\n"
                       "0.9 print fire_pad:text\n0.9 print fire_keys:text\n0.9 print left_keys:text\n"
                       "0.9 print tilt_left_pad:text\n",
                       1.0);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out), (std::vector<std::string>{"fire_pad:text=\"A\"", "fire_keys:text=\"Space\"",
                                                           "left_keys:text=\"Left, A\"",
                                                           "tilt_left_pad:text=\"NONE\""}));
}

// QUIT GAME in flight asks over the paused settings menu; NO leaves the menu open and paused.
TEST(KeysScenario, QuitGameInFlightAsksFirst) {
    TempFolder folder;
    // From BUTTONS down past RESUME and the seven settings to the last row, and left to QUIT GAME.
    std::string to_quit_game;
    for (int i = 0; i < 9; ++i) to_quit_game += key(2.1 + 0.08 * i, "down");
    to_quit_game += key(2.85, "left");
    auto result = play(folder, 1,
                       key(0.5, "return") + key(1.0, "space") + key(1.4, "escape") + to_quit_game +
                           key(3.0, "return") + "3.2 print quit_question:active\n" + key(3.4, "escape") +
                           "3.7 print quit_question:active\n3.7 print menu_quit:active\n3.7 print timescale\n" +
                           key(3.9, "return") + "4.2 print quit_question:active\n" + key(4.4, "left") +
                           key(4.6, "return") + "5.0 print scene\n",
                       6);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{"quit_question:active=true", "quit_question:active=false",
                                        "menu_quit:active=true", "timescale=0", "quit_question:active=true"}))
        << result.out;
    EXPECT_EQ(reminders_left(folder), 4);
}

// A script's window loses the focus in flight: the game pauses under its settings menu at
// once, nothing runs while it is away, and it goes on only with RESUME.
TEST(KeysScenario, FocusLostInFlightComesBackPaused) {
    TempFolder folder;
    auto result = play(folder, 1,
                       key(0.5, "return") + key(1.0, "space") +
                           "1.9 print timescale\n2.0 focus lost\n3.0 print timescale\n4.0 focus back\n"
                           "5.0 print timescale\n5.0 print menu_resume:active\n"
                           "5.1 click menu_resume\n6.0 print timescale\n6.0 print menu_resume:active\n",
                       6.1);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines(result.out),
              (std::vector<std::string>{"timescale=1", "timescale=0", "timescale=0", "menu_resume:active=true",
                                        "timescale=1", "menu_resume:active=false"}))
        << result.out;
}

}  // namespace
}  // namespace zv::test
