// The aircraft's lives: taps, crashes into ships, black planes and blocks, the death routine,
// the respawn at a checkpoint and game over; and the two small menu and clean-up behaviours.
#include "run/small_player.h"
#include "run/wake_up.h"
#include "support/run_support.h"
#include "world/bridges.h"

namespace zv::test {
namespace {

// A flight whose aircraft is ready (first ticks done), with a few tagged things around it.
struct Ready : Flight {
    explicit Ready(const AircraftSetup& setup = {}) : Flight(setup) { t.frames(3); }

    // Hands the aircraft a contact with a thing of this tag, as the engine does.
    void touch(const std::string& tag) {
        // The counter gives each thing its own name, since objects are looked up by name. The
        // contact goes to the lives behaviour alone, so the crash handler never sees it and a ship
        // takes the respawn flow here.
        GameObject& other = thing("thing " + std::to_string(++count), tag, {50, 50, 0});
        lives().on_contact_enter(*other.get<BoxCollider>());
        last = &other;
    }
    // The aircraft is back after 1.5 s and takes taps half a second later, so 2.1 s covers both
    // waits with a little to spare.
    void wait_for_respawn() { t.run_seconds(2.1); }
    bool dead() { return !lives().lifedown; }
    void shield(const char* name, bool on) { t.object(name).set_active(on); }
    std::string life_label() { return t.object("life_label").get<TextLabel>()->text; }
    // Read by field name and compared as text.
    bool can_go() { return field_text(lives(), "CAN_GO") == "true"; }

    // The thing from the latest touch(), null before the first one.
    GameObject* last = nullptr;
    int count = 0;
};

// The hearts label has no leading space, unlike the crash panel's g_life label.
TEST(Lives, ThreeLivesThenGameOver) {
    Ready f;
    ASSERT_EQ(f.lives().life, 3);
    std::vector<std::string> labels;
    for (int death = 0; death < 3; ++death) {
        f.touch("rightblock");
        f.t.frames(1);
        labels.push_back(f.life_label());
        // After the first two deaths the respawn must finish before the next contact, because a
        // death is not counted until lifedown is set again. The third death is the last, so there
        // is no respawn to wait for.
        if (death < 2) {
            EXPECT_TRUE(f.aircraft().active_self());
            EXPECT_FALSE(f.t.object("game_over").active_self());
            f.wait_for_respawn();
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_TRUE(f.t.object("game_over").active_self());
    EXPECT_FALSE(f.aircraft().active_self());
    EXPECT_EQ(f.t.count_lines("game over"), 1);
}

TEST(Lives, GameOverDisplayIsHiddenOnCreation) {
    Ready f;
    EXPECT_FALSE(f.t.object("game_over").active_self());
}

// Red stops only ships and yellow only black planes. The blocks kill in the rows with a shield as
// well.
TEST(Lives, ShieldsDecideWhichContactsKill) {
    struct Case {
        const char* tag;
        const char* shield;  // switched on, or nullptr
        bool kills;
        // False after a kill, and also after a ship met with the red shield on: that contact costs
        // no life but still blocks taps. A black plane met with the yellow shield leaves it true.
        bool can_go_after;
        bool thing_switched_off;  // ships and planes that kill go; blocks stay
    } cases[] = {
        {"ship", nullptr, true, false, true},        {"ship", "red", false, false, false},
        {"ship", "yellow", true, false, true},       {"blackplane", nullptr, true, false, true},
        {"blackplane", "yellow", false, true, false}, {"blackplane", "red", true, false, true},
        {"rightblock", "red", true, false, false},   {"leftblock", "yellow", true, false, false},
        {"smallblock", "blue", true, false, false},  {"midleblock", nullptr, true, false, false},
        {"fuel", nullptr, false, true, false},       {"bank", nullptr, false, true, false},
    };
    for (const Case& c : cases) {
        Ready f;
        if (c.shield) f.shield(c.shield, true);
        f.touch(c.tag);
        EXPECT_EQ(f.lives().life, c.kills ? 2 : 3) << c.tag << " " << (c.shield ? c.shield : "-");
        EXPECT_EQ(f.can_go(), c.can_go_after) << c.tag;
        EXPECT_EQ(f.last->active_self(), !c.thing_switched_off) << c.tag;
    }
}

// The shielded contact clears CAN_GO and nothing in it sets the flag again. It takes a real death,
// here through a block, and the respawn after it before a tap starts the flight.
TEST(Lives, ShieldedShipContactBlocksTapsUntilTheNextRespawn) {
    Ready f;
    f.shield("red", true);
    f.touch("ship");
    f.tap();
    EXPECT_FALSE(f.movement().start_game);
    EXPECT_TRUE(f.last->active_self()) << "the ship stays";
    f.shield("red", false);
    f.touch("midleblock");
    f.wait_for_respawn();
    f.tap();
    EXPECT_TRUE(f.movement().start_game);
}

TEST(Lives, ShipCrashSwitchesTheShipOffAndMakesItSolidBeforeTheDeath) {
    Ready f;
    f.touch("ship");
    EXPECT_FALSE(f.last->active_self());
    // A collider that is no trigger is solid.
    EXPECT_FALSE(f.last->get<BoxCollider>()->trigger());
    // The number " 11 " comes last in the expected order: the ship's branch writes " 3 " to " 10
    // ", calls the death routine, which writes " 12 " to " 21 ", and writes " 11 " once that has
    // returned. Moving the call within the branch changes this order.
    std::vector<std::string> wanted = {" 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 8 ", " 9 ", " 10 ",
                                       " 11 ", " 12 ", " 13 ", " 14 ", " 15 ", " 16 ", " 17 ",
                                       " 18 ", " 21 "};
    EXPECT_EQ(f.lines_among(wanted),
              (std::vector<std::string>{" 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 8 ", " 9 ", " 10 ",
                                        " 12 ", " 13 ", " 14 ", " 15 ", " 16 ", " 17 ", " 18 ",
                                        " 21 ", " 11 "}));
}

// The same stop is expected from a ship, a black plane and a block.
TEST(Lives, CrashStopsTheFlightAndTheCameraFollow) {
    for (const char* tag : {"ship", "blackplane", "smallblock"}) {
        Ready f;
        f.tap();
        ASSERT_TRUE(f.movement().start_game);
        // Set by hand, so that the false checked below can only come from the crash.
        f.movement().canshoot = true;
        followtheplayer& camera = *f.t.object("camera").get<followtheplayer>();
        f.touch(tag);
        EXPECT_FALSE(f.movement().start_game) << tag;
        EXPECT_FALSE(f.movement().isready);
        EXPECT_FALSE(f.movement().canshoot);
        EXPECT_FALSE(camera.enabled());
        EXPECT_FALSE(camera.camiramove);
        // Only the picture is switched off. The aircraft object stays active while lives remain,
        // because the respawn brings the same object back.
        EXPECT_FALSE(f.aircraft().get<SpriteRenderer>()->enabled());
        EXPECT_FALSE(f.needle().barRun);
        EXPECT_TRUE(f.t.object("boom").active_self()) << "the explosion is spawned";
    }
}

TEST(Lives, BlockCrashWritesItsDebugLinesInOrder) {
    Ready f;
    f.touch("leftblock");
    // The block's branch writes " 101 " to " 107 ", then the death routine adds its own lines,
    // from " 12 " to " 21 ".
    std::vector<std::string> wanted = {" 101 ", " 102 ", " 103 ", " 104 ", " 105 ",
                                       " 106 ", " 107 ", " 12 ", " 21 "};
    EXPECT_EQ(f.lines_among(wanted), wanted);
}

TEST(Lives, LastLifeEndsWithGameOverLines) {
    Ready f;
    // The run's lives and the hearts are two separate fields that have to agree, so both are set.
    datacontroler::life = f.lives().life = 1;
    f.touch("rightblock");
    // " 17 " is in the filter but not in the expected list. This checks that the last death goes
    // from " 16 " to "game over" without passing through it.
    EXPECT_EQ(f.lines_among({" 16 ", " 17 ", "game over", " 20 ", " 21 "}),
              (std::vector<std::string>{" 16 ", "game over", " 20 ", " 21 "}));
    EXPECT_EQ(f.lives().life, 0);
}

TEST(Lives, DisarmedDeathOnlyPlaysTheSoundsAndShowsTheAdvert) {
    Ready f;
    f.music().play();
    // lifedown is true while the aircraft can lose a life. Once it is false, playerdead() still
    // changes the sounds but takes no heart, leaves the picture on and does not reach " 12 ", the
    // first line of a counted death.
    f.lives().lifedown = false;
    f.lives().playerdead();
    EXPECT_FALSE(f.music().is_playing());
    EXPECT_TRUE(soundManger::instance->die->is_playing());
    EXPECT_EQ(f.lives().life, 3);
    EXPECT_TRUE(f.aircraft().get<SpriteRenderer>()->enabled());
    EXPECT_EQ(f.t.count_lines(" 12 "), 0);
}

TEST(Lives, ClosedFuelLeavesTheMusicOnAndPlaysNoDeathSound) {
    Ready f;
    // This flag only silences the death: the music plays on and the death sound stays off, while
    // the heart is lost as usual.
    f.lives().fuel_is_closed = true;
    f.music().play();
    f.touch("rightblock");
    EXPECT_TRUE(f.music().is_playing());
    EXPECT_FALSE(soundManger::instance->die->is_playing());
    EXPECT_EQ(f.lives().life, 2);
}

struct RespawnCase {
    const char* what;
    int level;
    // The bridge_opened flag of the level's own checkpoint, written before the crash.
    bool opened;
    float died_at_y;   // checkpoints stand at y = 0, 10, 20, ...
    int checkpoint;    // where the aircraft comes back, or -1: it stays where it died
    std::vector<std::string> lines;
};

// Above the level's checkpoint the flag does not matter: a death at y 31 with level 3 comes back
// at checkpoint 3 (y 30). At or below it the flag decides: opened gives checkpoint 3, not opened
// gives checkpoint 2. Checkpoint 0 has none before it, so it is used even when not opened. A level
// outside the list, 7 or -1, leaves the aircraft where it died and writes a line that says so.
TEST(Respawn, ChoosesTheCheckpointFromTheLevelAndTheOpenedBridges) {
    const std::vector<RespawnCase> cases = {
        {"above checkpoint 3", 3, false, 31, 3, {"position 2"}},
        {"at checkpoint 3, opened", 3, true, 30, 3,
         {"1----level now is = 3 bridge opend num 3 = True", "position 3"}},
        {"below checkpoint 3, not opened", 3, false, 25, 2,
         {"1----level now is = 3 bridge opend num 3 = False", "position 1"}},
        {"below checkpoint 0, not opened", 0, false, -2, 0,
         {"1----level now is = 0 bridge opend num 0 = False", "position 1"}},
        {"checkpoint past the list", 7, false, 50, -1,
         {"respawn: checkpoint 7 is not in the aircraft's checkpoint list; the aircraft stays where it is"}},
        {"negative checkpoint", -1, false, 50, -1,
         {"respawn: checkpoint -1 is not in the aircraft's checkpoint list; the aircraft stays where it is"}},
    };
    for (const RespawnCase& c : cases) {
        Ready f;
        levelmanager::instance->level = c.level;
        // Levels 7 and -1 have no entry here. Without the range check the cast would turn -1 into
        // a huge index.
        if (c.level >= 0 && c.level < 5) levelmanager::instance->bridge_opened[static_cast<std::size_t>(c.level)] = c.opened;
        f.aircraft().transform.set_position({0.5f, c.died_at_y, 0});
        f.touch("rightblock");
        // Drops the lines of the crash, so that those collected below come from the respawn.
        f.forget_log();
        f.wait_for_respawn();
        Vec3 at = f.aircraft().position();
        if (c.checkpoint >= 0) {
            Vec3 point = f.t.object("cp" + std::to_string(c.checkpoint)).position();
            EXPECT_FLOAT_EQ(at.x, point.x) << c.what;
            // The aircraft comes back 0.9 above the checkpoint's own position, so checkpoint 2 at
            // y 20 gives 20.9.
            EXPECT_FLOAT_EQ(at.y, point.y + 0.9f) << c.what;
        } else {
            EXPECT_FLOAT_EQ(at.y, c.died_at_y) << c.what;
        }
        std::vector<std::string> respawn_lines;
        // Keeps the lines that start with one of the three prefixes. rfind with position 0 matches
        // at the start only.
        for (const auto& line : f.t.lines())
            if (line.rfind("position", 0) == 0 || line.rfind("1----", 0) == 0 || line.rfind("respawn:", 0) == 0)
                respawn_lines.push_back(line);
        EXPECT_EQ(respawn_lines, c.lines) << c.what;
        // Checked in the rows without a usable checkpoint too: the aircraft must be able to lose
        // its next life even when it was not moved.
        EXPECT_TRUE(f.lives().lifedown) << "ready for the next death";
    }
}

TEST(Respawn, CheckpointWithoutAnOpenedFlagKeepsTheAircraftWhereItIs) {
    AircraftSetup setup;
    // Two flags for a level of 3. Dying at y 25, below checkpoint 3, makes the respawn ask for a
    // flag that the list does not have.
    setup.bridge_opened = {false, false};
    Ready f(setup);
    levelmanager::instance->level = 3;
    f.aircraft().transform.set_position({0.5f, 25, 0});
    f.touch("rightblock");
    f.wait_for_respawn();
    EXPECT_FLOAT_EQ(f.aircraft().position().y, 25);
    EXPECT_EQ(f.t.count_lines("respawn: checkpoint 3 has no bridge_opened entry; the aircraft stays where it is"), 1);
}

TEST(Respawn, ComesBackAfterOneAndAHalfSecondsAndTakesTapsHalfASecondLater) {
    Ready f;
    f.tap();
    f.touch("ship");
    followtheplayer& camera = *f.t.object("camera").get<followtheplayer>();
    // Just short of the 1.5 s wait, so the picture and the camera are still off.
    f.t.run_seconds(1.4);
    EXPECT_FALSE(f.aircraft().get<SpriteRenderer>()->enabled());
    EXPECT_FALSE(camera.enabled());
    f.tap();
    f.t.run_seconds(0.2);  // 1.6 s: back at the checkpoint, needle full
    EXPECT_TRUE(f.aircraft().get<SpriteRenderer>()->enabled());
    EXPECT_TRUE(camera.enabled());
    EXPECT_FLOAT_EQ(f.needle().object().position().x, 0) << "needle on the full mark";
    EXPECT_FALSE(f.movement().isready);
    // At 1.6 s the aircraft can be seen but is not ready, so neither this tap nor the one at 1.4 s
    // may start it. Readiness comes at 2 s, and the next look is at 2.1 s.
    f.tap();
    EXPECT_FALSE(f.movement().start_game) << "taps during the respawn do nothing";
    f.t.run_seconds(0.5);
    EXPECT_TRUE(f.movement().isready);
    f.tap();
    EXPECT_TRUE(f.movement().start_game);
    EXPECT_TRUE(f.needle().barRun);
}

TEST(Respawn, TheAircraftTouchesNothingWhileAwayAndComesBackWithAFullTank) {
    Ready f;
    f.tap();
    // Nearly empty, so the full tank checked at the end must come from the tap that starts the new
    // life.
    fuel_timer::timeleft = 1;
    f.touch("smallblock");
    BoxCollider& box = *f.aircraft().get<BoxCollider>();
    EXPECT_FALSE(box.enabled()) << "no second crash can strand the aircraft during the wait";
    f.wait_for_respawn();
    EXPECT_TRUE(box.enabled());
    EXPECT_TRUE(f.aircraft().active_self());
    f.tap();
    // The start gives slightly more than the maximum: the margin is added on top of maxtime.
    EXPECT_FLOAT_EQ(fuel_timer::timeleft, fuel_timer::maxtime + fuel_timer::kStartMargin)
        << "the tap that starts the new life fills the tank";
}

// A crash that switches the aircraft off in the half second before it is ready again (the crash
// handler's flow) must not leave it unable to start once it is back.
TEST(Respawn, ACrashWhileGettingReadyStillLeavesTheAircraftStartable) {
    Ready f;
    f.touch("smallblock");
    // At 1.6 s the aircraft is back but becomes ready only at 2 s. It is switched off from 1.6 s
    // to 2.2 s, so that moment passes while it is inactive.
    f.t.run_seconds(1.6);
    f.aircraft().set_active(false);
    f.t.run_seconds(0.6);
    f.aircraft().set_active(true);
    f.tap();
    EXPECT_TRUE(f.movement().start_game);
}

TEST(Respawn, TheBlueShieldHoldsTheCountdownToo) {
    Ready f;
    f.tap();
    fuel_timer::Run = true;
    f.shield("blue", true);
    // Lets the shield take effect before the value to compare with is read.
    f.t.frames(2);
    const float held = fuel_timer::timeleft;
    f.t.run_seconds(1);
    EXPECT_FLOAT_EQ(fuel_timer::timeleft, held);
    EXPECT_FALSE(f.needle().barRun);
    f.shield("blue", false);
    f.t.run_seconds(1);
    // One second of flight should cost about one second of fuel. The 0.1 leaves room for the
    // length of the ticks.
    EXPECT_LT(fuel_timer::timeleft, held - 0.9f);
}

TEST(Respawn, WaitsHoldWhileTheGameIsPaused) {
    Ready f;
    f.touch("rightblock");
    f.t.world->set_time_scale(0);
    // Twice the respawn's wait, yet nothing happens, because the wait counts game time and that
    // stands still at scale 0. The 1.6 s after the pause are then enough.
    f.t.run_seconds(3);
    EXPECT_FALSE(f.aircraft().get<SpriteRenderer>()->enabled());
    f.t.world->set_time_scale(1);
    f.t.run_seconds(1.6);
    EXPECT_TRUE(f.aircraft().get<SpriteRenderer>()->enabled());
}

TEST(Taps, TapStartsAReadyAircraftAndTheBlueShieldHoldsTheNeedle) {
    Ready f;
    f.tap();
    EXPECT_TRUE(f.movement().start_game);
    EXPECT_TRUE(f.needle().barRun);
    EXPECT_EQ(f.t.count_lines(" 16 "), 1);
    f.shield("blue", true);
    // Each switch of the shield is followed by a frame, so the needle is read after a tick has
    // seen the change.
    f.t.frames(1);
    EXPECT_FALSE(f.needle().barRun);
    f.shield("blue", false);
    f.t.frames(1);
    EXPECT_TRUE(f.needle().barRun);
}

TEST(Taps, BeforeTheFirstTapTheNeedleIsLeftAlone) {
    Ready f;
    // Set by hand before any tap. The shield stops the needle only once the game has started, so
    // it must still be running after two frames.
    f.needle().barRun = true;
    f.shield("blue", true);
    f.t.frames(2);
    EXPECT_TRUE(f.needle().barRun);
}

TEST(Taps, NoLivesOrNotReadyMeansNoStart) {
    Ready f;
    // Two flags take part in a tap: gamestarted is set even when the aircraft is not ready, while
    // start_game, which makes it fly, is not.
    f.movement().isready = false;
    f.tap();
    EXPECT_FALSE(f.movement().start_game);
    EXPECT_EQ(field_text(f.lives(), "gamestarted"), "true") << "the tap is still taken";
}

TEST(Fuel, DepotFillsTheNeedleAndLeavingAnyTriggerDrainsIt) {
    Ready f;
    // The alarm is started by hand to show that reaching the depot silences it.
    soundManger::instance->fule_low->play();
    f.touch("fuel");
    EXPECT_TRUE(f.needle().fueling);
    EXPECT_EQ(f.needle().indexSpeed, 2);
    EXPECT_TRUE(soundManger::instance->fuel->is_playing());
    EXPECT_FALSE(soundManger::instance->fule_low->is_playing());

    // This thing is no depot. Leaving it still ends the refuelling, because the exit does not look
    // at the tag, and the needle goes from the filling speed of 2 back to 0.13.
    GameObject& bank = f.thing("bank", "1", {50, 50, 0});
    f.lives().on_contact_exit(*bank.get<BoxCollider>());
    EXPECT_FALSE(f.needle().fueling);
    EXPECT_FLOAT_EQ(f.needle().indexSpeed, 0.13f);
    EXPECT_FALSE(soundManger::instance->fuel->is_playing());
}

// The last level's finish gate, shot or flown into, ends the game there: the aircraft stops
// for good, and the gauge with it, so no heart goes afterwards.
TEST(Finish, TheFinishGateShotOrFlownIntoStopsTheFlightWithoutALoss) {
    // Names of the objects handed to the gate: either one must end the flight in the same way.
    for (const char* toucher : {"bullet", "player"}) {
        SCOPED_TRACE(toucher);
        AircraftSetup setup;
        setup.more_objects = R"({"name": "gate", "tag": "b38", "position": [50, 80], "components": [
            {"type": "BoxCollider", "trigger": true},
            {"type": "bridge", "finish": true, "distroyEffect": "boom", "bridge_open": [false]}]},
            {"name": "bullet", "tag": "bullit", "position": [60, 80],
             "components": [{"type": "BoxCollider", "trigger": true}, {"type": "RigidBody"}]},)";
        Ready f(setup);
        f.tap();
        f.needle().indexSpeed = 0.13f;
        // The gauge is empty at -100: 0.26 left at 0.13 a second gives the 2 s.
        f.needle().object().set_position({-99.74f, -5, 0});  // 2 s of fuel on the gauge
        GameObject& gate = f.t.object("gate");
        // The contact is handed to the gate itself, so nothing has to fly up to y 80.
        gate.get<bridge>()->on_contact_enter(*f.t.object(toucher).get<BoxCollider>());
        // Twice what the gauge holds. If it were still running, the aircraft would have died by
        // now.
        f.t.run_seconds(4);
        EXPECT_FALSE(gate.active_self());
        EXPECT_FALSE(f.t.logged(" player dead"));
        EXPECT_EQ(datacontroler::life, 3);
        EXPECT_FALSE(f.movement().start_game);
    }
}

TEST(Lives, RestartGoesBackToTheFirstCheckpoint) {
    Ready f;
    levelmanager::instance->level = 3;
    f.aircraft().transform.set_position({2, 33, 0});
    // Sets the level back to 0 and moves the aircraft at once, with the same 0.9 above the
    // checkpoint as a respawn.
    f.lives().restart();
    EXPECT_EQ(levelmanager::instance->level, 0);
    Vec3 first = f.t.object("cp0").position();
    EXPECT_FLOAT_EQ(f.aircraft().position().x, first.x);
    EXPECT_FLOAT_EQ(f.aircraft().position().y, first.y + 0.9f);
    f.lives().gameover();
    EXPECT_EQ(field_text(f.lives(), "GameOver"), "true");
}

// With the crash handler listed first, a ship contact runs the crash-and-panel flow and
// switches the aircraft off, so the respawn flow never sees it.
TEST(Lives, CrashHandlerFirstOnTheAircraftTakesTheShipContact) {
    for (bool with_crash_handler : {true, false}) {
        AircraftSetup setup;
        setup.with_crash_handler = with_crash_handler;
        Ready f(setup);
        // Placed on the aircraft, so the engine hands the contact to the aircraft's behaviours in
        // their order. touch() would reach only the lives behaviour and could not show which one
        // comes first.
        GameObject& ship = f.thing("ship", "ship", f.aircraft().position());
        f.t.steps(2);
        EXPECT_FALSE(ship.active_self());
        if (with_crash_handler) {
            // The score tells the flows apart: only the crash handler gives the 180 points for a
            // ship. The line " 3 " is the mark of the other flow.
            EXPECT_EQ(datacontroler::scoree, 180);
            EXPECT_FALSE(f.aircraft().active_self());
            EXPECT_EQ(f.lives().life, 2) << "the hearts are the run's lives, whichever flow spends them";
            EXPECT_EQ(f.t.count_lines(" 3 "), 0);
        } else {
            EXPECT_EQ(datacontroler::scoree, 0);
            EXPECT_EQ(f.lives().life, 2);
            EXPECT_EQ(f.t.count_lines(" 3 "), 1);
        }
    }
}

TEST(SmallPlayer, ClimbsThreeUnitsASecondOnceMoving) {
    TestWorld t(register_all_classes);
    t.add_scene(0, "menu", R"({"objects": [{"name": "small", "position": [1, 2, 3],
                                              "components": [{"type": "SmallPlayer", "move": true}]}]})");
    t.load(0);
    // The scene sets move to true, but the first tick clears it. After 30 frames y is still 2, so
    // move has to be set again once the object is running.
    t.frames(30);
    EXPECT_EQ(t.object("small").position().y, 2) << "the first tick holds it";
    t.object("small").get<SmallPlayer>()->move = true;
    t.frames(60);
    // Sixty frames make one second, so y goes from 2 to 5. The tolerance takes up the rounding of
    // sixty small steps.
    EXPECT_NEAR(t.object("small").position().y, 5, 1e-3);
    EXPECT_EQ(t.object("small").position().x, 1);
    EXPECT_EQ(t.object("small").position().z, 3);
}

TEST(WakeUp, SwitchesOffEveryPictureAndColliderOnAndBelowItsObject) {
    TestWorld t(register_all_classes);
    t.add_scene(1, "1", R"({"objects": [
        {"name": "root", "components": [{"type": "wakeUp"}, {"type": "SpriteRenderer"}],
         "children": [{"name": "a", "components": [{"type": "BoxCollider"}, {"type": "BoxCollider"}]},
                      {"name": "b", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"}]}]},
        {"name": "outside", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider"}]},
        {"name": "second", "components": [{"type": "wakeUp"}]}]})");
    t.load(1);
    t.frames(1);
    // Two objects carry the behaviour, and the instance stays with the first of them.
    EXPECT_EQ(&wakeUp::instance->object(), &t.object("root"));
    wakeUp::instance->wake_up_all();
    EXPECT_FALSE(t.object("root").get<SpriteRenderer>()->enabled());
    // The tree below root has two pictures but three colliders, two of them on "a". Looking at the
    // second one shows that the colliders are not counted by the number of pictures.
    EXPECT_FALSE(t.object("a").components()[1]->enabled()) << "more colliders than pictures";
    EXPECT_FALSE(t.object("b").get<BoxCollider>()->enabled());
    EXPECT_TRUE(t.object("outside").get<SpriteRenderer>()->enabled());
    EXPECT_TRUE(t.object("outside").get<BoxCollider>()->enabled());
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(Lives, WithoutSoundOrAdvertsTheAircraftStillDiesAndComesBack) {
    AircraftSetup setup;
    setup.with_sound_and_adverts = false;
    Ready f(setup);
    f.tap();
    f.touch("ship");
    EXPECT_EQ(f.lives().life, 2);
    // " 21 " is the last line of the death routine, so its presence shows that nothing on the way
    // stopped for want of a sound or an advert.
    EXPECT_EQ(f.t.count_lines(" 21 "), 1) << "the death routine ran to its end";
    f.wait_for_respawn();
    f.tap();
    EXPECT_TRUE(f.movement().start_game);
    // Read after the respawn has placed the aircraft, so the gain in height comes from the stick
    // alone.
    float y = f.aircraft().position().y;
    f.hold_stick(0, 1);
    f.t.steps(2);
    EXPECT_GT(f.aircraft().position().y, y) << "the flight climbs without music";
}

}  // namespace
}  // namespace zv::test
