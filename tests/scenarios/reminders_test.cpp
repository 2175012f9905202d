// Leaving the game schedules the four reminders, wherever the player leaves from, and a second
// visit replaces them instead of piling up more.
#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

int count_lines(const std::string& text, const std::string& containing) {
    int n = 0;
    std::size_t at = 0;
    while ((at = text.find(containing, at)) != std::string::npos) {
        ++n;
        at += containing.size();
    }
    return n;
}

TEST(LeavingTheGame, EachQuitLeavesExactlyFourRemindersPending) {
    for (const char* scene : {"0", "1"}) {
        TempFolder folder;
        std::string data = " --data-dir " + folder.file("data");
        for (int visit = 0; visit < 2; ++visit) {
            auto run = run_program(ZORVATEL_BINARY, std::string("--headless --frames 30 --scene ") + scene + data,
                                   folder.path());
            ASSERT_EQ(run.exit_code, 0) << run.err;
        }
        auto listing = run_program(ZORVATEL_BINARY, "--reminders" + data, folder.path());
        ASSERT_EQ(listing.exit_code, 0) << listing.err;
        EXPECT_EQ(count_lines(listing.out, "Zorvatel"), 4) << "quitting from scene " << scene << ":\n"
                                                          << listing.out;
    }
}

}  // namespace
}  // namespace zv::test
