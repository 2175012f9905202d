// The game scene's controls, played headless as a player would: the touch stick under the
// climbing camera, the mode-1 fire buttons held down, and two fingers at once.
#include <regex>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// One headless run of the game scene in a data folder of its own, driven by the script.
ProgramResult play(const std::string& script, double seconds) {
    TempFolder folder;
    std::string input = folder.write("input.txt", script);
    return run_program(ZORVATEL_BINARY,
                       "--headless --scene 1 --seconds " + std::to_string(seconds) + " --data-dir " +
                           folder.file("data") + " --input " + input,
                       folder.path());
}

// The nth printed value of an expression, as text.
std::string printed(const std::string& out, const std::string& expr, int nth = 0) {
    std::size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = out.find(expr + "=", i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "";
    }
    std::size_t from = at + expr.size() + 1;
    return out.substr(from, out.find('\n', from) - from);
}

Vec3 position(const std::string& out, const std::string& object, int nth) {
    std::string text = printed(out, object + ":position", nth);
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"(\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))")))
        return {1e9f, 1e9f, 1e9f};
    return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
}

// Start, then the tap that starts the flight.
const std::string kStart = "0.5 click start_button\n0.7 tap 360 600\n";

TEST(ControlsScenario, ADragRightSteersTwoUnitsASecondAndAStillFingerAddsNoClimb) {
    // Half a second: a full second to the right would reach the bank.
    auto measure = "1.5 print player:position\n2.0 print player:position\n";
    auto free = play(kStart + measure, 2.1);
    auto still = play(kStart + "1.3 down 360 900\n" + measure, 2.1);
    auto drag = play(kStart + "1.3 down 360 900\n1.4 move 460 900\n" + measure, 2.1);
    for (auto* r : {&free, &still, &drag}) ASSERT_EQ(r->exit_code, 0) << r->err;
    float free_climb = position(free.out, "player", 1).y - position(free.out, "player", 0).y;
    float still_climb = position(still.out, "player", 1).y - position(still.out, "player", 0).y;
    EXPECT_NEAR(still_climb, free_climb, 0.05f) << still.out << free.out;
    EXPECT_NEAR(position(drag.out, "player", 1).x - position(drag.out, "player", 0).x, 1.0f, 0.05f)
        << drag.out;
}

TEST(ControlsScenario, TheStickLeavesTheAircraftAloneBeforeStart) {
    const std::string measure = "1.2 print player:position\n";
    auto dragged = play("0.3 down 360 900\n0.4 move 460 900\n" + measure, 1.3);
    auto untouched = play(measure, 1.3);
    ASSERT_EQ(dragged.exit_code, 0) << dragged.err;
    EXPECT_EQ(position(dragged.out, "player", 0).x, position(untouched.out, "player", 0).x)
        << dragged.out << untouched.out;
}

// Mode 1's fire button fires while held, and sliding off it keeps it firing until the finger
// lifts.
TEST(ControlsScenario, TheModeOneFireButtonFiresWhileHeld) {
    auto result = play("0.2 call settings_menu_controler.mode_1\n" + kStart +
                           "1.0 down 150 960\n"   // the small fire button of the side guns
                           "2.0 print FireControler.isfire\n"
                           "2.1 move 300 600\n"   // slides off
                           "2.5 print FireControler.isfire\n"
                           "2.6 up 300 600\n"
                           "2.9 print FireControler.isfire\n",
                       3.0);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(printed(result.out, "FireControler.isfire", 0), "true") << result.out;
    EXPECT_EQ(printed(result.out, "FireControler.isfire", 1), "true") << result.out;
    EXPECT_EQ(printed(result.out, "FireControler.isfire", 2), "false") << result.out;
}


// Mode 2 (the first run's mode): after any pause, by the settings button, Escape or RESUME, its
// fire button is back; a choice made while the menu still opens leaves the game running.
TEST(ControlsScenario, EveryWayOutOfTheSettingsMenuLeavesModeTwoRunningWithItsFireButton) {
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"the settings button", "0.6 click settings_button\n1.3 click settings_button\n"},
        {"Escape", "0.6 key escape down\n0.65 key escape up\n1.3 key escape down\n1.35 key escape up\n"},
        {"RESUME when paused", "0.6 click settings_button\n1.3 click menu_resume\n"},
        {"RESUME as it appears", "0.6 click settings_button\n0.96 click menu_resume\n"},
        {"TILT as it appears", "0.6 click settings_button\n0.86 click menu_mode2\n"},
    };
    for (const Case& c : cases) {
        // The first block is 1.8 s of flight ahead: the prints come before it.
        auto result = play("0.4 click start_button\n" + c.script +
                               "1.9 print timescale\n1.9 print fire_mode2:active\n"
                               "1.9 print menu_mode1:active\n1.9 print menu_resume:active\n",
                           2.0);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(printed(result.out, "timescale"), "1") << c.name << "\n" << result.out;
        EXPECT_EQ(printed(result.out, "fire_mode2:active"), "true") << c.name << "\n" << result.out;
        EXPECT_EQ(printed(result.out, "menu_mode1:active"), "false") << c.name;
        EXPECT_EQ(printed(result.out, "menu_resume:active"), "false") << c.name;
    }
}


// Before START nothing drains or moves, whatever the settings menu is used for, and START
// still starts the flight afterwards.
TEST(ControlsScenario, TheSettingsMenuBeforeStartLeavesEverythingWaitingForStart) {
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"BUTTONS", "0.6 click settings_button\n1.3 click menu_mode1\n"},
        {"TILT", "0.6 click settings_button\n1.3 click menu_mode2\n"},
        {"RESUME", "0.6 click settings_button\n1.3 click menu_resume\n"},
        {"a tap on the water", "0.6 tap 360 900\n"},
    };
    const std::string measure = "4.0 print player:position\n"
                                "4.0 print Bar.barRun\n4.0 print playermovement.start_game\n"
                                "4.0 print start_button:active\n4.1 click start_button\n"
                                "4.5 print playermovement.start_game\n";
    auto untouched = play(measure, 4.6);
    for (const Case& c : cases) {
        auto result = play(c.script + measure, 4.6);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(printed(result.out, "player:position"), printed(untouched.out, "player:position"))
            << c.name << "\n" << result.out;
        EXPECT_EQ(printed(result.out, "Bar.barRun"), "false") << c.name;
        EXPECT_EQ(printed(result.out, "playermovement.start_game", 0), "false") << c.name;
        EXPECT_EQ(printed(result.out, "start_button:active"), "true") << c.name;
        EXPECT_EQ(printed(result.out, "playermovement.start_game", 1), "true") << c.name << " then START";
    }
}

}  // namespace
}  // namespace zv::test
