// Level flow: the loading bar and the delayed load of the game scene, the start button that
// holds the run flags, the level banner, and the wait in real seconds.
#include "combat/fuel.h"
#include "run/run_state.h"
#include "support/world_support.h"
#include "world/real_time_wait.h"

namespace zv::test {
namespace {

// Steps small scenes through the menu, the start button and the level banner, calling their
// methods by name. level_1 resets the run, starts the bar and schedules the load of scene 1;
// start_ hides its button and raises three run flags; the banner reads the stored level once
// start_fader is true. Much of this state is static and outlives a scene, so the tests check who
// resets it and when. A fader's first tick clears start_fader, so a test that wants the banner
// raises the flag only after one frame.
const char* kMenu = R"({"objects": [
    {"name": "controller", "components": [{"type": "levels_controller"}]},
    {"name": "bar", "components": [{"type": "UiRect"}, {"type": "Image", "fill_amount": 0},
                                   {"type": "Looding_bar"}]}]})";
const char* kEmptyScene = R"({"objects": [{"name": "marker"}]})";

void level_1(GameWorld& t) {
    t.world->call_method(t.behaviour<levels_controller>("controller"), "level_1");
}

float bar_fill(GameWorld& t) { return t.object("bar").get<Image>()->fill_amount; }

TEST(LoadingBar, FillsForThreeSecondsAndTheGameSceneLoadsAfterFour) {
    GameWorld t;
    // The menu sits at index 0 and the game scene at 1, so the scene index alone shows whether the
    // load has happened.
    t.add_scene(1, "1", kEmptyScene);
    t.load_scene(kMenu, 0);
    t.frames(1);
    level_1(t);
    EXPECT_TRUE(Looding_bar::starting_game);
    // Half of the 3 s fill gives 0.5; the tolerance of 0.02 covers one frame, which adds 0.05 / 3,
    // about 0.017.
    t.run_seconds(1.5, 0.05);
    EXPECT_NEAR(bar_fill(t), 0.5f, 0.02f);
    t.run_seconds(1.6, 0.05);
    EXPECT_FLOAT_EQ(bar_fill(t), 1) << "full after 3 s and stays full";
    t.run_seconds(0.8, 0.05);  // 3.9 s
    EXPECT_EQ(t.world->scene_index(), 0);
    // This brings the total to 4.05 s, just past the 4 s delay.
    t.run_seconds(0.15, 0.05);
    EXPECT_EQ(t.world->scene_index(), 1);
    EXPECT_EQ(t.world->scene_name(), "1");
}

// PLAY starts a new game: the last game's checkpoint, bridges, lives and points are gone.
TEST(LoadingBar, PlayStartsANewRun) {
    GameWorld t;
    t.add_scene(1, "1", kEmptyScene);
    t.load_scene(R"({"objects": [
        {"name": "controller", "components": [{"type": "levels_controller"}]},
        {"name": "run", "components": [{"type": "levelmanager", "bridge_opened": [true, true, false]}]}]})", 0);
    t.frames(1);
    // Each value is moved away from its starting value first, so the checks below can only pass if
    // level_1 resets it.
    levelmanager::instance->level = 2;
    datacontroler::life = 1;
    datacontroler::scoree = 900;
    level_1(t);
    EXPECT_EQ(levelmanager::instance->level, 0);
    // The list keeps its three entries and only their values go back to false.
    EXPECT_EQ(levelmanager::instance->bridge_opened, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(datacontroler::life, 3);
    EXPECT_EQ(datacontroler::scoree, 0);
    // instance is static and outlives this test's world, so it is cleared before another test can
    // find it.
    levelmanager::instance.reset();
}

TEST(LoadingBar, ASecondCallKeepsCountingAndSchedulesASecondLoad) {
    GameWorld t;
    t.add_scene(1, "1", kEmptyScene);
    t.load_scene(kMenu, 0);
    t.frames(1);
    level_1(t);
    t.run_seconds(2, 0.05);
    level_1(t);
    // timeleft counts up: it holds the 2 s already run, and 0.06 allows for one frame of 0.05 s.
    EXPECT_NEAR(Looding_bar::timeleft, 2, 0.06) << "not reset by the second call";
    // At 4.1 s in all, the first call's load has happened, while the second call's would be due at
    // about 6 s.
    t.run_seconds(2.1, 0.05);
    ASSERT_EQ(t.world->scene_index(), 1);
    t.world->load_now(0);  // back in the menu: the second call's load was discarded with it
    t.frames(2);
    EXPECT_EQ(t.world->scene_index(), 0);
    // Both fields are static, so it takes the bar of the newly loaded menu to put them back.
    EXPECT_FALSE(Looding_bar::starting_game) << "a new bar starts empty and still";
    EXPECT_EQ(Looding_bar::timeleft, 0);
}

TEST(LoadingBar, HoldsWhileTimeStandsStill) {
    GameWorld t;
    t.add_scene(1, "1", kEmptyScene);
    t.load_scene(kMenu, 0);
    t.frames(1);
    level_1(t);
    t.world->set_time_scale(0);
    // Six seconds would be enough for both the fill and the load if either ran on real time.
    t.run_seconds(6, 0.05);
    EXPECT_EQ(t.world->scene_index(), 0);
    EXPECT_FLOAT_EQ(bar_fill(t), 0);
    t.world->set_time_scale(1);
    // The whole 4 s is still to come after the pause, so none of the paused time was counted.
    t.run_seconds(4.05, 0.05);
    EXPECT_EQ(t.world->scene_index(), 1);
}

// ---- the start button ------------------------------------------------------------------------

const char* kStartScene = R"({"objects": [
    {"name": "start_button", "components": [{"type": "UiRect"}, {"type": "Button"}]},
    {"name": "starter", "components": [{"type": "start", "start_button": "start_button"}]}]})";

// Two helpers are needed because "not all" is weaker than "none": a false any_run_flag shows that
// all three flags are down, a true all_run_flags that all three are up.
bool any_run_flag() { return moveupautomatic::run || fuel_timer::Run || accelermeter::run; }
bool all_run_flags() { return moveupautomatic::run && fuel_timer::Run && accelermeter::run; }

TEST(StartButton, HoldsTheRunFlagsOnEveryFrameWhileShown) {
    GameWorld t;
    t.load_scene(kStartScene);
    // The flags are raised again before each frame, so a button that cleared them only on its
    // first tick would fail at frame 1.
    for (int frame = 0; frame < 3; ++frame) {
        moveupautomatic::run = fuel_timer::Run = accelermeter::run = true;  // as others may
        t.frames(1);
        EXPECT_FALSE(any_run_flag()) << "frame " << frame;
    }
}

TEST(StartButton, PressingItReleasesTheFlight) {
    GameWorld t;
    t.load_scene(kStartScene);
    t.frames(1);
    auto& starter = t.behaviour<start>("starter");
    t.world->call_method(starter, "start_");
    EXPECT_TRUE(starter.start_ok);
    EXPECT_FALSE(t.object("start_button").active_self());
    EXPECT_TRUE(all_run_flags());
    // These frames would clear the flags again if the tick looked only at the scene and not at
    // whether the button is shown.
    t.frames(3);
    EXPECT_TRUE(all_run_flags()) << "with the button hidden the frame tick does nothing";
}

// ---- the level banner ------------------------------------------------------------------------

const char* kBannerScene = R"({"objects": [
    {"name": "banner", "active": false, "components": [{"type": "UiRect"}]},
    {"name": "number", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
    {"name": "fader", "components": [{"type": "fader", "leveltxt": "number",
                                      "faaader": "banner"}]}]})";

// Registers indices 2 to 10, each with its own fader, so that the scene a test arrives in can
// clear the flag too. Index 1 is the scene the test itself loads.
void add_level_scenes(GameWorld& t) {
    for (int index = 2; index <= 10; ++index)
        t.add_scene(index, "level" + std::to_string(index), kBannerScene);
}

TEST(LevelBanner, AnnouncesTheStoredLevelAndLoadsItsScene) {
    for (int level = 2; level <= 9; ++level) {
        GameWorld t;
        add_level_scenes(t);
        t.load_scene(kBannerScene);
        t.frames(1);
        t.prefs.set_int("level", level);
        fader::start_fader = true;
        t.frames(2, 0.05);
        EXPECT_EQ(t.object("number").get<TextLabel>()->text, std::to_string(level));
        EXPECT_TRUE(t.object("banner").active_self());
        // With the two frames before it this makes 1.5 s, still too early; the next step reaches
        // 1.65 s, so the load falls between the two.
        t.run_seconds(1.4, 0.05);
        EXPECT_EQ(t.world->scene_index(), 1);
        t.run_seconds(0.15, 0.05);
        EXPECT_EQ(t.world->scene_index(), level);
        // The new scene's fader needs one frame for its first tick, which clears the flag and
        // leaves its banner hidden.
        t.frames(1);
        EXPECT_FALSE(fader::start_fader) << "the new scene's banner clears the flag";
        EXPECT_FALSE(t.object("banner").active_self());
    }
}

TEST(LevelBanner, ALevelOutsideTwoToNineShowsTheBannerAndLoadsNothing) {
    // 1 and 10 lie just outside the range. Scene 10 is registered, so staying in scene 1 is the
    // banner's choice and not the lack of a scene.
    for (int level : {1, 10, 0}) {
        GameWorld t;
        add_level_scenes(t);
        t.load_scene(kBannerScene);
        t.frames(1);
        t.prefs.set_int("level", level);
        fader::start_fader = true;
        t.frames(2, 0.05);
        EXPECT_TRUE(t.object("banner").active_self()) << level;
        EXPECT_EQ(t.object("number").get<TextLabel>()->text, std::to_string(level));
        t.run_seconds(2.15, 0.05);  // the calls piled up in the first 2 s have run
        EXPECT_FALSE(t.object("banner").active_self()) << level;
        EXPECT_FALSE(fader::start_fader);
        // Three more seconds outlast anything the raised flag had scheduled, so a late call would
        // show here as a banner or a load.
        t.run_seconds(3, 0.05);
        EXPECT_EQ(t.world->scene_index(), 1) << level;
        EXPECT_FALSE(t.object("banner").active_self()) << "no piled-up call shows it again";
    }
}

TEST(LevelBanner, FirstTickClearsTheFlagAndNothingHappensWhileItIsFalse) {
    GameWorld t;
    t.prefs.set_int("level", 3);
    // The flag is raised before the scene loads and the stored level 3 is a valid one, so only the
    // first tick's clearing keeps the banner from loading scene 3. The 2 s run is longer than the
    // 1.65 s a load needs.
    fader::start_fader = true;
    add_level_scenes(t);
    t.load_scene(kBannerScene);
    t.run_seconds(2, 0.05);
    EXPECT_FALSE(fader::start_fader);
    EXPECT_FALSE(t.object("banner").active_self());
    EXPECT_EQ(t.world->scene_index(), 1);
}

TEST(LevelBanner, ControlsLoadLevelTenAndResetTheControlModes) {
    GameWorld t;
    add_level_scenes(t);
    t.load_scene(kBannerScene);
    t.prefs.set_int("mode", 1);
    t.prefs.set_int("mode_2", 1);
    auto& banner = t.behaviour<fader>("fader");
    t.world->call_method(banner, "RESET");
    // The key must still exist with the value 0: RESET stores a zero and does not remove the key.
    EXPECT_TRUE(t.prefs.has_key("mode"));
    EXPECT_EQ(t.prefs.get_int("mode"), 0);
    EXPECT_EQ(t.prefs.get_int("mode_2"), 0);
    t.world->call_method(banner, "level_num_10");
    // One frame is enough, as this load does not go through the banner's delay.
    t.frames(1);
    EXPECT_EQ(t.world->scene_index(), 10);
}

// ---- waiting in real seconds -----------------------------------------------------------------

TEST(RealTimeWait, WaitsInRealSecondsAndThenEnds) {
    Sequence wait = MyCoroutine::WaitForRealSeconds(1.5f);
    // The first resume runs the sequence up to its wait. The second ends it with no time having
    // passed, so the sequence only states how long to wait and whoever resumes it must keep the
    // time.
    wait.resume();
    ASSERT_FALSE(wait.done());
    EXPECT_EQ(wait.wait().kind, WaitKind::RealSeconds);
    EXPECT_DOUBLE_EQ(wait.wait().seconds, 1.5);
    wait.resume();
    EXPECT_TRUE(wait.done());
}

}  // namespace
}  // namespace zv::test
