// A fair run, flown headless on a test river: one crash costs one life, the aircraft waits for
// the player after a crash, shields protect from what they are bought for, the finish is not a
// crash, and the death panel counts the same lives as the hearts.
//
// Each script in fair_run/ is its own case. Its header may hold one line "# river: OBJECT" (the
// obstacle, a scene object), lines "# expect LINE" (printed lines that must appear, in this
// order) and "# expect-same PREFIX" (every printed line that starts with PREFIX is the same).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_river.h"

namespace zv::test {
namespace {

struct ScriptCase {
    std::string river;
    std::vector<std::string> expected;
    std::vector<std::string> same;
    double last_event = 0;
};

ScriptCase read_case(const std::string& path) {
    ScriptCase c;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto starts = [&](const std::string& prefix) { return line.rfind(prefix, 0) == 0; };
        if (starts("# river: ")) c.river = line.substr(9);
        else if (starts("# expect-same ")) c.same.push_back(line.substr(14));
        else if (starts("# expect ")) c.expected.push_back(line.substr(9));
        else if (!line.empty() && line[0] != '#') c.last_event = std::max(c.last_event, std::stod(line));
    }
    return c;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class FairRun : public ::testing::TestWithParam<const char*> {};

TEST_P(FairRun, TheScriptPrintsWhatItExpects) {
    const std::string name = std::string("fair_run/") + GetParam();
    const ScriptCase c = read_case(script(name));
    TestRiver river(c.river);
    auto result = river.fly(name, c.last_event + 0.2);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    const std::vector<std::string> printed = lines_of(result.out);
    auto next = printed.begin();
    for (const std::string& wanted : c.expected) {
        auto found = std::find(next, printed.end(), wanted);
        ASSERT_NE(found, printed.end()) << "expected \"" << wanted << "\" next\n" << result.out;
        next = found + 1;
    }
    for (const std::string& prefix : c.same) {
        std::vector<std::string> values;
        for (const std::string& line : printed)
            if (line.rfind(prefix, 0) == 0) values.push_back(line);
        ASSERT_GE(values.size(), 2u) << prefix << "\n" << result.out;
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [&](const std::string& v) { return v == values[0]; }))
            << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, FairRun,
                         ::testing::Values("needle_empty.txt", "bridge_crash.txt", "resume_clear.txt",
                                           "resume_quick_click.txt", "red_shield.txt", "finish_gate.txt",
                                           "last_life_panel.txt", "blue_shield.txt"),
                         [](const auto& test_param) {
                             std::string n = test_param.param;
                             n = n.substr(0, n.find('.'));
                             n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
                             return n;
                         });

}  // namespace
}  // namespace zv::test
