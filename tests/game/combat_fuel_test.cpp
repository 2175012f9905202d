// The fuel countdown on "bar", the gauge needle and the depots.
#include "combat/fuel.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "services/named_sounds.h"
#include "services/settings_menu.h"
#include "services/sound_manager.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// Runs the fuel countdown, the depots that refill it and the separate gauge needle in small
// worlds, mostly by whole physics steps. The level and its two flags are class-wide fields of
// `fuel_timer`, so the tests write them directly to reach a state, but only after the scene's
// first tick, which resets them. The countdown fixture runs two frames and then sets `Run`; the
// needle fixture runs none, so each needle test takes the first tick itself. A dry tank is
// followed through to the life count, the wreck and the death panel.
constexpr double kFrame = 1.0 / 64;  // exact in binary, so levels compare exactly
constexpr float kStep = 0.02f;       // the countdown and the needle run on the physics steps

// The countdown with its partners: the aircraft, the explosion, the death panel on "player"
// and the mode-2 fire button of the settings menu.
std::string countdown_scene(const std::string& more = "") {
    // `more` must be empty or start with a comma. Name and tag differ here: the object named
    // "player" carries the death panel, while the one tagged "player", which depots react to, is
    // named "aircraft". The wreck place lies away from the aircraft, so the test can tell which of
    // them the effect is put at.
    return scene(sound_manager_object() + "," + named_sounds_object() + R"(,
        {"name": "bar", "components": [{"type": "Image"},
            {"type": "fuel_timer", "player": "aircraft", "player2": "wreck place",
             "death": "explosion", "death_copy": "boom"}]},
        {"name": "aircraft", "tag": "player", "position": [0, -3],
         "components": [{"type": "BoxCollider", "trigger": true}, {"type": "RigidBody"}]},
        {"name": "wreck place", "position": [4, 5]},
        {"name": "explosion", "active": false},
        {"name": "player", "components": [{"type": "player_collider_death", "panle": "panel",
            "resumebutton": "resume", "gameover": "gameover", "gameovertxt": "gameovertxt"}]},
        {"name": "panel", "active": false},
        {"name": "resume", "active": false, "components": [{"type": "Button"}]},
        {"name": "gameover", "active": false},
        {"name": "gameovertxt", "active": false},
        {"name": "settings_menu_controler",
         "components": [{"type": "settings_menu_controler", "fire_mode2": "fire2"}]},
        {"name": "fire2"},
        {"name": "life label", "components": [{"type": "TextLabel"}]},
        {"name": "hud", "components": [{"type": "gameconroller", "lifetxt": "life label"}]})" +
                     more,
                 R"({"boom": {"name": "boom"}})");
}

// A depot far from the aircraft; tests move the aircraft onto it.
const std::string kDepot = R"(,{"name": "depot", "tag": "fuel", "position": [0, 20],
    "components": [{"type": "BoxCollider", "trigger": true}, {"type": "healing_script"}]})";

AudioSource& named_source(CombatWorld& t, const std::string& name) {
    for (sound& entry : t.get<AudioManager>("named sounds").sounds)
        if (entry.name == name) return *entry.source;
    // An unknown name throws, so a misspelt sound fails the test at once and no reference to
    // nothing is returned.
    throw std::runtime_error("no sound " + name);
}

// Goes by the volume alone: a muted warning may still be playing.
bool warning_audible(CombatWorld& t) { return named_source(t, "fuel_low").volume == 1; }
float fill(CombatWorld& t) { return t.get<Image>("bar").fill_amount; }

// A scene after its first frame with the countdown started, as the start button does.
struct Countdown : CombatWorld {
    explicit Countdown(const std::string& more = "") : CombatWorld(countdown_scene(more)) {
        // `Run` has to come after these frames, because the first tick sets it to false and the
        // countdown would stay held.
        frames(2, kFrame);  // the settings menu restores its control mode in the second
        fuel_timer::Run = true;
    }
    fuel_timer& timer() { return get<fuel_timer>("bar"); }
    // Of the two steps, the first makes the contact that tops the tank up and the second drains it
    // by 0.02 s.
    void fly_onto_depot() {
        object("aircraft").transform.set_position({0, 20, 0});
        steps(2);
    }
    // The steps let the contact end. Without them the next visit would not be a new contact and
    // would not refuel.
    void fly_off_depot() {
        object("aircraft").transform.set_position({0, -3, 0});
        steps(2);
    }
};

// Whatever the countdown held before (set after the fixture, which resets class-wide fields),
// the scene's first tick fills the tank and holds the countdown.
TEST(FuelCountdown, FirstTickFillsTheTankAndHoldsTheCountdown) {
    // A bare world instead of the Countdown fixture, whose constructor would already have spent
    // the first tick.
    CombatWorld t(countdown_scene());
    fuel_timer::timeleft = 1;
    fuel_timer::start_time = false;
    fuel_timer::Run = true;
    t.frames(30, kFrame);
    // The first tick fills to 10, while a depot fills to 10.5.
    EXPECT_EQ(fuel_timer::timeleft, 10);
    EXPECT_TRUE(fuel_timer::start_time);
    EXPECT_FALSE(fuel_timer::Run);
}

TEST(FuelCountdown, RunsDownWithGameTimeAndShowsTheLevel) {
    Countdown t;
    // Fifty steps of 0.02 s are one second, so the level falls from 10 to 9.
    t.steps(50);
    EXPECT_NEAR(fuel_timer::timeleft, 9, 1e-4);
    EXPECT_EQ(fill(t), fuel_timer::timeleft / 10);
    const float left = fuel_timer::timeleft;

    t.world->set_time_scale(0);
    t.frames(64, kFrame);
    EXPECT_EQ(fuel_timer::timeleft, left) << "paused";

    t.world->set_time_scale(1);
    // Time now runs while the countdown is held, so this flag alone has to stop the drain.
    fuel_timer::Run = false;
    t.frames(64, kFrame);
    EXPECT_EQ(fuel_timer::timeleft, left) << "held";
}

TEST(FuelCountdown, HaltedCountdownStaysPinnedAtHalfASecond) {
    Countdown t;
    t.frames(10, kFrame);
    t.timer().stop();
    EXPECT_EQ(fuel_timer::timeleft, 0.5f);
    EXPECT_EQ(fill(t), 0.05f) << "the gauge shows the pinned level, not empty";
    EXPECT_FALSE(fuel_timer::start_time);
    EXPECT_FALSE(warning_audible(t));

    fuel_timer::timeleft = 7;  // anything written meanwhile is pinned back
    named_source(t, "fuel_low").volume = 1;
    // 100 frames are over 1.5 s. A tank that still drained from 0.5 would run dry in that time and
    // leave a wreck.
    t.frames(100, kFrame);
    EXPECT_EQ(fuel_timer::timeleft, 0.5f);
    EXPECT_FALSE(warning_audible(t)) << "every halted tick mutes the warning again";
    EXPECT_EQ(t.count_named("boom"), 0) << "a halted tank never runs dry";
}

TEST(FuelCountdown, DepotWhileHaltedIsUndoneByTheNextTick) {
    Countdown t(kDepot);
    t.timer().stop();
    t.object("aircraft").transform.set_position({0, 20, 0});
    // The contact comes in the physics step, after the countdown's own step pinned the level:
    // the next step pins it again.
    t.steps(2);
    EXPECT_EQ(fuel_timer::timeleft, 0.5f);
    // Proves that the contact happened, so the level of 0.5 can't be explained by a missed depot.
    EXPECT_EQ(t.audio.plays_of("named_fuel"), 1) << "the depot did top up";
}

TEST(FuelCountdown, LowFuelWindowStartsTheWarningOnEveryStepInside) {
    Countdown t;
    // Outside at 3.105, then inside at 3.085, 3.065, 3.045, 3.025 and 3.005: five steps and five
    // starts. The warning is started afresh on each of them, even while it plays.
    fuel_timer::timeleft = 3.125f;  // 3.105, then 3.085 ... 3.005 are inside
    t.steps(1);
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 0);
    t.steps(5);  // down to 3.005
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 5);
    EXPECT_TRUE(warning_audible(t));
    EXPECT_TRUE(named_source(t, "fuel_low").loop);
    // One step brings this to 3.0, the lower edge, which still warns. The two steps after it reach
    // 2.98 and 2.96 and add nothing.
    fuel_timer::timeleft = 3.02f;
    t.steps(1);
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 6) << "3.0 itself is inside";
    t.steps(2);
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 6);
}

TEST(FuelCountdown, LowFuelWindowIsNotEvaluatedWhileHeld) {
    Countdown t;
    fuel_timer::Run = false;
    // This level is inside the window, so the hold alone keeps the warning quiet.
    fuel_timer::timeleft = 3.05f;
    t.frames(5, kFrame);
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 0);
}

// A long frame is paid for in steps, and the window is looked at on each of them.
TEST(FuelCountdown, ALongFrameWarnsOnEveryStepInsideTheWindow) {
    Countdown t;
    fuel_timer::timeleft = 3.13f;  // 3.11 (outside), then 3.09, 3.07, 3.05, 3.03
    // The fixture's frames leave part of a step unspent. With it dropped, the 0.1 s frame pays for
    // five steps counted from zero.
    game_clock(*t.world).drop_step_backlog();
    t.frames(1, 0.1);
    EXPECT_NEAR(fuel_timer::timeleft, 3.03f, 1e-4);
    EXPECT_EQ(t.audio.plays_of("named_fuel_low"), 4);
}

// `mode2` is whether control mode 2 is on, which decides if its fire button gets hidden. The
// resume button and the game-over texts exclude each other.
struct DryTankCase {
    int lives_before;
    bool mode2;
    bool resume_shown;
    bool game_over_shown;
    float time_scale_after;  // the scale was 0.5 before
};

TEST(FuelCountdown, DryTankCostsALifeAndShowsTheDeathPanel) {
    // With a life left the player may resume and time returns to normal speed. Losing the last
    // life shows game over and leaves the time scale at 0.5. The mode is varied apart from the
    // lives to show that it affects the fire button alone.
    const DryTankCase cases[] = {
        {3, false, true, false, 1},
        {2, true, true, false, 1},
        {1, true, false, true, 0.5f},
        {1, false, false, true, 0.5f},
    };
    for (const DryTankCase& c : cases) {
        Countdown t;
        datacontroler::life = c.lives_before;
        // Set after the fixture, whose second frame restores the control mode and would overwrite
        // it.
        settings_menu_controler::mode2_ok = c.mode2;
        t.object("fire2").set_active(true);
        t.world->set_time_scale(0.5f);
        // Less than one step of fuel, so the single step below empties the tank.
        fuel_timer::timeleft = 0.005f;
        game_clock(*t.world).drop_step_backlog();
        // At half speed, 0.04 s of real time gives 0.02 s of game time.
        t.frames(1, 2 * kStep);  // one step of game time
        SCOPED_TRACE(c.lives_before);

        EXPECT_EQ(datacontroler::life, c.lives_before - 1);
        EXPECT_EQ(t.get<TextLabel>("life label").text, " " + std::to_string(c.lives_before - 1));
        EXPECT_TRUE(t.object("explosion").active_self());
        ASSERT_EQ(t.count_named("boom"), 1);
        EXPECT_EQ(t.all_named("boom")[0]->position(), (Vec3{4, 5, 0}));
        EXPECT_EQ(t.audio.plays_of("named_explosion"), 1);
        EXPECT_FALSE(t.object("aircraft").active_self());
        // The dry tank ends in the halted state, pinned at 0.5 with the countdown off. That is why
        // the frames at the end of the test cost no second life.
        EXPECT_EQ(fuel_timer::timeleft, 0.5f);
        EXPECT_FALSE(fuel_timer::start_time);
        EXPECT_EQ(t.object("resume").active_self(), c.resume_shown);
        EXPECT_EQ(t.object("gameover").active_self(), c.game_over_shown);
        EXPECT_EQ(t.object("gameovertxt").active_self(), c.game_over_shown);
        EXPECT_TRUE(t.object("panel").active_self());
        EXPECT_EQ(t.object("fire2").active_self(), !c.mode2);
        EXPECT_EQ(t.world->time().time_scale, c.time_scale_after);

        t.frames(10, kFrame);
        EXPECT_EQ(datacontroler::life, c.lives_before - 1) << "only one life per dry tank";
    }
}

TEST(FuelDepot, TopsUpAndSilencesTheWarningForTwoSeconds) {
    Countdown t(kDepot);
    fuel_timer::timeleft = 3.05f;
    t.steps(1);  // inside the window: the warning loops
    ASSERT_TRUE(warning_audible(t));
    t.fly_onto_depot();  // topped up in the first step, one step drained since
    EXPECT_EQ(t.audio.plays_of("named_fuel"), 1);
    // The tank is set to 10.5 whatever it held, not raised by an amount: it went in at about 3.03
    // and stands at 10.48 after the next step.
    EXPECT_NEAR(fuel_timer::timeleft, 10.5f - kStep, 1e-5);
    // The gauge value is not cut off at 1: here it is about 1.05.
    EXPECT_EQ(fill(t), fuel_timer::timeleft / 10) << "shown as full";
    EXPECT_FALSE(warning_audible(t));
    EXPECT_FALSE(named_source(t, "fuel_low").loop);

    t.run_seconds(1.9, kFrame);
    EXPECT_FALSE(warning_audible(t));
    t.run_seconds(0.2, kFrame);
    // Volume and loop come back after the two seconds without regard to the level, which is still
    // above 8 here.
    EXPECT_TRUE(warning_audible(t));
    EXPECT_TRUE(named_source(t, "fuel_low").loop);
}

TEST(FuelDepot, EveryNewContactTopsUpAgainAndOnlyTheAircraftCounts) {
    Countdown t(kDepot + R"(,{"name": "drone", "tag": "ship", "position": [0, 40],
        "components": [{"type": "BoxCollider", "trigger": true}, {"type": "RigidBody"}]})");
    // The drone overlaps the depot and stays there, so the tag alone makes the difference when the
    // aircraft comes.
    t.object("drone").transform.set_position({0, 20, 0});
    t.frames(2, kFrame);
    EXPECT_EQ(t.audio.plays_of("named_fuel"), 0) << "only a \"player\" tag refuels";

    for (int visit = 1; visit <= 2; ++visit) {
        // Lowered before each visit, so a second visit that did nothing would leave the level near
        // 4.
        fuel_timer::timeleft = 4;
        t.fly_onto_depot();
        EXPECT_EQ(t.audio.plays_of("named_fuel"), visit);
        EXPECT_GT(fuel_timer::timeleft, 10.4f);
        t.fly_off_depot();
    }
}

TEST(FuelDepot, HealRaisesANearlyEmptyLevelInSmallSteps) {
    Countdown t(kDepot);
    fuel_timer::Run = false;  // nothing else changes the level
    fuel_timer::timeleft = 0.99f;
    healing_script& depot = t.get<healing_script>("depot");
    // Starting the sequence changes nothing by itself; the first rise comes with the next frame.
    depot.start_sequence(depot.heal());
    EXPECT_EQ(fuel_timer::timeleft, 0.99f);
    t.frames(1, kFrame);
    EXPECT_FLOAT_EQ(fuel_timer::timeleft, 0.995f);
    // From 0.995 the level creeps up by 0.005 a frame until it is past 1, and then jumps to 10.5
    // within these three frames.
    t.frames(3, kFrame);
    EXPECT_EQ(fuel_timer::timeleft, 10.5f) << "past 1 the tank is topped up";
}

// ---- the needle ---------------------------------------------------------------------------

// Marks: full at x 2, low at -1, empty at -2.
std::string needle_scene(float speed, bool fueling, const std::string& more = "") {
    // The marks are given to the needle in the order full, low, empty. It starts at x 0, on none
    // of them, so reaching the full mark is its own doing, and its y and z differ from theirs to
    // show that only x follows.
    return scene(sound_manager_object() + more + R"(,
        {"name": "full", "position": [2, 0]}, {"name": "low", "position": [-1, 0]},
        {"name": "empty", "position": [-2, 0]},
        {"name": "needle", "position": [0, 7, 1], "components": [{"type": "Bar",
            "indexSpeed": )" + std::to_string(speed) + R"(, "fueling": )" +
                 (fueling ? "true" : "false") + R"(, "barRun": true,
            "position": ["full", "low", "empty"]}]})",
                 R"({"boom": {"name": "boom"}})");
}

struct Needle : CombatWorld {
    Needle(float speed, bool fueling, const std::string& more = "")
        : CombatWorld(needle_scene(speed, fueling, more)) {}
    Bar& bar() { return get<Bar>("needle"); }
    float x() { return object("needle").position().x; }
};

TEST(FuelNeedle, StartsOnTheFullMarkAndDrainsWithGameTime) {
    Needle t(1, false);
    t.steps(1);
    // The first step puts the needle on the full mark and drains it at once: 2 - 1 * 0.02 = 1.98.
    EXPECT_FLOAT_EQ(t.x(), 2 - kStep);
    EXPECT_EQ(t.object("needle").position().y, 7) << "x only";
    EXPECT_EQ(t.object("needle").position().z, 1);

    t.world->set_time_scale(0);
    t.frames(10, kFrame);
    EXPECT_FLOAT_EQ(t.x(), 2 - kStep);
    t.world->set_time_scale(1);
    t.bar().barRun = false;
    t.frames(10, kFrame);
    EXPECT_FLOAT_EQ(t.x(), 2 - kStep);
}

TEST(FuelNeedle, FillingPassesTheFullMarkByAtMostOneStep) {
    Needle t(2, true);
    t.frames(1, kFrame);
    // `unfuel` puts the needle straight on the empty mark at -2, so the filling below covers the
    // whole scale.
    t.bar().unfuel();
    EXPECT_EQ(t.x(), -2);
    // Three seconds at speed 2 would cover 6 units, while the scale is 4 long, so the needle has
    // to have stopped. Its last step of 0.04 may carry it past the mark.
    t.run_seconds(3, kFrame);
    EXPECT_GT(t.x(), 2);
    EXPECT_LE(t.x(), 2 + 2 * kStep);
}

TEST(FuelNeedle, BelowTheLowMarkWarnsAndReplaysTheWarningWhenItStopped) {
    Needle t(1, false);
    t.steps(1);
    // One step takes the needle from -0.99 to -1.01, just below the low mark.
    t.object("needle").set_position({-0.99f, 7, 1});
    t.steps(1);
    EXPECT_EQ(t.count_lines(" fewl low "), 1);
    EXPECT_EQ(t.audio.plays_of("fule_low.wav"), 1);
    t.steps(3);
    // The line is logged on each step below the mark, while the sound plays just once.
    EXPECT_EQ(t.count_lines(" fewl low "), 4);
    EXPECT_EQ(t.audio.plays_of("fule_low.wav"), 1) << "not restarted while it plays";
    soundManger::instance->fule_low->stop();
    t.steps(1);
    EXPECT_EQ(t.audio.plays_of("fule_low.wav"), 2);
}

// The aircraft behaviour that the needle kills, with the partners its death routine uses.
const std::string kAircraft = R"(,
    {"name": "hud", "components": [{"type": "manager"}]},
    {"name": "adverts", "components": [{"type": "ADS"}]},
    {"name": "game over"},
    {"name": "aircraft", "components": [{"type": "SpriteRenderer"},
        {"type": "player", "sr": "aircraft", "Game_over": "game over", "effect": "boom"},
        {"type": "playermovement"}]})";

TEST(FuelNeedle, TheEmptyMarkKillsTheAircraftOnThatTick) {
    Needle t(1, false, kAircraft);
    t.frames(1, kFrame);
    player& aircraft = t.get<player>("aircraft");
    int lives = aircraft.life;
    // Cleared on purpose, so a life can be lost only if the needle sets the flag again itself.
    aircraft.lifedown = false;
    t.bar().barRun = true;
    // One step of 0.02 carries the needle from -1.99 past the empty mark at -2.
    t.object("needle").set_position({-1.99f, 7, 1});
    t.frames(1, kFrame);
    EXPECT_EQ(t.count_lines(" player dead"), 1);
    EXPECT_EQ(aircraft.life, lives - 1) << "the needle arms the death routine itself";
    EXPECT_FALSE(t.bar().barRun);
    EXPECT_EQ(t.x(), -2) << "the death routine puts the needle on the empty mark";
}

TEST(FuelNeedle, FillsOverADepotAndLeavingAnyTriggerStopsRefuelling) {
    Needle t(0.5f, false, kAircraft + R"(,
        {"name": "depot", "tag": "fuel", "position": [0, 20],
         "components": [{"type": "BoxCollider", "trigger": true}, {"type": "healing_script"}]},
        {"name": "cloud", "tag": "decor", "position": [0, 40],
         "components": [{"type": "BoxCollider", "trigger": true}]})");
    GameObject& aircraft = t.object("aircraft");
    // The shared aircraft has no collider or body; it gets both here so that it can enter and
    // leave triggers.
    aircraft.add<BoxCollider>().set_trigger(true);
    aircraft.add<RigidBody>();
    aircraft.transform.set_position({0, -10, 0});
    t.frames(2, kFrame);

    for (const char* trigger : {"depot", "cloud"}) {
        SCOPED_TRACE(trigger);
        // Set by hand for both triggers, because the cloud has no depot script and would otherwise
        // have no refuelling to stop.
        t.bar().fueling = true;  // as over a depot
        t.bar().indexSpeed = 2;
        aircraft.transform.set_position(t.object(trigger).position());
        t.frames(2, kFrame);
        aircraft.transform.set_position({0, -10, 0});
        t.frames(2, kFrame);
        EXPECT_FALSE(t.bar().fueling);
        // Leaving sets a fixed drain speed of 0.13 and does not bring back the 0.5 the scene began
        // with.
        EXPECT_FLOAT_EQ(t.bar().indexSpeed, 0.13f);
    }
    // The needle is draining at 0.13 by now, so filling at speed 2 must come from entering the
    // depot.
    aircraft.transform.set_position(t.object("depot").position());
    t.frames(2, kFrame);
    EXPECT_TRUE(t.bar().fueling) << "over a depot the needle fills";
    EXPECT_FLOAT_EQ(t.bar().indexSpeed, 2);
}

}  // namespace
}  // namespace zv::test
