// Leaving the game schedules the four reminders, wherever the player leaves from, and a second
// visit replaces them instead of piling up more.
#include <nlohmann/json.hpp>

#include <fstream>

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

// The reminder list is a file anyone can write: its texts are listed, never run, by the
// terminal.
TEST(LeavingTheGame, TheListOfRemindersShowsTerminalCodesEscaped) {
    TempFolder folder;
    std::string data = " --data-dir " + folder.file("data");
    ASSERT_EQ(run_program(ZORVATEL_BINARY, "--headless --frames 30" + data, folder.path()).exit_code, 0);
    std::string path = folder.file("data/notifications.json");
    nlohmann::json list = nlohmann::json::parse(read_text(path));
    ASSERT_FALSE(list["notifications"].empty());
    for (auto& n : list["notifications"]) {
        n["title"] = "\x1b]0;owned\x07Title";
        n["text"] = "\x1b[2J\x1b[31mred";
    }
    std::ofstream(path) << list.dump(2);
    auto listing = run_program(ZORVATEL_BINARY, "--reminders" + data, folder.path());
    ASSERT_EQ(listing.exit_code, 0) << listing.err;
    EXPECT_EQ(listing.out.find('\x1b'), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("\\x1B]0;owned\\x07Title: \"\\x1B[2J\\x1B[31mred\""), std::string::npos) << listing.out;
}

}  // namespace
}  // namespace zv::test
