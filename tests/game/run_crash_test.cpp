// The crash handler: banks and walls move the aircraft and may cost a life, level walls store
// and load the next level, enemies score; each shows the death panel.
#include "platform/prefs.h"
#include "support/run_support.h"

namespace zv::test {
namespace {

// Levels 2 to 9 exist as empty scenes, so that a level wall has something to load. The three
// frames run the first ticks before a test sets its own values.
struct Crashing : Flight {
    explicit Crashing(const AircraftSetup& setup = {}) : Flight(setup) {
        for (int level = 2; level <= 9; ++level)
            t.add_scene(level, "level" + std::to_string(level), R"({"objects": []})");
        t.frames(3);
        // This flag is static and outlives a world, so a test that set it to true would change the
        // next one.
        settings_menu_controler::mode2_ok = false;
    }
    player_collider_death& handler() { return on_aircraft<player_collider_death>(); }
    // Calls the handler's contact method directly. The other thing stands at (50, 50), well away
    // from the aircraft, so the physics world does not report a contact of its own. The thing is
    // returned so that a test can see whether it was switched off.
    GameObject& touch(const std::string& tag, Vec3 aircraft_at = {2, 40, 0}) {
        aircraft().transform.set_position(aircraft_at);
        GameObject& other = thing("thing " + tag, tag, {50, 50, 0});
        handler().on_contact_enter(*other.get<BoxCollider>());
        return other;
    }
    bool shown(const char* name) { return t.object(name).active_self(); }
    // The text carries a leading space, so two lives read " 2".
    std::string display_life() { return t.object("g_life").get<TextLabel>()->text; }
};

// The rows fall into two groups. The first four cost a life (3 to 2), the last three only move the
// aircraft, and both groups end in the same panel with the aircraft switched off. The shift
// depends on the tag: "wall_r" takes x from 2 to 1, "wall" from 2 to 3, "middle" goes from (2, 40)
// to (0, 30).
TEST(Crash, BanksAndWallsMoveTheAircraftAndMayCostALife) {
    struct Case {
        const char* tag;
        Vec3 at;
        Vec3 after;
        int life_after;  // from 3
    } cases[] = {
        {"1", {2, 40, 0}, {2, 40, 0}, 2},
        {"middle", {2, 40, 0}, {0, 30, 0}, 2},
        {"wall_r", {2, 40, 0}, {1, 40, 0}, 2},
        {"wall", {2, 40, 0}, {3, 40, 0}, 2},
        {"rightthin", {-2, 40, 0}, {0, 37, 0}, 3},
        {"M_R", {2, 40, 0}, {1.5f, 40, 0}, 3},
        {"leftthin", {-2, 40, 0}, {1, 37, 0}, 3},
    };
    // Each row needs a new flight, because the touch leaves the aircraft switched off and the
    // static life count lowered.
    for (const Case& c : cases) {
        Crashing f;
        f.touch(c.tag, c.at);
        EXPECT_EQ(f.aircraft().position(), c.after) << c.tag;
        EXPECT_EQ(datacontroler::life, c.life_after) << c.tag;
        EXPECT_FALSE(f.aircraft().active_self()) << c.tag;
        EXPECT_TRUE(f.shown("death_effect"));
        EXPECT_TRUE(f.shown("death_panel"));
        EXPECT_TRUE(f.shown("resume"));
        EXPECT_FALSE(f.shown("game_over_panel"));
        EXPECT_FALSE(f.shown("game_over_text"));
        EXPECT_EQ(f.display_life(), " " + std::to_string(c.life_after)) << "the label follows every crash";
        EXPECT_FLOAT_EQ(fuel_timer::timeleft, 0.5f);
        EXPECT_FALSE(fuel_timer::start_time) << "the countdown is halted";
        f.t.frames(1);
        EXPECT_NO_THROW(f.t.object("boom")) << "a copy of the explosion is spawned";
    }
}

TEST(Crash, LastLifeShowsGameOverInsteadOfResume) {
    Crashing f;
    // Set after the fixture's frames, so this contact takes the count from 1 to 0 and the panel
    // offers game over in place of resume.
    datacontroler::life = 1;
    f.touch("1");
    EXPECT_EQ(datacontroler::life, 0);
    EXPECT_FALSE(f.shown("resume"));
    EXPECT_TRUE(f.shown("game_over_panel"));
    EXPECT_TRUE(f.shown("game_over_text"));
    EXPECT_TRUE(f.shown("death_panel"));
}

TEST(Crash, LivesStopAtZero) {
    Crashing f;
    // With no life left a crash must not count down to -1, and the label must agree with the
    // count.
    datacontroler::life = 0;
    f.touch("wall");
    EXPECT_EQ(datacontroler::life, 0);
    EXPECT_EQ(f.display_life(), " 0");
    EXPECT_TRUE(f.shown("game_over_panel"));
}

TEST(Crash, LevelWallsStoreTheNextLevelAndLoadItAfterTheirDelay) {
    struct Case {
        int wall;
        int next;
        // Seconds between the contact and the scene change, checked from both sides: for wall 1
        // the scene is still 1 at 1.45 s and is 2 at 1.55 s.
        double delay;
    } cases[] = {{1, 2, 1.5}, {2, 3, 1.1}, {3, 4, 1.4}, {4, 5, 1.4},
                 {5, 6, 1.4}, {6, 7, 1.4}, {7, 8, 1.4}, {8, 9, 1.4}};
    for (const Case& c : cases) {
        Crashing f;
        // Two lives, so that one is left after the wall. Starting with one would end the game
        // instead of loading.
        datacontroler::life = 2;
        GameObject& wall = f.touch("levelwall" + std::to_string(c.wall));
        EXPECT_EQ(datacontroler::life, 1);
        EXPECT_EQ(f.display_life(), " 1");
        // The next level is stored at the contact itself, before the delay has run.
        EXPECT_EQ(f.t.prefs.get_int("level"), c.next);
        EXPECT_TRUE(fader::start_fader);
        EXPECT_FALSE(wall.active_self());
        EXPECT_FALSE(f.aircraft().active_self());
        EXPECT_FALSE(f.shown("death_effect")) << "only its copy is spawned";
        EXPECT_TRUE(f.shown("death_panel"));
        EXPECT_TRUE(f.shown("resume"));
        f.t.run_seconds(c.delay - 0.05);
        EXPECT_EQ(f.t.world->scene_index(), 1) << "wall " << c.wall;
        f.t.run_seconds(0.1);
        EXPECT_EQ(f.t.world->scene_index(), c.next) << "wall " << c.wall;
    }
}

// The next level would start with no life: the game is over where the crash happened.
TEST(Crash, LevelWallOnTheLastLifeEndsTheGameThere) {
    Crashing f;
    // Wall 3 would store 4, so a 3 that is still there shows that nothing was stored.
    f.t.prefs.set_int("level", 3);
    datacontroler::life = 1;
    f.touch("levelwall3");
    EXPECT_TRUE(f.shown("game_over_panel"));
    EXPECT_FALSE(f.shown("resume"));
    EXPECT_EQ(f.t.prefs.get_int("level"), 3);
    EXPECT_FALSE(fader::start_fader);
    // Longer than wall 3's delay of 1.4 s, so a load that had been started would show by now.
    f.t.run_seconds(1.5);
    EXPECT_EQ(f.t.world->scene_index(), 1);
}

TEST(Crash, EnemiesScoreAndAreSwitchedOff) {
    struct Case {
        const char* tag;
        int points;
    } cases[] = {{"ship", 180}, {"plan", 250}};
    for (const Case& c : cases) {
        Crashing f;
        // A score other than zero shows that the points are added, not assigned: 20 becomes 200
        // for a ship and 270 for a plan.
        datacontroler::scoree = 20;
        GameObject& enemy = f.touch(c.tag);
        EXPECT_EQ(datacontroler::scoree, 20 + c.points) << c.tag;
        EXPECT_FALSE(enemy.active_self());
        EXPECT_EQ(datacontroler::life, 2);
        EXPECT_EQ(f.display_life(), " 2");
        EXPECT_TRUE(f.shown("death_effect"));
        EXPECT_FALSE(f.aircraft().active_self());
        EXPECT_TRUE(f.shown("death_panel"));
    }
}

// A crash over a depot: the refuelling loop and the alarms stop with the flight.
TEST(Crash, EveryCrashStopsTheFuelSounds) {
    // One tag for each branch: a bank, an enemy and a level wall. Both sounds are started by hand
    // so that the stop can be seen.
    for (const char* tag : {"wall", "ship", "levelwall2"}) {
        Crashing f;
        soundManger::instance->fuel->play();
        soundManger::instance->fule_low->play();
        f.touch(tag);
        EXPECT_FALSE(soundManger::instance->fuel->is_playing()) << tag;
        EXPECT_FALSE(soundManger::instance->fule_low->is_playing()) << tag;
    }
}

// With the red shield on, a ship costs nothing: no life, no panel, the ship stays.
TEST(Crash, TheRedShieldLetsAShipPass) {
    Crashing f;
    // The shield counts as on while its object is active, so switching the object is all the setup
    // needed.
    f.t.object("red").set_active(true);
    GameObject& ship = f.touch("ship");
    EXPECT_TRUE(f.aircraft().active_self());
    EXPECT_TRUE(ship.active_self());
    EXPECT_EQ(datacontroler::life, 3);
    EXPECT_FALSE(f.shown("death_panel"));
}

// A black plane is handled by the lives behaviour, not by this handler, and the level walls end at
// 8. As none of the three contacts changes anything, one flight can take them all.
TEST(Crash, OtherTagsChangeNothing) {
    Crashing f;
    f.touch("blackplane");
    f.touch("levelwall9");
    f.touch("fuel");
    EXPECT_TRUE(f.aircraft().active_self());
    EXPECT_EQ(datacontroler::life, 3);
    EXPECT_FALSE(f.shown("death_panel"));
}

TEST(Crash, SecondControlModeLosesItsFireButtonWithEveryCrash) {
    for (bool mode2 : {true, false}) {
        for (const char* tag : {"wall", "levelwall1", "plan"}) {
            Crashing f;
            // Must follow the constructor, which sets the flag to false. The button is switched on
            // by hand too, so with the mode off it has to survive the crash.
            settings_menu_controler::mode2_ok = mode2;
            f.t.object("fire_mode2").set_active(true);
            f.touch(tag);
            EXPECT_EQ(f.shown("fire_mode2"), !mode2) << tag;
        }
    }
}

TEST(Crash, FirstStartStoresLevelOneAndTheMarkerOnlyOnce) {
    {
        Crashing f;
        EXPECT_EQ(f.t.prefs.get_int("level"), 1);
        EXPECT_EQ(f.t.prefs.get_int("Game Initialized"), 123);
    }
    // The marker has to be in the prefs before the scene's first tick, and the Crashing fixture
    // has already run that tick when its constructor returns. So this world is built by hand,
    // after the inner scope has destroyed the first one.
    TestWorld t(register_all_classes);
    t.prefs.set_int("Game Initialized", 123);
    t.prefs.set_int("level", 5);
    t.add_scene(1, "1", flight_scene());
    t.load(1);
    t.frames(1);
    EXPECT_EQ(t.prefs.get_int("level"), 5);
}

TEST(Crash, FirstTickHidesTheExplosionAndTheGameOverDisplay) {
    Crashing f;
    EXPECT_FALSE(f.shown("death_effect"));
    EXPECT_FALSE(f.shown("game_over_panel"));
    EXPECT_FALSE(f.shown("game_over_text"));
}

TEST(Crash, ResetStoresLevelOne) {
    Crashing f;
    f.t.prefs.set_int("level", 7);
    // Called by name. The assertion stops the test if the call fails, as the level would then stay
    // 7 whatever reset does.
    ASSERT_TRUE(f.t.world->call_method(f.handler(), "reset"));
    EXPECT_EQ(f.t.prefs.get_int("level"), 1);
}

TEST(Crash, WithoutSoundOrAdvertsALevelWallStillLeadsToTheNextLevel) {
    AircraftSetup setup;
    setup.with_sound_and_adverts = false;
    Crashing f(setup);
    f.touch("levelwall1");
    EXPECT_TRUE(f.shown("death_panel"));
    EXPECT_EQ(f.t.prefs.get_int("level"), 2);
    // Past wall 1's delay of 1.5 s.
    f.t.run_seconds(1.6);
    EXPECT_EQ(f.t.world->scene_index(), 2);
}

TEST(Crash, RealContactWithABankGoesThroughTheEngine) {
    Crashing f;
    // Placed right on the aircraft, so the contact comes from the physics steps and not from
    // touch().
    f.thing("bank", "wall", f.aircraft().position());
    f.t.steps(2);
    EXPECT_FALSE(f.aircraft().active_self());
    EXPECT_EQ(datacontroler::life, 2);
    EXPECT_TRUE(f.shown("death_panel"));
}

}  // namespace
}  // namespace zv::test
