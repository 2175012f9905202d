// The test pilot (--pilot) reads only what the screen shows ahead of the aircraft and acts
// 0.35 s late, as a person would. Level 1, the lesson, must be fair to it: from ten start
// timings (START pressed a little later each time, so the craft are elsewhere when the
// aircraft comes) it finishes the level at least eight times.
#include <sstream>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

std::string last_line(const std::string& text) {
    std::string line, last;
    std::istringstream lines(text);
    while (std::getline(lines, line)) last = line;
    return last;
}

// One run of level 1 with START at `start` seconds; the level lasts 60 s, and 30 s more leave
// room for the respawns.
bool pilot_finishes_level_one(double start) {
    TempFolder folder;
    std::ostringstream script;
    script << start << " click start_button\n" << start + 0.2 << " tap 360 600\n";
    std::string input = folder.write("input.txt", script.str());
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --pilot --data-dir " + folder.file("data") + " --scene 1 --input " + input +
                                  " --seconds " + std::to_string(start + 90) + " --print scene",
                              folder.path());
    return result.exit_code == 0 && last_line(result.out) == "scene=2 2";
}

// One row per start timing (START pressed 0.5 s to 1.73 s in), so a failure says which.
class TestPilotStart : public testing::TestWithParam<int> {};

TEST_P(TestPilotStart, FinishesLevelOne) {
    double start = 0.5 + 0.137 * GetParam();
    EXPECT_TRUE(pilot_finishes_level_one(start)) << "START at " << start << " s";
}

INSTANTIATE_TEST_SUITE_P(Timings, TestPilotStart, testing::Range(0, 10));

}  // namespace
}  // namespace zv::test
