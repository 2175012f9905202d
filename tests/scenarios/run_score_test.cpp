// The run's score over its levels: the level's score starts again with each level scene, the
// run's carries on through the level change, a respawn and RESUME, and RESTART starts it again.
#include <sstream>

#include "support/level_contract.h"

#include "support/recorded_flights.h"
#include "support/run_program.h"
#include "support/test_river.h"

namespace zv::test {
namespace {

const std::string& kLevelScripts = kRecordedFlights;

// The value after "NAME=" on the last line that prints NAME; empty when none does.
std::string last_print(const std::string& out, const std::string& name) {
    std::istringstream lines(out);
    std::string line, value;
    while (std::getline(lines, line))
        if (line.rfind(name + "=", 0) == 0) value = line.substr(name.size() + 1);
    return value;
}

TEST(RunScore, LevelOnesPointsCarryIntoLevelTwoWhereTheLevelScoreStartsAgain) {
    TempFolder folder;
    // The recorded flight of level 1 ends with the shot at the wall, which falls within the
    // bullet's lifetime; level 2 loads 1.5 s later.
    const std::string script = kLevelScripts + "level_1.txt";
    const double seconds =
        last_event_time(script) + level_contract()["main_bullet"]["lifetime"].get<double>() + 1.5 + 0.5;
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --data-dir " + folder.file("data") + " --scene 1 --input " + script +
                                  " --seconds " + std::to_string(seconds) + " --print scene --print manager.score"
                                  " --print run_tally.score --print datacontroler.scoree"
                                  " --print run_score_value:text --print run_tally.levels",
                              folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(last_print(result.out, "scene"), "2 2") << result.out;
    EXPECT_EQ(last_print(result.out, "manager.score"), "0") << "level 2's own score starts at 0";
    // Every point of this flawless flight came from the main weapon, which also raises scoree.
    const std::string run_score = last_print(result.out, "run_tally.score");
    EXPECT_EQ(run_score, last_print(result.out, "datacontroler.scoree")) << result.out;
    EXPECT_GT(std::stoi(run_score), 2500) << "the wall's 2500 and the craft shot on the way";
    EXPECT_EQ(last_print(result.out, "run_score_value:text"), "\"" + run_score + "\"") << result.out;
    EXPECT_EQ(last_print(result.out, "run_tally.levels"), "2");
}

// A ship shot (180), a block crash and its respawn, a bank crash and RESUME, then RESTART.
TEST(RunScore, ARespawnAndResumeKeepTheRunsScoreAndRestartStartsItAgain) {
    TestRiver river(R"({"name": "target_ship", "tag": "ship", "position": [0, 12], "scale": [1.75558, 1],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/ship.png", "size": [0.85, 0.75]},
                       {"type": "BoxCollider", "trigger": true, "size": [0.8, 0.55]},
                       {"type": "ship", "run": false}]},
        {"name": "block", "tag": "midleblock", "position": [0, 20],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/block.png", "size": [1, 0.5]},
                       {"type": "BoxCollider", "trigger": true, "size": [1, 0.5]}]})");
    auto result = river.fly_text(R"(0.5 click start_button
1.5 click shoot_button
4.0 print run_tally.score
6.5 click advert close
9.0 print player.life
9.0 print run_tally.score
9.1 tap 360 700
9.2 stick -1 0
11.0 stick 0 0
11.0 print death_panel:active
11.1 click resume_button
11.5 print death_panel:active
11.5 print run_tally.score
11.6 tap 360 700
11.7 stick -1 0
15.0 stick 0 0
15.0 print death_panel:active
15.1 click restart_button
16.0 print scene
16.0 print manager.score
16.0 print run_tally.score
)", 16.2);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(result.out,
              "run_tally.score=180\n"
              "player.life=2\n"           // the block crash cost a life; the respawn kept the points
              "run_tally.score=180\n"
              "death_panel:active=true\n"  // the bank crash
              "death_panel:active=false\n"
              "run_tally.score=180\n"      // after RESUME
              "death_panel:active=true\n"  // the second bank crash: RESTART
              "scene=1 1\n"
              "manager.score=0\n"
              "run_tally.score=0\n");
}

}  // namespace
}  // namespace zv::test
