// Every level flown headless from its start to its end by a recorded input script (written by
// tools/fly_levels.py): the level wall falls and the next level loads; level 9 ends at its
// finish gate and leads to the victory scene. One more script starts in the menu and plays
// through the loading bar and level 1 into level 2. Each flight is flown at four display rates
// (30, 60, 144 and 240 frames a second): the game decides on its physics steps, so the same
// input at the same times plays out the same whatever the frames. One test per flight and rate,
// so ctest runs them side by side.
#include <cstdio>
#include <sstream>
#include <tuple>

#include "support/level_contract.h"
#include "support/recorded_flights.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

const std::string& kScripts = kRecordedFlights;

// "game: ..." is the world's notice about a behaviour that failed.
bool has_behaviour_notice(const std::string& err) {
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("game:", 0) == 0) return true;
    return false;
}

// The last printed line: the --print at the end of the run.
std::string last_line(const std::string& text) {
    std::string line, last;
    std::istringstream lines(text);
    while (std::getline(lines, line)) last = line;
    return last;
}

struct LevelRun {
    std::string scene;     // where the run starts
    std::string script;    // in tests/scenarios/levels/
    double after_last;     // seconds run after the script's last event
    std::string arrives;   // the scene printed at the end
};

void PrintTo(const LevelRun& run, std::ostream* out) { *out << run.script << " from scene " << run.scene; }

// Frames a second of the display the flight is flown at.
const int kRates[] = {30, 60, 144, 240};

std::string frame_time_option(int rate) {
    char text[64];
    std::snprintf(text, sizeof text, " --frame-time %.17g", 1.0 / rate);
    return text;
}

class LevelRuns : public ::testing::TestWithParam<std::tuple<LevelRun, int>> {};

TEST_P(LevelRuns, TheScriptFliesTheLevelIntoTheNextScene) {
    const auto& [run, rate] = GetParam();
    TempFolder folder;
    std::string script = kScripts + run.script;
    double seconds = last_event_time(script) + run.after_last;
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --data-dir " + folder.file("data") + " --scene " + run.scene +
                                  " --input " + script + " --seconds " + std::to_string(seconds) +
                                  frame_time_option(rate) + " --print scene",
                              folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(last_line(result.out), "scene=" + run.arrives) << result.out;
}

// The last fire press meets the wall within the bullet's lifetime and its level loads 1.5 s
// later; the finish gate's button loads the victory scene at once.
const double kAfterLastShot = level_contract()["main_bullet"]["lifetime"].get<double>() + 1.5 + 0.5;

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRuns,
                         ::testing::Combine(::testing::Values(LevelRun{"1", "level_1.txt", kAfterLastShot, "2 2"},
                                           LevelRun{"2", "level_2.txt", kAfterLastShot, "3 3"},
                                           LevelRun{"3", "level_3.txt", kAfterLastShot, "4 4"},
                                           LevelRun{"4", "level_4.txt", kAfterLastShot, "5 5"},
                                           LevelRun{"5", "level_5.txt", kAfterLastShot, "6 6"},
                                           LevelRun{"6", "level_6.txt", kAfterLastShot, "7 7"},
                                           LevelRun{"7", "level_7.txt", kAfterLastShot, "8 8"},
                                           LevelRun{"8", "level_8.txt", kAfterLastShot, "9 9"},
                                           LevelRun{"9", "level_9.txt", 0.5, "10 10"}),
                                            ::testing::ValuesIn(kRates)),
                         [](const ::testing::TestParamInfo<std::tuple<LevelRun, int>>& case_info) {
                             return "Level" + std::get<0>(case_info.param).scene + "At" +
                                    std::to_string(std::get<1>(case_info.param)) + "Hz";
                         });

class LevelRunFromTheMenu : public ::testing::TestWithParam<int> {};

TEST_P(LevelRunFromTheMenu, PlayLoadsLevelOneWhichIsFlownIntoLevelTwo) {
    TempFolder folder;
    std::string script = kScripts + "menu_to_level_2.txt";
    double seconds = last_event_time(script) + kAfterLastShot;
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --data-dir " + folder.file("data") + " --input " + script +
                                  " --seconds " + std::to_string(seconds) + frame_time_option(GetParam()) +
                                  " --print scene",
                              folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    // The bar fills while the menu waits; then the game scene is there.
    EXPECT_TRUE(result.out.starts_with("Looding_bar.starting_game=true\n"
                                       "scene=0 menu\n"
                                       "scene=1 1\n"))
        << result.out;
    EXPECT_EQ(last_line(result.out), "scene=2 2") << result.out;
}

INSTANTIATE_TEST_SUITE_P(EveryRate, LevelRunFromTheMenu, ::testing::ValuesIn(kRates),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                             return "At" + std::to_string(case_info.param) + "Hz";
                         });

}  // namespace
}  // namespace zv::test
