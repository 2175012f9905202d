// Continue from a level reached: a level flown is kept as the furthest reached, and the menu's
// row starts a new run at any level from 2 up to it, marked by the level it started at.
#include <filesystem>

#include "run/level_continue.h"
#include "run/run_score.h"
#include "services/best_runs.h"
#include "support/run_program.h"
#include "support/world_support.h"

namespace zv::test {
namespace {

// The row starts inactive, so it shows only if something turns it on. The chooser is a separate
// object and is active whatever the row's state.
const char* kMenu = R"({"objects": [
    {"name": "row", "active": false},
    {"name": "level_label", "components": [{"type": "TextLabel"}]},
    {"name": "chooser", "components": [{"type": "level_continue", "row": "row", "level_txt": "level_label"}]}]})";

// A level here is nothing but its run_tally; loading one and running frames is enough to count it
// as flown.
std::string level_scene(int n) {
    return R"({"objects": [{"name": "tally", "components": [{"type": "run_tally", "level": )" + std::to_string(n) + "}]}]}";
}

// The menu is scene 0 and each level's scene index equals its number, so the index can be compared
// with the level directly. Level 4 exists but is never reached, which leaves the chooser a further
// scene it must not offer.
struct Menu {
    Menu() {
        t.add_scene(0, "menu", kMenu);
        for (int n : {2, 3, 4}) t.add_scene(n, std::to_string(n), level_scene(n));
    }
    level_continue& chooser() { return t.object("chooser").require<level_continue>(); }
    void press(const char* method) { t.world->call_method(chooser(), method); }
    std::string level_shown() { return t.object("level_label").require<TextLabel>().text; }

    GameWorld t;
};

TEST(ContinueFromALevel, TheRowShowsOnlyOnceARunHasGonePastLevelOne) {
    Menu m;
    m.t.load(0);
    // Opening the menu alone must not create a record either.
    m.t.frames(1);
    EXPECT_FALSE(m.t.object("row").active_self());
    EXPECT_FALSE(std::filesystem::exists(m.t.folder.file("levels_reached.txt")));
}

TEST(ContinueFromALevel, TheFurthestLevelFlownIsKeptAndEachLevelUpToItCanBeStartedAgain) {
    Menu m;
    m.t.load(3);
    m.t.frames(2);
    m.t.load(2);  // a new run at level 2 keeps the furthest, 3
    m.t.frames(2);
    EXPECT_EQ(read_text(m.t.folder.file("levels_reached.txt")), "zorvatel furthest level 1\n3\n");

    // A score left over from earlier makes the zero expected after go meaningful.
    run_tally::score = 4000;  // from the run before
    m.t.load(0);
    m.t.frames(1);
    ASSERT_TRUE(m.t.object("row").active_self());
    EXPECT_EQ(m.level_shown(), "LEVEL 3") << "the furthest first";
    m.press("next");
    EXPECT_EQ(m.level_shown(), "LEVEL 3") << "no further than reached";
    m.press("previous");
    // The first press goes from 3 to 2 and the second must stay there, so a single next afterwards
    // is back at 3.
    m.press("previous");
    EXPECT_EQ(m.level_shown(), "LEVEL 2") << "level 1 is PLAY's";
    m.press("next");
    m.press("go");
    // The scene is checked only after a frame, which gives the requested change time to happen.
    m.t.frames(1);
    EXPECT_EQ(m.t.world->scene_index(), 3);
    EXPECT_EQ(run_tally::first_level, 3);
    EXPECT_EQ(run_tally::score, 0) << "a new run";
}

TEST(ContinueFromALevel, ADamagedRecordOfTheLevelsReachedIsKeptAsideAndCountsAsLevelOne) {
    Menu m;
    // The heading is the right one; only the number, 12, makes the record unacceptable.
    m.t.folder.write("levels_reached.txt", "zorvatel furthest level 1\n12\n");
    m.t.load(0);
    m.t.frames(1);
    EXPECT_FALSE(m.t.object("row").active_self());
    int kept = 0;
    // The name is matched by its beginning because what follows the bad- part is not fixed here.
    // Exactly one copy must be left.
    for (const auto& entry : std::filesystem::directory_iterator(m.t.folder.path()))
        kept += entry.path().filename().string().starts_with("levels_reached.txt.bad-");
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace zv::test
