// Going back and forth between the menu and a level leaves nothing of ours behind: the only
// object that each menu visit adds for good is the menu's `data`, whose registration rule
// (persistent, the newest takes over) keeps the earlier ones as persistent objects.
#include <sstream>
#include <vector>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

TEST(MenuVisits, EachVisitLeavesOnlyItsDataObjectBehind) {
    TempFolder folder;
    constexpr int kVisits = 6;
    std::ostringstream script;
    double t = 0.5;
    for (int i = 0; i < kVisits; ++i, t += 1.5)
        script << t << " load menu\n" << t + 0.5 << " load 1\n" << t + 1.4 << " print objects\n"
               << t + 1.4 << " print data:count\n";
    std::string input = folder.write("visits.txt", script.str());
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --data-dir " + folder.file("data") + " --input " + input +
                                  " --seconds " + std::to_string(t + 0.5),
                              folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<int> counts, data_objects;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("objects=", 0) == 0) counts.push_back(std::stoi(line.substr(8)));
        if (line.rfind("data:count=", 0) == 0) data_objects.push_back(std::stoi(line.substr(11)));
    }
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(kVisits));
    ASSERT_EQ(data_objects.size(), static_cast<std::size_t>(kVisits));
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i] - counts[i - 1], 1) << "level 1 after visit " << i + 1 << ": " << counts[i];
        EXPECT_EQ(data_objects[i] - data_objects[i - 1], 1) << "the one more is a data object";
    }
}

}  // namespace
}  // namespace zv::test
