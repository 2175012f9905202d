// The end of a run: the summary it shows (run score, levels, bridges, cash, best run, NEW BEST),
// the table of best runs it enters, and that table's file: its text, its order, a damaged file
// kept aside.
#include <filesystem>

#include "platform/local_time.h"
#include "run/best_runs_board.h"
#include "run/run_score.h"
#include "services/best_runs.h"
#include "support/run_program.h"
#include "support/world_support.h"

namespace zv::test {
namespace {

// A data object and a summary, switched off until the run ends.
const char* kEndScreen = R"({"objects": [
    {"name": "data", "components": [{"type": "data", "Highscore": "best_score", "HighLevel": "best_level"}]},
    {"name": "best_score", "components": [{"type": "TextLabel"}]},
    {"name": "best_level", "components": [{"type": "TextLabel"}]},
    {"name": "summary", "active": false, "components": [{"type": "run_summary", "score_txt": "score",
        "reached_txt": "reached", "best_txt": "best", "new_best": "new_best"}]},
    {"name": "score", "components": [{"type": "TextLabel"}]},
    {"name": "reached", "components": [{"type": "TextLabel"}]},
    {"name": "best", "components": [{"type": "TextLabel"}]},
    {"name": "new_best", "active": false},
    {"name": "board", "active": false},
    {"name": "runs_board", "components": [{"type": "best_runs_board", "panel": "board",
        "rows": ["row_1", "row_2", "row_3"], "empty_note": "empty", "name_entry": "entry",
        "letters": ["letter_1", "letter_2", "letter_3"]}]},
    {"name": "row_1", "components": [{"type": "TextLabel"}]},
    {"name": "row_2", "components": [{"type": "TextLabel"}]},
    {"name": "row_3", "components": [{"type": "TextLabel"}]},
    {"name": "empty", "components": [{"type": "TextLabel"}]},
    {"name": "entry", "active": false},
    {"name": "letter_1", "components": [{"type": "TextLabel"}]},
    {"name": "letter_2", "components": [{"type": "TextLabel"}]},
    {"name": "letter_3", "components": [{"type": "TextLabel"}]}]})";

// Loads the scene and runs one frame, so its objects have started while the summary is still
// switched off.
struct EndScreen {
    EndScreen() {
        t.add_scene(1, "end", kEndScreen);
        t.load(1);
        t.frames(1);
    }
    // A run that scored `score` ends: the summary shows.
    void end_run(int score, int levels = 2, int bridges = 5, int cash = 1) {
        // The tally is filled before the summary is switched on, since the summary takes its
        // numbers from there when it shows. The default arguments serve tests that care only about
        // the score.
        run_tally::score = score;
        run_tally::levels = levels;
        run_tally::bridges = bridges;
        run_tally::cash_earned = cash;
        t.object("summary").set_active(true);
        t.frames(1);
    }
    std::string text(const std::string& name) { return t.object(name).get<TextLabel>()->text; }
    // The file's raw text, so tests can check the exact bytes written, line ends included.
    std::string table_file() { return read_text(t.folder.file("best_runs.txt")); }

    GameWorld t;
};

// The expected date goes through the same local time conversion as the game's own helper, so the
// tests do not depend on the machine's time zone.
std::string today() { return local_time_text(1'800'000'000, "%Y-%m-%d"); }

// A line of the table holds the score, the level reached, the level started from, the date and the
// name; YOU is the name until the player picks another. The place counts from 0.
TEST(RunSummary, TheFirstRunIsANewBestAndEntersTheTable) {
    EndScreen e;
    e.end_run(1840, 3, 7, 2);
    EXPECT_EQ(e.text("score"), "1840");
    EXPECT_EQ(e.text("reached"), "LEVEL 3  BRIDGES 7  CASH +$2");
    EXPECT_EQ(e.text("best"), "BEST RUN 1840");
    EXPECT_TRUE(e.t.object("new_best").active_self());
    EXPECT_EQ(e.table_file(), "zorvatel best runs 1\n1840 3 1 " + today() + " YOU\n");
    EXPECT_EQ(run_tally::place, 0);
}

TEST(RunSummary, ALesserRunShowsTheBestItDidNotBeatAndGoesBelowIt) {
    EndScreen e;
    e.end_run(1840);
    // Between two runs the tally is reset and the scene loaded again, which brings back a summary
    // that is switched off. The table's file stays, and the second run is measured against it.
    run_tally::start_over();
    e.t.load(1);
    e.t.frames(1);
    e.end_run(900);
    EXPECT_EQ(e.text("best"), "BEST RUN 1840");
    EXPECT_FALSE(e.t.object("new_best").active_self());
    EXPECT_EQ(run_tally::place, 1);
    // An equal run keeps below the earlier one; showing the summary again enters nothing more.
    run_tally::start_over();
    e.t.load(1);
    e.t.frames(1);
    e.end_run(1840);
    // Switching the summary off and on with the same tally is a second showing of one run. A
    // second entry would make the table four lines long instead of three.
    e.t.object("summary").set_active(false);
    e.t.frames(1);
    e.t.object("summary").set_active(true);
    e.t.frames(1);
    EXPECT_FALSE(e.t.object("new_best").active_self()) << "equal is not better";
    auto table = parse_best_runs(e.table_file());
    ASSERT_TRUE(table);
    // Checked with an assertion because the lines below index the table.
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].score, 1840);
    EXPECT_EQ((*table)[1].score, 1840);
    EXPECT_EQ((*table)[2].score, 900);
    // The new 1840 is placed after the older 1840 and before 900, which makes its index 1.
    EXPECT_EQ(run_tally::place, 1);
}

// No file is created at all, so a table is not begun by a run without a score.
TEST(RunSummary, ARunThatScoredNothingIsNoBestAndIsNotEntered) {
    EndScreen e;
    e.end_run(0);
    EXPECT_EQ(e.text("best"), "BEST RUN 0");
    EXPECT_FALSE(e.t.object("new_best").active_self());
    EXPECT_FALSE(std::filesystem::exists(e.t.folder.file("best_runs.txt")));
}

TEST(RunSummary, ADamagedTableIsKeptAsideAndANewOneBegins) {
    EndScreen e;
    // The last line lacks a letter and its line end, so the whole table is refused. Were its 99999
    // still counted, a run of 500 could not be a new best.
    e.t.folder.write("best_runs.txt", "zorvatel best runs 1\n99999 3 1 2027-01-01 AC");  // cut short
    e.end_run(500);
    EXPECT_TRUE(e.t.object("new_best").active_self()) << "the damaged table holds no run";
    EXPECT_EQ(e.table_file(), "zorvatel best runs 1\n500 2 1 " + today() + " YOU\n");
    int kept = 0;
    // The name of the kept file has an ending that the test does not know, so the folder is
    // searched by the fixed beginning of the name.
    for (const auto& entry : std::filesystem::directory_iterator(e.t.folder.path()))
        if (entry.path().filename().string().starts_with("best_runs.txt.bad-")) {
            ++kept;
            // The damaged text is kept exactly as it was, not repaired or trimmed.
            EXPECT_EQ(read_text(entry.path().string()), "zorvatel best runs 1\n99999 3 1 2027-01-01 AC");
        }
    EXPECT_EQ(kept, 1);
}

// Calls a method of the board by name. The object is looked up on each call, so this also works
// after the scene has been loaded again.
void call(EndScreen& e, const char* method) {
    e.t.world->call_method(e.t.object("runs_board").require<best_runs_board>(), method);
}

TEST(BestRunsBoard, AnEmptyTableSaysSoAndANewRunIsNamedByItsLettersOrKeepsTheDefault) {
    EndScreen e;
    // Opened before any run has ended, the board has neither rows to show nor a run to name.
    call(e, "open");
    EXPECT_TRUE(e.t.object("board").active_self());
    EXPECT_TRUE(e.t.object("empty").active_self());
    EXPECT_FALSE(e.t.object("entry").active_self()) << "no run to name";
    call(e, "close");

    e.end_run(1840, 3);
    call(e, "open");
    ASSERT_TRUE(e.t.object("entry").active_self()) << "the run made the table";
    EXPECT_EQ(e.text("letter_1") + e.text("letter_2") + e.text("letter_3"), "YOU");
    // The number in each method is the letter's position, and down goes forward in the alphabet.
    // From YOU, one down makes Y a Z, two ups take O through N to M, and six downs take U through
    // V, W, X, Y and Z to 0.
    for (const char* press : {"down_1", "up_2", "up_2", "down_3", "down_3", "down_3", "down_3", "down_3", "down_3"})
        call(e, press);
    EXPECT_EQ(e.text("letter_1") + e.text("letter_2") + e.text("letter_3"), "ZM0") << "past Z come the digits";
    // Keeping the name closes the entry and rewrites the run's line in the file; no second line is
    // added.
    call(e, "keep_name");
    EXPECT_FALSE(e.t.object("entry").active_self());
    EXPECT_EQ(e.text("row_1"), "1.  ZM0  1840  LEVEL 3  " + today());
    EXPECT_EQ(e.table_file(), "zorvatel best runs 1\n1840 3 1 " + today() + " ZM0\n");
    call(e, "close");
    call(e, "open");
    EXPECT_FALSE(e.t.object("entry").active_self()) << "named once";

    // The next run starts on the last name; closing the board keeps it as it stands.
    run_tally::start_over(2);
    e.t.load(1);
    e.t.frames(1);
    e.end_run(900, 4);
    call(e, "open");
    EXPECT_EQ(e.text("letter_1") + e.text("letter_2") + e.text("letter_3"), "ZM0");
    // Closed without keep_name, yet the name on the letters still goes into the file.
    call(e, "close");
    EXPECT_EQ(e.table_file(), "zorvatel best runs 1\n1840 3 1 " + today() + " ZM0\n900 4 2 " + today() + " ZM0\n");
    call(e, "open");
    EXPECT_EQ(e.text("row_2"), "2.  ZM0  900  LEVEL 4  " + today() + "  FROM 2") << "a continued run is marked";
}

// The scores come in mixed order, so the table must sort them itself. enter_run gives an optional
// place, and place 0 still counts as true because the optional holds a value.
TEST(BestRunsTable, KeepsTheTenBestInOrderAndDropsWhatFallsOff) {
    std::vector<BestRun> runs;
    for (int score : {500, 900, 100, 700, 300, 1000, 200, 800, 400, 600})
        EXPECT_TRUE(enter_run(runs, BestRun{score, 1, 1, "2027-01-01", "ABC"}));
    EXPECT_EQ(runs.front().score, 1000);
    EXPECT_EQ(runs.back().score, 100);
    // An equal score goes below the earlier one, which here would be the eleventh place, so the
    // run is not entered.
    EXPECT_FALSE(enter_run(runs, BestRun{100, 1, 1, "2027-01-01", "NEW"})) << "equal to the last: no room";
    // 650 comes after 1000, 900, 800 and 700, so its index is 4. The old last run of 100 drops out
    // and 200 becomes the last.
    EXPECT_EQ(enter_run(runs, BestRun{650, 1, 1, "2027-01-01", "NEW"}), std::optional<std::size_t>(4));
    EXPECT_EQ(runs.size(), kBestRunsKept);
    EXPECT_EQ(runs.back().score, 200);
    EXPECT_EQ(parse_best_runs(best_runs_text(runs)), runs) << "the file's text reads back as written";
}

TEST(BestRunsTable, AFileThatIsNotATableIsRefused) {
    // The valid first line is shared, so in the cases built on it the line that follows is what
    // must cause the refusal.
    const std::string head = "zorvatel best runs 1\n";
    // Each text breaks one rule of the format. In "100 2 3" the run reached level 2 but started
    // from 3, and 99999999999 is more than a 32-bit integer can hold.
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", "zorvatel best runs 2\n"},
        {"cut short", head + "100 1 1 2027-01-01 ABC"},
        {"out of order", head + "100 1 1 2027-01-01 ABC\n200 1 1 2027-01-01 ABC\n"},
        {"a lower-case name", head + "100 1 1 2027-01-01 abc\n"},
        {"a name of four letters", head + "100 1 1 2027-01-01 ABCD\n"},
        {"no name", head + "100 1 1 2027-01-01 \n"},
        {"a bad date", head + "100 1 1 2027-1-01 ABC\n"},
        {"a negative score", head + "-5 1 1 2027-01-01 ABC\n"},
        {"started above the level reached", head + "100 2 3 2027-01-01 ABC\n"},
        {"a number too large", head + "99999999999 1 1 2027-01-01 ABC\n"},
        {"two blanks", head + "100  1 1 2027-01-01 ABC\n"},
        {"a blank line", head + "\n"},
    };
    for (const Case& c : cases) EXPECT_FALSE(parse_best_runs(c.text)) << c.why;
    // Each line is valid and equal scores count as in order, so the number of lines is the only
    // reason left to refuse this text.
    std::string eleven = head;
    for (int i = 0; i < 11; ++i) eleven += "100 1 1 2027-01-01 ABC\n";
    EXPECT_FALSE(parse_best_runs(eleven)) << "more than ten runs";
    // The first line alone gives a table with no runs, which differs from the empty text above,
    // where no table is returned at all.
    EXPECT_EQ(parse_best_runs(head), std::vector<BestRun>{}) << "an empty table is a table";
}

}  // namespace
}  // namespace zv::test
