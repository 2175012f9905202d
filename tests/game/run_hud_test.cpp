// The run state and the HUD: persistent counters that survive scene loads, the HUD labels, and
// the best score and best level written as soon as they are exceeded.
#include "support/run_support.h"

namespace zv::test {
namespace {

TEST(RunState, SecondLoadKeepsTheCheckpointAndTheCountersAndStartsTheHudAfresh) {
    Flight f;
    f.t.frames(2);
    levelmanager::instance->level = 3;
    levelmanager::instance->bridge_opened[3] = true;
    datacontroler::life = 1;
    datacontroler::scoree = 540;
    manager::instance->score = 12;
    // Kept only to compare addresses after the load: an equal level alone would not tell the
    // surviving object from a new copy that had taken over its values.
    levelmanager* first_levels = levelmanager::instance.get();

    f.t.load(1);
    f.t.frames(2);

    EXPECT_EQ(levelmanager::instance.get(), first_levels) << "the new copy removed itself";
    EXPECT_EQ(f.t.world->find_all<levelmanager>().size(), 1u);
    EXPECT_EQ(f.t.world->find_all<datacontroler>().size(), 1u);
    EXPECT_EQ(levelmanager::instance->level, 3);
    EXPECT_TRUE(levelmanager::instance->bridge_opened[3]);
    EXPECT_EQ(datacontroler::life, 1);
    EXPECT_EQ(datacontroler::scoree, 540);
    // The manager does not survive the load: the score of 12 set above comes back as 0 and its
    // lives as 3, while the static counters keep 1 and 540.
    EXPECT_EQ(manager::instance->score, 0);
    EXPECT_EQ(manager::instance->life, 3);
}

TEST(Hud, LabelsCarryTheBareNumbers) {
    Flight f;
    data::instance->cash = 7;
    f.t.frames(2);
    manager::instance->dollar = 7;  // taken from the saved cash at the first tick
    manager::instance->score = 42;
    levelmanager::instance->level = 2;
    f.lives().life = 2;
    // The labels and the manager's copy of the level are refreshed by a frame. Without this one
    // the checks would read what the first two frames wrote.
    f.t.frames(1);
    EXPECT_EQ(f.t.object("life_label").get<TextLabel>()->text, "2");
    EXPECT_EQ(f.t.object("dollar_label").get<TextLabel>()->text, "7");
    EXPECT_EQ(f.t.object("score_label").get<TextLabel>()->text, "42");
    EXPECT_EQ(f.t.object("bridge_label").get<TextLabel>()->text, "2");
    EXPECT_EQ(manager::instance->level, 2);
}

TEST(Hud, FirstTickTakesTheCashSwitchesThePanelsOffAndStartsTheAnimation) {
    Flight f;
    // Has to be set before the first frame, because that tick is the one that copies the saved
    // cash into dollar.
    data::instance->cash = 9;
    f.t.frames(1);
    EXPECT_EQ(manager::instance->dollar, 9);
    EXPECT_FALSE(f.t.object("cash_panel").active_self());
    EXPECT_FALSE(f.t.object("panel_2").active_self());
    EXPECT_TRUE(f.t.object("hud").get<Animator>()->get_bool("run"));
}

// Counts the writes of the main save file by watching its modification.
int save_count_after(Flight& f, const std::vector<int>& scores) {
    int saves = 0;
    for (int score : scores) {
        // With the file gone beforehand, its existence after the frame proves a write in that
        // frame. Removing a file that does not exist is no error, so the first round needs no
        // special case.
        std::filesystem::remove(f.t.folder.file("gamedata.dat"));
        manager::instance->score = score;
        // One frame per score, so the result counts frames that saved: two writes within the same
        // frame would still count as one.
        f.t.frames(1);
        if (std::filesystem::exists(f.t.folder.file("gamedata.dat"))) ++saves;
    }
    return saves;
}

TEST(Hud, BestScoreSavesOnlyWhenExceededAndAgainForEveryFurtherPoint) {
    Flight f;
    f.t.frames(1);
    data::instance->highscore = 10;
    struct Case {
        int score;
        bool saves;
        int best_after;
    } cases[] = {{10, false, 10}, {11, true, 11}, {11, false, 11}, {12, true, 12},
                 {13, true, 13}, {5, false, 13}};
    // The rows share one flight and build on each other. The best starts at 10, so 10 saves
    // nothing, 11 saves and becomes the new mark, the second 11 only equals it, and 5 leaves the
    // mark at 13. Changing their order changes the expected results.
    for (const Case& c : cases) {
        EXPECT_EQ(save_count_after(f, {c.score}), c.saves ? 1 : 0) << "score " << c.score;
        EXPECT_EQ(data::instance->highscore, c.best_after);
        // highscore0 follows the current score and not the best: in the last row it drops to 5
        // while highscore stays at 13.
        EXPECT_EQ(manager::instance->highscore0, c.score);
    }
}

TEST(Hud, BestLevelSavesOnceWhenReachedAndNotWhenGoingBack) {
    Flight f;
    f.t.frames(1);
    data::instance->highlevel = 3;
    levelmanager::instance->level = 4;
    // The score is 0 in all three calls, so the level is the only thing that changes between them.
    // Here 4 exceeds the stored 3 and is written.
    EXPECT_EQ(save_count_after(f, {0}), 1);
    EXPECT_EQ(data::instance->highlevel, 4);
    EXPECT_EQ(save_count_after(f, {0}), 0) << "an equal level writes nothing";
    levelmanager::instance->level = 0;
    EXPECT_EQ(save_count_after(f, {0}), 0);
    EXPECT_EQ(data::instance->highlevel, 4);
    EXPECT_EQ(manager::instance->Highlevel0, 0);
}

TEST(Hud, CashOfferPanelPausesTheGame) {
    Flight f;
    f.t.frames(1);
    // The first tick switched this panel off. It is turned on again so that finding it off below
    // can only be the work of showpanle_1.
    f.t.object("panel_2").set_active(true);
    manager::instance->showpanle_1();
    EXPECT_TRUE(f.t.object("cash_panel").active_self());
    EXPECT_FALSE(f.t.object("panel_2").active_self());
    EXPECT_EQ(f.t.world->time().time_scale, 0);
}

TEST(GameController, LabelsCarryABlankThenTheNumber) {
    Flight f;
    f.t.frames(1);
    gameconroller& display = *gameconroller::instance;
    // The setters write the label text at once, so no frame is needed between them and the checks.
    // The blank stands before the sign as well, which gives " -7".
    display.set_life(2);
    display.set_score(-7);
    display.set_highscore(0);
    display.set_gameoverscore(1234);
    EXPECT_EQ(f.t.object("g_life").get<TextLabel>()->text, " 2");
    EXPECT_EQ(f.t.object("g_score").get<TextLabel>()->text, " -7");
    EXPECT_EQ(f.t.object("g_best").get<TextLabel>()->text, " 0");
    EXPECT_EQ(f.t.object("g_over").get<TextLabel>()->text, " 1234");
}

TEST(GameController, FirstOneInTheSceneIsTheSharedInstance) {
    // Built without Flight so that the scene holds just these two controllers and the order in the
    // list decides which one is shared.
    TestWorld t(register_all_classes);
    t.add_scene(1, "1", R"({"objects": [
        {"name": "a", "components": [{"type": "gameconroller"}]},
        {"name": "b", "components": [{"type": "gameconroller"}]}]})");
    t.load(1);
    EXPECT_EQ(&gameconroller::instance->object(), &t.object("a"));
    EXPECT_TRUE(t.object("b").active_self()) << "the later one stays in the scene";
}

}  // namespace
}  // namespace zv::test
