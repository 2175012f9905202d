// The game's own scenes run headless through the automation interface: every scene loads and
// plays without a behaviour hitting a missing reference, the way from the menu into the flight,
// and three flights over short test rivers built from the shared flight includes: a block crash
// and respawn, a ship sunk by the main weapon, and the level wall that leads to level 2.
#include <filesystem>

#include "support/test_river.h"

namespace zv::test {
namespace {

// Runs the menu and scenes 1 to 10 for 22 seconds each. Scenes 1 to 9 share one input script, so
// the same presses must work in every one of them; the menu and scene 10 run with no input.
TEST(GameScenes, EverySceneLoadsAndPlaysWithoutMissingReferences) {
    struct Case {
        std::string scene;
        std::string input;  // empty: no input
    } cases[] = {{"menu", ""}, {"1", "flight_play.txt"}, {"2", "flight_play.txt"},
                 {"3", "flight_play.txt"}, {"4", "flight_play.txt"}, {"5", "flight_play.txt"},
                 {"6", "flight_play.txt"}, {"7", "flight_play.txt"}, {"8", "flight_play.txt"},
                 {"9", "flight_play.txt"}, {"10", ""}};
    // The checks in this loop are EXPECT, not ASSERT, so a scene that fails is reported by name
    // and the ones after it still run.
    for (const Case& c : cases) {
        // A new folder for each scene, so that nothing one run saves can change how the next one
        // starts.
        TempFolder folder;
        std::string input = c.input.empty() ? "" : " --input " + script(c.input);
        auto result = run_game(folder, "--scene " + c.scene + " --seconds 22" + input + " --print scene");
        EXPECT_EQ(result.exit_code, 0) << c.scene << "\n" << result.err;
        EXPECT_FALSE(has_behaviour_notice(result.err)) << "scene " << c.scene << ":\n" << result.err;
    }
}

// One run goes from the menu through loading into the flight, and its prints are then searched for
// the state at each stage. The script prints the player's position twice, and the climb speed is
// worked out from those two heights.
TEST(GameScenes, PlayInTheMenuLoadsTheGameSceneAndStartReleasesTheClimb) {
    TempFolder folder;
    auto result = run_game(folder, "--seconds 7 --input " + script("menu_to_flight.txt"));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_TRUE(prints(result, "Looding_bar.starting_game=true")) << result.out;
    EXPECT_TRUE(prints(result, "scene=0 menu")) << result.out;
    EXPECT_TRUE(prints(result, "scene=1 1")) << result.out;
    // The start button holds the climb until it is pressed.
    EXPECT_TRUE(prints(result, "moveupautomatic.run=false")) << result.out;
    // Both values of this flag must turn up in one run: false while the start button holds the
    // climb, true once it is pressed.
    EXPECT_TRUE(prints(result, "moveupautomatic.run=true")) << result.out;
    EXPECT_TRUE(prints(result, "playermovement.start_game=true")) << result.out;
    // Reads the y of the first position printed at or after `from`, and returns it with the offset
    // just past that match, so that the next call finds the next print. The number starts two
    // characters after the comma, and stof stops where the digits end.
    auto height = [&](std::size_t from) {
        std::size_t at = result.out.find("player:position=(", from);
        EXPECT_NE(at, std::string::npos) << result.out;
        std::size_t comma = result.out.find(", ", at);
        return std::pair{std::stof(result.out.substr(comma + 2)), at + 1};
    };
    auto [first, next] = height(0);
    // With 0.4 s between the prints, the expected gain is 0.4 * 7 = 2.8, and 2.6 to 3.0 passes.
    auto [second, unused] = height(next);
    // 0.4 s of climbing at the high automatic speed plus the aircraft's own climb.
    EXPECT_NEAR(second - first, 0.4f * (6.5f + 0.5f), 0.2f) << result.out;
}

// The crash and the return are checked from two sides: the printed state shows the life lost and
// the flight ready to go on, the log shows the crash and the checkpoint used.
TEST(GameScenes, ABlockCrashCostsALifeAndTheAircraftComesBackAtItsCheckpoint) {
    TestRiver river(R"({"name": "block", "tag": "midleblock", "position": [0, 10],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/block.png", "size": [1, 0.5]},
                       {"type": "BoxCollider", "trigger": true, "size": [1, 0.5]}]})");
    auto result = river.fly("block_crash.txt", 5.0);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_TRUE(prints(result, "player.life=2")) << result.out;
    EXPECT_TRUE(prints(result, "player.CAN_GO=true")) << result.out;
    EXPECT_TRUE(prints(result, "levelmanager.level=0")) << result.out;
    EXPECT_TRUE(prints(result, "playermovement.start_game=true")) << "the next tap flies on\n" << result.out;
    EXPECT_NE(river.log().find(" 107 \n"), std::string::npos) << "the block crash";
    EXPECT_NE(river.log().find("position 2\n"), std::string::npos) << "back at checkpoint 0";
    // Checkpoint 0 is at (0, 1.1): the aircraft came back 0.9 above it, at the start point, and
    // the automatic climb carries it on from there.
    std::size_t at = result.out.find("player:position=(0, ");
    ASSERT_NE(at, std::string::npos) << result.out;
    // The searched text is 20 characters long and includes the x of 0, so y begins right after it.
    float y = std::stof(result.out.substr(at + 20));
    // The start point is 1.1 + 0.9 = 2.0, the lowest y possible after the return. The upper bound
    // of 9 keeps the aircraft short of the block at y 10.
    EXPECT_GE(y, 2.0f);
    EXPECT_LT(y, 9.0f);
}

TEST(GameScenes, ABankCrashShowsTheDeathPanelAndResumeBringsTheAircraftBack) {
    TestRiver river("");
    auto result = river.fly("bank_crash.txt", 3.7);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    // The whole output is compared, so the order counts too: the aircraft gone and the panel up,
    // then after RESUME the aircraft back, the panel closed and the fuel timer running.
    EXPECT_EQ(result.out,
              "player:active=false\n"
              "death_panel:active=true\n"
              "resume_button:active=true\n"
              "datacontroler.life=2\n"
              "player:active=true\n"
              "death_panel:active=false\n"
              "fuel_timer.start_time=true\n");
}

TEST(GameScenes, TheSceneFilesAreUpToDateWithTheLevelMaps) {
    // The shell returns non-zero when python3 cannot be run; the test is then skipped, not failed.
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempFolder folder;
    auto result = run_program("python3", std::string(ZORVATEL_SOURCE_DIR) + "/tools/make_scenes.py --check",
                              folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

TEST(GameScenes, TheMainWeaponSinksAShipFor180Points) {
    TestRiver river(R"({"name": "target_ship", "tag": "ship", "position": [0, 12], "scale": [1.75558, 1],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/ship.png", "size": [0.85, 0.75]},
                       {"type": "BoxCollider", "trigger": true, "size": [0.8, 0.55]},
                       {"type": "ship", "run": false}]})");
    auto result = river.fly("ship_shot.txt", 3.2);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(result.out,
              "target_ship:active=false\n"
              "player:active=true\n"
              "datacontroler.scoree=180\n");
}

// The banner must already name level 2 and its place before the scene changes, so the banner's
// lines come first in the expected output and the scene's line last. The wall alone accounts for
// the 2500 points.
TEST(GameScenes, ShootingTheLevelWallLoadsLevelTwo) {
    TestRiver river(R"({"name": "wall", "tag": "levelwall1", "position": [0, 16],
        "components": [{"type": "SpriteRenderer", "sprite": "sprites/levelwall.png", "size": [4.5, 1]},
                       {"type": "BoxCollider", "trigger": true, "size": [4.5, 0.8]}]})");
    auto result = river.fly("wall_shot.txt", 5.2);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(result.out,
              "level_banner:active=true\n"
              "banner_number:active=true\n"
              "banner_number:text=\"2\"\n"
              "banner_place:text=\"GREEN VALLEY\"\n"
              "datacontroler.scoree=2500\n"
              "datacontroler.life=4\n"
              "scene=2 2\n");
}

}  // namespace
}  // namespace zv::test
