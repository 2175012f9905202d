// The frame-by-frame record of a headless run that the flight planner reads: the scene, every
// tagged collider object once and again whenever it changes, and the watched values.
#include <sstream>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

ProgramResult run_game(const TempFolder& folder, const std::string& args) {
    return run_program(ZORVATEL_BINARY, "--headless --data-dir " + folder.file("data") + " " + args, folder.path());
}

int count_lines_starting(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) n += line.rfind(start, 0) == 0;
    return n;
}

TEST(WorldTrace, RecordsTheSceneTheObjectsAndTheWatchedValuesWhenTheyChange) {
    TempFolder folder;
    auto result = run_game(folder, "--scene 2 --seconds 1 --trace " + folder.file("trace.txt") +
                                       " --watch player.life --watch fuel_timer.Run");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::string trace = read_text(folder.file("trace.txt"));
    EXPECT_NE(trace.find("\nscene 2 2\n"), std::string::npos) << trace.substr(0, 400);
    EXPECT_NE(trace.find(" player player 1 "), std::string::npos) << "the aircraft, switched on";
    EXPECT_EQ(count_lines_starting(trace, "w player.life=3"), 1) << "a value is written when it changes only";
    EXPECT_EQ(count_lines_starting(trace, "w fuel_timer.Run=false"), 1);
    // A depot stands still: written once when the level loads, never again.
    std::string level = trace.substr(trace.find("\nscene 2 2\n"));
    std::size_t at = level.find(" fuel 1 ");
    ASSERT_NE(at, std::string::npos);
    std::size_t line_start = level.rfind('\n', at) + 1;
    std::istringstream fields(level.substr(line_start, at - line_start));
    std::string o, order, name;
    fields >> o >> order >> name;  // "o ORDER NAME"
    EXPECT_EQ(count_lines_starting(level, "o " + order + " " + name + " "), 1) << name;
}

TEST(WorldTrace, AWatchNeedsATraceAndAnExpressionThatParses) {
    TempFolder folder;
    EXPECT_EQ(run_game(folder, "--frames 1 --watch player.life").exit_code, 2);
    auto result = run_game(folder, "--frames 1 --trace " + folder.file("t.txt") + " --watch player.lives");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("--watch"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zv::test
