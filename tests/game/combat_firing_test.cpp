// The main weapon's volleys and bought aircraft, the hold-to-fire gun, the triple-shot
// launcher and the recording fire button.
#include <algorithm>
#include <functional>

#include "combat/guns.h"
#include "combat/main_weapon.h"
#include "run/steering.h"
#include "services/menu_buttons.h"
#include "services/sound_manager.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// Drives each weapon through the way it is fired, by calling its press handlers or by writing the
// world's pointer input, then counts the bullets and reads their velocity, place and colour.
// `steps` advances whole physics steps and `frames` advances display frames, so counts that depend
// on the firing rhythm use steps. The MainWeapon and Gun fixtures run one frame before a test
// begins, and the main weapon also needs its aircraft flying, or it fires nothing. A shared helper
// replays one press at two display rates and compares where the bullets end up.
constexpr double kFrame = 1.0 / 64;
constexpr float kStep = 0.02f;  // the weapons fire and count on the physics steps
// Differs from all the volley tints, so a bullet left untinted can be told from one painted white.
const Color kTemplateColour{0.5f, 0.5f, 0.5f, 1};
const Color kWhite{255, 255, 255, 255};

// ---- the main weapon ----------------------------------------------------------------------

std::string main_weapon_scene() {
    // The gun's sprite starts blue, which is no volley's tint, so a change of colour has to come
    // from the weapon. The muzzle is away from the origin, so a bullet spawned at the wrong place
    // shows.
    return scene(sound_manager_object() + R"(,
        {"name": "aircraft", "components": [{"type": "playermovement"}]},
        {"name": "menu buttons", "components": [{"type": "buttons"}]},
        {"name": "muzzle", "position": [1, 2]},
        {"name": "gun", "components": [{"type": "SpriteRenderer", "color": [0, 0, 1, 1]},
            {"type": "shoot", "pullet": "bullet", "pulletPosition": "muzzle"}]})",
                 R"({"bullet": {"name": "bullet", "components": [
                     {"type": "SpriteRenderer", "color": [0.5, 0.5, 0.5, 1]},
                     {"type": "RigidBody"}]}})");
}

// One frame runs before `start_game` is set, so the components have started by the time the
// aircraft is made to fly. A test of the waiting aircraft has to clear the flag again.
struct MainWeapon : CombatWorld {
    MainWeapon() : CombatWorld(main_weapon_scene()) {
        frames(1, kFrame);
        movement().start_game = true;  // the aircraft flies
    }
    shoot& gun() { return get<shoot>("gun"); }
    playermovement& movement() { return get<playermovement>("aircraft"); }
    buttons& picks() { return get<buttons>("menu buttons"); }
    Color own_tint() { return get<SpriteRenderer>("gun").color; }
    std::vector<GameObject*> bullets() { return all_named("bullet"); }
    // A press and release of the fire control around `steps_held` physics steps.
    void press(int steps_held = 1) {
        // Calls the gun's handlers directly, so the world's pointer input plays no part here.
        gun().on_pointer_down();
        steps(steps_held);
        gun().on_pointer_up();
    }
    // The first press of a new weapon fires twice. Tests that count single shots call this first:
    // three steps are enough for both shots, and the bullets are then taken away so that counting
    // starts at zero.
    void use_up_first_double_shot() {
        press(3);
        for (GameObject* b : bullets()) world->remove(*b);
        frames(1, kFrame);
    }
};

// Velocities are listed in the order the bullets are spawned, which is not always left to right.
// An empty `line` means that no "switch num" line may be logged.
struct VolleyCase {
    int flight;
    std::vector<Vec2> velocities;
    Color tint;  // of the bullets and the weapon's sprite
    std::string line;
};

const VolleyCase kVolleys[] = {
    {0, {{0, 10}}, kWhite, ""},
    {1, {{2, 10}, {-2, 10}}, {255, 0, 0, 255}, "switch num is 1 "},
    {2, {{5, 10}, {0, 10}, {-5, 10}}, {254, 255, 0, 255}, "switch num is 2 "},
    {3, {{5, 10}, {-2, 10}, {2, 10}, {-5, 10}}, {255, 0, 200, 255}, "switch num is 3 "},
    {4, {{6, 10}, {3, 10}, {0, 10}, {-3, 10}, {-6, 10}}, {0, 255, 0, 255}, "switch num is 4 "},
};

TEST(MainWeapon, EachAircraftTypeFiresItsPatternAndTint) {
    for (const VolleyCase& c : kVolleys) {
        SCOPED_TRACE(c.flight);
        MainWeapon t;
        // Setting `canshoot` directly and running one step gives exactly one volley, without the
        // double shot of a first press.
        t.gun().flight = c.flight;
        t.movement().canshoot = true;
        t.steps(1);

        std::vector<GameObject*> bullets = t.bullets();
        // The loop indexes the expected velocities by bullet, so unequal sizes have to stop the
        // test here.
        ASSERT_EQ(bullets.size(), c.velocities.size());
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Vec2 v = bullets[i]->get<RigidBody>()->velocity;
            EXPECT_EQ(v.x, c.velocities[i].x) << "bullet " << i;
            EXPECT_EQ(v.y, c.velocities[i].y) << "bullet " << i;
            // Spawned at the muzzle in the step, which moves it.
            Vec3 at = bullets[i]->position();
            // The bullet has already flown one step: with velocity (5, 10) it stands at x 1 + 0.1
            // and y 2 + 0.2.
            EXPECT_NEAR(at.x, 1 + v.x * kStep, 1e-4) << "bullet " << i;
            EXPECT_NEAR(at.y, 2 + v.y * kStep, 1e-4) << "bullet " << i;
            EXPECT_EQ(at.z, 0);
            EXPECT_EQ(bullets[i]->transform.euler(), (Vec3{0, 0, 0}));
            // Type 0 leaves its bullets in the template's colour although the weapon itself turns
            // white; the other types paint both.
            EXPECT_EQ(bullets[i]->get<SpriteRenderer>()->color,
                      c.flight == 0 ? kTemplateColour : c.tint);
        }
        EXPECT_EQ(t.own_tint(), c.tint);
        EXPECT_EQ(t.count_lines(" KAKA"), 1);
        if (c.line.empty()) {
            // `rfind` with position 0 returns 0 just when the line starts with the text, so this
            // is a prefix test.
            for (const std::string& line : t.lines()) EXPECT_NE(line.rfind("switch num", 0), 0u);
        } else {
            // The number of repeats of this line is left open; " KAKA" above is the one counted
            // per volley.
            EXPECT_GE(t.count_lines(c.line), 1);
        }
        // The sound belongs to the volley, not the bullet: five bullets still play it once.
        EXPECT_EQ(t.audio.plays_of("shoot.wav"), 1);
    }
}

// A bought aircraft is seen in the river: the jet flown wears its colour, white again after.
TEST(MainWeapon, TheJetFlownWearsTheAircraftTypesColour) {
    CombatWorld t(scene(sound_manager_object() + R"(,
        {"name": "aircraft", "components": [{"type": "playermovement"}]},
        {"name": "menu buttons", "components": [{"type": "buttons"}]},
        {"name": "muzzle", "position": [1, 2]},
        {"name": "jet", "components": [{"type": "SpriteRenderer"}]},
        {"name": "gun", "components": [{"type": "SpriteRenderer"},
            {"type": "shoot", "pullet": "bullet", "pulletPosition": "muzzle", "aircraft": "jet"}]})",
                        R"({"bullet": {"name": "bullet", "components": [{"type": "RigidBody"}]}})"));
    t.frames(1, kFrame);
    const SpriteRenderer& jet = *t.object("jet").get<SpriteRenderer>();
    for (const VolleyCase& c : kVolleys) {
        // Nothing is pressed here, so the jet has to take its colour from the type alone, before
        // any shot.
        t.get<shoot>("gun").flight = c.flight;
        t.frames(1, kFrame);
        EXPECT_EQ(jet.color, c.tint) << "type " << c.flight;
    }
}

TEST(MainWeapon, TheVeryFirstPressFiresTwiceLaterPressesOnce) {
    MainWeapon t;
    // Five steps are longer than the double shot, so a weapon that kept firing while held would
    // show more than two bullets.
    t.press(5);
    EXPECT_EQ(t.bullets().size(), 2u) << "first press: two ticks in a row";
    EXPECT_EQ(t.gun().numofpullet, 2);
    // No time passes between presses beyond the steps held, so the earlier bullets are still in
    // the world and the count grows by one each time.
    for (int n = 1; n <= 3; ++n) {
        t.press(5);
        EXPECT_EQ(t.bullets().size(), 2u + static_cast<std::size_t>(n)) << "held, fires once";
    }
}

TEST(MainWeapon, ShotSoundIsNotRestartedWhilePlaying) {
    MainWeapon t;
    // Leaves the shot sound playing, which is the state the next two presses need.
    t.use_up_first_double_shot();
    int before = t.audio.plays_of("shoot.wav");
    t.press();
    t.press();
    EXPECT_EQ(t.audio.plays_of("shoot.wav"), before) << "still playing from the first shot";
    // Ends the sound by hand, so the next press finds it silent and plays it again, once.
    soundManger::instance->shoot->stop();
    t.press();
    EXPECT_EQ(t.audio.plays_of("shoot.wav"), before + 1);
}

TEST(MainWeapon, BulletsAreRemovedThreeAndAHalfSecondsAfterTheirSpawn) {
    MainWeapon t;
    t.use_up_first_double_shot();
    t.press();
    ASSERT_EQ(t.bullets().size(), 1u);
    // The bullet is still there at about 3.4 s and gone by 3.6 s, on either side of 3.5.
    t.run_seconds(3.4, kFrame);
    EXPECT_EQ(t.bullets().size(), 1u);
    t.run_seconds(0.2, kFrame);
    EXPECT_EQ(t.bullets().size(), 0u);
}

// Paused means paused: a bullet fired behind a menu would hang frozen in the air, and its
// removal (in game time) would never come.
TEST(MainWeapon, FiresNothingWhileTheGameIsHeldOrTheAircraftIsAway) {
    // Each obstacle is lifted before the next is set up, so each count tests one cause alone.
    MainWeapon t;
    t.world->set_time_scale(0);
    t.press(30);
    EXPECT_EQ(t.bullets().size(), 0u) << "time scale 0";
    t.world->set_time_scale(1);
    t.world->set_suspended(true);
    t.press(30);
    EXPECT_EQ(t.bullets().size(), 0u) << "behind a full-screen advert";
    t.world->set_suspended(false);
    t.object("aircraft").set_active(false);
    t.press(30);
    EXPECT_EQ(t.bullets().size(), 0u) << "the aircraft crashed";
    t.object("aircraft").set_active(true);
    // Held for a single step, so a single bullet is due. More would mean that the blocked presses
    // had been saved up and were fired late.
    t.press();
    EXPECT_EQ(t.bullets().size(), 1u) << "the game goes on: it fires again";
}

// The press that starts the waiting aircraft is spent on the start, and a press while it waits
// fires nothing either; the next press fires.
TEST(MainWeapon, ThePressThatStartsTheAircraftFiresNothing) {
    MainWeapon t;
    // Undoes what the fixture did, back to an aircraft that has not started.
    t.movement().start_game = false;
    t.press(5);
    EXPECT_EQ(t.bullets().size(), 0u) << "the aircraft waits";
    // The order matters: the gun gets the press while the aircraft still waits, and only then does
    // the aircraft start. The press stays held for five frames of flight and must still fire
    // nothing.
    t.gun().on_pointer_down();
    t.movement().take_off();  // the same press starts it
    t.frames(5, kFrame);
    t.gun().on_pointer_up();
    EXPECT_EQ(t.bullets().size(), 0u) << "the starting press";
    t.press();
    EXPECT_GE(t.bullets().size(), 1u) << "the next press fires";
}

TEST(MainWeapon, AnUnknownAircraftTypeFiresNothing) {
    MainWeapon t;
    t.frames(1, kFrame);
    Color before = t.own_tint();
    // The known types are 0 to 4. With 7 the firing routine still runs, as the counter and the "
    // KAKA" line show, but it spawns no bullet and leaves the tint alone.
    t.gun().flight = 7;
    t.press();
    EXPECT_EQ(t.bullets().size(), 0u);
    EXPECT_EQ(t.gun().numofpullet, 1);
    EXPECT_EQ(t.count_lines(" KAKA"), 1);
    EXPECT_EQ(t.own_tint(), before);
}

TEST(MainWeapon, BoughtAircraftLastsTwentySecondsFromItsFirstVolley) {
    MainWeapon t;
    t.use_up_first_double_shot();
    t.gun().flight = 3;
    // Cleared by hand, as the pick of this aircraft would be, so that its return to true at the
    // end can be seen.
    t.picks().can_pick_F3 = false;
    t.run_seconds(30, kFrame);
    EXPECT_EQ(t.gun().flight, 3) << "picked but not fired: kept";
    // `zabttime` is true while no countdown runs: the first volley clears it and the end of the
    // bought time sets it again. Thirty seconds of waiting, longer than the 20 bought, must not
    // start it.
    EXPECT_TRUE(t.gun().zabttime);

    t.press();
    EXPECT_FALSE(t.gun().zabttime);
    EXPECT_FLOAT_EQ(t.gun().time, 20 - kStep) << "the first volley's step counts";
    EXPECT_EQ(t.count_lines(" the time is  = 19.98"), 1);

    t.world->set_time_scale(0);
    t.run_seconds(5, kFrame);
    EXPECT_FLOAT_EQ(t.gun().time, 20 - kStep) << "paused";
    t.world->set_time_scale(1);

    // About 19.98 s are left here. After 19.9 s more, some 0.08 s remain, so the type is still 1
    // and one more volley fits in. A pick that restarted the timer would outlast the 0.2 s that
    // follow.
    t.gun().flight = 1;  // another pick while the timer runs keeps the time
    t.run_seconds(19.9, kFrame);
    EXPECT_EQ(t.gun().flight, 1);
    t.press();
    // The type 3 bullets were removed long ago, after 3.5 s, so the two counted here are the new
    // volley.
    EXPECT_EQ(t.bullets().size(), 2u) << "the new type's pattern";

    t.run_seconds(0.2, kFrame);
    // When the time runs out the plain aircraft returns in white and all four picks open again,
    // though only the third had been closed.
    EXPECT_EQ(t.gun().flight, 0);
    EXPECT_TRUE(t.gun().zabttime);
    EXPECT_EQ(t.own_tint(), kWhite);
    EXPECT_TRUE(t.picks().can_pick_F1);
    EXPECT_TRUE(t.picks().can_pick_F2);
    EXPECT_TRUE(t.picks().can_pick_F3);
    EXPECT_TRUE(t.picks().can_pick_F4);
}

TEST(MainWeapon, PickFlagsStayUntilTheBoughtAircraftRunsOut) {
    MainWeapon t;
    t.use_up_first_double_shot();
    t.gun().flight = 2;
    t.picks().can_pick_F2 = false;
    t.press();
    // 19.5 s falls short of the 20 bought and one second more goes past it.
    t.run_seconds(19.5, kFrame);
    EXPECT_FALSE(t.picks().can_pick_F2);
    t.run_seconds(1, kFrame);
    EXPECT_TRUE(t.picks().can_pick_F2);
}

// ---- the hold-to-fire gun -----------------------------------------------------------------

// `shot`: the bullet template's entry (by default one that stands where it is spawned).
std::string gun_scene(float interval, const std::string& shot = R"({"name": "shot"})") {
    // The interval is pasted into the JSON as a number. `shot` must be a whole JSON object named
    // "shot", because the Gun fixture counts by that name. The gun is turned by 30 degrees so that
    // a bullet's rotation can be traced to it.
    return scene(named_sounds_object() + R"(,
        {"name": "plane", "components": [{"type": "SpriteRenderer"}]},
        {"name": "player", "components": [{"type": "player_collider_death", "panle": "panel"}]},
        {"name": "panel", "active": false},
        {"name": "muzzle", "position": [3, 4]},
        {"name": "gun", "rotation": [0, 0, 30], "components": [{"type": "FireControler",
            "fire_position": "muzzle", "pullet": "shot", "player": "plane",
            "time_between_shots": )" + std::to_string(interval) + "}]}",
                 R"({"shot": )" + shot + "}");
}

// An interval of 0 takes the cool-down out of the way, for tests about when firing stops rather
// than how often it happens.
struct Gun : CombatWorld {
    explicit Gun(float interval = 0.05f) : CombatWorld(gun_scene(interval)) { frames(1, kFrame); }
    FireControler& gun() { return get<FireControler>("gun"); }
    int shots() { return count_named("shot"); }
};

TEST(HoldToFireGun, FiresWhileHeldWithACoolDownInWholeSteps) {
    // 0.05 s is not a whole number of 0.02 s steps. Three steps of waiting and one that fires make
    // a period of four, so the shots fall on steps 1, 5 and 9.
    Gun t(0.05f);  // 2.5 steps: rounded up to 3, plus the step that fires
    t.gun().fire_down();
    std::vector<int> shots_after;
    for (int step = 1; step <= 9; ++step) {
        t.steps(1);
        shots_after.push_back(t.shots());
    }
    EXPECT_EQ(shots_after, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(t.audio.plays_of("named_fire"), 3);
    GameObject* shot = t.all_named("shot")[0];
    EXPECT_EQ(shot->position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(shot->transform.euler().z, 30) << "turned like the gun";
}

TEST(HoldToFireGun, KeepsFiringForATenthOfASecondAfterRelease) {
    Gun t(0);
    t.gun().fire_down();
    t.frames(2, kFrame);
    t.gun().fire_up();
    t.frames(6, kFrame);  // 0.094 s
    EXPECT_TRUE(t.gun().isfire);
    t.frames(1, kFrame);
    EXPECT_FALSE(t.gun().isfire);
    // The count is taken once the stop has come, so any later shot would show as a difference.
    int shots = t.shots();
    t.frames(5, kFrame);
    EXPECT_EQ(t.shots(), shots);
}

TEST(HoldToFireGun, PressingAgainDoesNotCancelThePendingStop) {
    Gun t(0);
    t.gun().fire_down();
    t.frames(2, kFrame);
    t.gun().fire_up();
    t.frames(2, kFrame);
    // This press comes 2 frames after the release. By the end 12 frames, or 0.19 s, have passed
    // since then, so the stop set by the release has come in spite of the new press.
    t.gun().fire_down();  // held again within 0.1 s
    t.frames(10, kFrame);
    EXPECT_FALSE(t.gun().isfire) << "stopped 0.1 s after the release, until the next press";
}

TEST(HoldToFireGun, ForcesTheDeathPanelOnWhileTheAircraftIsOff) {
    Gun t(0);
    t.gun().fire_down();
    // "plane" is the object the gun watches as its aircraft. The shots are counted one frame after
    // it is switched off, so that the gun has had time to notice.
    t.object("plane").set_active(false);
    t.frames(1, kFrame);
    int shots = t.shots();
    t.frames(5, kFrame);
    EXPECT_FALSE(t.gun().the_main_fire);
    EXPECT_TRUE(t.object("panel").active_self());
    EXPECT_EQ(t.shots(), shots) << "no shots while the aircraft is off";

    t.object("panel").set_active(false);
    t.frames(1, kFrame);
    EXPECT_TRUE(t.object("panel").active_self()) << "forced on at every tick";

    t.object("plane").set_active(true);
    // Switching the aircraft back on is enough to fire again: `fire_down` is not repeated and the
    // button was not released meanwhile.
    t.frames(2, kFrame);
    EXPECT_TRUE(t.gun().the_main_fire);
    EXPECT_GT(t.shots(), shots);
}

// ---- the same shots at any display rate ------------------------------------------------------

std::string launcher_scene(float angle);

// A press at 1 s held until 1.5 s, flown at a display rate: where every bullet is at 2 s.
struct RateCase {
    // `gun` only labels the failure message; `bullet` is the name under which the spawned bullets
    // are found.
    const char* gun;
    std::string scene;
    const char* bullet;
    std::function<void(CombatWorld&, bool)> press;  // down (true) or up
};

// Waits 1 s, holds for 0.5 s, then lets go for 0.5 s. The rate has to be even, because each half
// second is rate / 2 frames: 15 at 30 Hz and 72 at 144 Hz.
std::vector<Vec3> bullets_flown_at(const RateCase& c, int rate) {
    CombatWorld t(c.scene);
    const double frame = 1.0 / rate;
    // Just the main weapon's scene has an aircraft, and without a started one that weapon would
    // stay silent.
    if (t.world->find_object("aircraft")) t.get<playermovement>("aircraft").start_game = true;
    t.frames(rate, frame);
    for (bool down : {true, false}) {
        c.press(t, down);
        t.frames(1, frame);
        t.world->input().begin_frame();  // the press or release is seen by one frame
        // One frame of the half second has already run, hence the minus one.
        t.frames(rate / 2 - 1, frame);
    }
    std::vector<Vec3> at;
    for (GameObject* b : t.all_named(c.bullet)) at.push_back(b->position());
    // Sorted by height and then sideways, so that the two lists can be compared bullet by bullet
    // whatever order the world returns them in.
    std::sort(at.begin(), at.end(), [](Vec3 a, Vec3 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return at;
}

TEST(FiringAtAnyRate, EveryGunsBulletsLandTheSameAt30And144Hz) {
    // A bullet that moves shows in its position when it was fired, so a late shot is caught and
    // not just a missing one. Its lifetime of 5 outlasts the 2 s run.
    const std::string moving_shot = R"({"name": "shot", "components": [{"type": "RigidBody"},
        {"type": "pullit", "speed": 4, "lifetime": 5}]})";
    const RateCase cases[] = {
        {"main gun", main_weapon_scene(), "bullet",
         [](CombatWorld& t, bool down) {
             shoot& gun = t.get<shoot>("gun");
             down ? gun.on_pointer_down() : gun.on_pointer_up();
         }},
        {"hold-to-fire gun", gun_scene(0.15f, moving_shot), "shot",
         [](CombatWorld& t, bool down) {
             FireControler& gun = t.get<FireControler>("gun");
             down ? gun.fire_down() : gun.fire_up();
         }},
        {"triple-shot launcher", launcher_scene(0), "ball",
         [](CombatWorld& t, bool down) {
             InputState& in = t.world->input();
             // The launcher reads the world's pointer input, so the old press and release flags
             // are cleared before the new ones are written.
             in.begin_frame();
             in.pointer_went_down = down;
             in.pointer_went_up = !down;
             in.pointer_held = down;
         }},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.gun);
        const std::vector<Vec3> slow = bullets_flown_at(c, 30);
        const std::vector<Vec3> fast = bullets_flown_at(c, 144);
        // Two empty lists would agree with each other, so a gun that fires nothing has to fail
        // here.
        ASSERT_FALSE(slow.empty());
        ASSERT_EQ(slow.size(), fast.size()) << "as many shots";
        for (std::size_t i = 0; i < slow.size(); ++i) {
            EXPECT_NEAR(slow[i].x, fast[i].x, 1e-4) << "bullet " << i;
            EXPECT_NEAR(slow[i].y, fast[i].y, 1e-4) << "bullet " << i;
        }
    }
}

// ---- the triple-shot launcher -------------------------------------------------------------

std::string launcher_scene(float angle) {
    return scene(R"({"name": "launch point", "position": [0, 1], "rotation": [0, 0, )" +
                     std::to_string(angle) + R"(]},
        {"name": "launcher_left_2", "components": [{"type": "fire", "bullet": "ball",
            "position": "launch point"}]})",
                 R"({"ball": {"name": "ball", "components": [{"type": "RigidBody"}]}})");
}

// A press, and the physics step that takes it.
void press_screen(CombatWorld& t) {
    // The flag for a new press lasts until `begin_frame`. Clearing it after the step makes each
    // call one press, which later frames don't see again.
    t.world->input().pointer_went_down = t.world->input().pointer_held = true;
    t.steps(1);
    t.world->input().begin_frame();
}

TEST(TripleShotLauncher, LaunchesNothingWhileTheGameIsHeldOrTheLaunchPointIsAway) {
    CombatWorld t(launcher_scene(0));
    t.frames(1, kFrame);
    t.world->set_time_scale(0);
    press_screen(t);  // a press on a menu's button
    // The ball count comes after both blocked presses and with time running again, so a press kept
    // from the held game and launched late would be caught too.
    t.world->set_time_scale(1);
    t.object("launch point").set_active(false);
    press_screen(t);  // a press on the death panel, the aircraft away
    EXPECT_EQ(t.all_named("ball").size(), 0u);
}

TEST(TripleShotLauncher, TakesTheNameBeforeTheFirstUnderscore) {
    CombatWorld t(launcher_scene(0));
    t.frames(1, kFrame);
    // "launcher_left_2" becomes "launcher": the object itself is renamed.
    EXPECT_EQ(t.count_named("launcher"), 1);
}

TEST(TripleShotLauncher, EachPressPushesThreeBulletsAlongTheLaunchPointsUp) {
    struct Case {
        float angle;
        Vec2 up;
    } cases[] = {{0, {0, 1}}, {90, {-1, 0}}};
    for (const Case& c : cases) {
        CombatWorld t(launcher_scene(c.angle));
        t.frames(1, kFrame);
        press_screen(t);
        std::vector<GameObject*> balls = t.all_named("ball");
        ASSERT_EQ(balls.size(), 3u);
        // The sideways push is along the world's x and does not turn with the launch point. At 0
        // degrees the balls leave at x 2.4, 0 and -2.4 with y 10; at 90 degrees the main push of
        // 500 points left, giving x -7.6, -10 and -12.4 with y 0.
        const float side[] = {120, 0, -120};
        for (std::size_t i = 0; i < 3; ++i) {
            // The push acted on the step that launched it (a mass of 1).
            Vec2 velocity = balls[i]->get<RigidBody>()->velocity;
            EXPECT_NEAR(velocity.x, (c.up.x * 500 + side[i]) * kStep, 1e-3) << c.angle << " ball " << i;
            EXPECT_NEAR(velocity.y, c.up.y * 500 * kStep, 1e-3) << c.angle << " ball " << i;
            Vec3 at = balls[i]->position();
            // The same step also moves the ball, so at 0 degrees the middle one is already at y 1
            // + 10 * 0.02 = 1.2.
            EXPECT_NEAR(at.x, velocity.x * kStep, 1e-3) << c.angle << " ball " << i;
            EXPECT_NEAR(at.y, 1 + velocity.y * kStep, 1e-3) << c.angle << " ball " << i;
            EXPECT_FLOAT_EQ(balls[i]->transform.euler().z, c.angle);
        }
        t.frames(3, kFrame);
        EXPECT_EQ(t.all_named("ball").size(), 3u) << "one launch per press";
        press_screen(t);
        EXPECT_EQ(t.all_named("ball").size(), 6u);
    }
}

// A press on another control (START, a shop button, the settings button) presses only that
// control; a press on the launcher's own button, or on no control, launches.
TEST(TripleShotLauncher, APressOnAnotherControlLaunchesNothing) {
    // The launcher is a child of the button, which is what makes this button its own; the other
    // button and the panel have no such tie to it.
    const std::string own_button = R"({"name": "fire_button", "position": [600, 1000],
        "components": [{"type": "UiRect"}, {"type": "Button"}], "children": [
        {"name": "launcher", "components": [{"type": "fire", "bullet": "ball",
            "position": "launch point"}]}]})";
    const std::string other_button = R"({"name": "start_button", "position": [360, 700],
        "components": [{"type": "UiRect"}, {"type": "Button"}]})";
    const std::string panel = R"({"name": "panel", "position": [100, 100],
        "components": [{"type": "UiRect", "blocks_pointer": true}]})";
    // In order: another button, a panel that blocks the pointer, the launcher's own button, and a
    // place with no control.
    struct Case {
        Vec2 at;
        std::size_t balls;
    } cases[] = {{{360, 700}, 0}, {{100, 100}, 0}, {{600, 1000}, 3}, {{360, 1100}, 3}};
    for (const Case& c : cases) {
        CombatWorld t(scene(R"({"name": "launch point"},)" + own_button + "," + other_button + "," + panel,
                            R"({"ball": {"name": "ball", "components": [{"type": "RigidBody"}]}})"));
        t.frames(1, kFrame);
        // The position has to be in place before the press, since it decides which control the
        // press lands on.
        t.world->input().pointer = c.at;
        press_screen(t);
        EXPECT_EQ(t.all_named("ball").size(), c.balls) << c.at.x << "," << c.at.y;
    }
}

// ---- the recording fire button ------------------------------------------------------------

TEST(RecordingFireButton, LogsItsStateOnPressAndRelease) {
    CombatWorld t(scene(R"({"name": "button", "components": [{"type": "shooooot"}]})"));
    t.frames(1, kFrame);
    shooooot& button = t.get<shooooot>("button");
    EXPECT_TRUE(button.canshoot);
    button.on_pointer_down();
    button.on_pointer_up();
    EXPECT_FALSE(button.canshoot);
    // The whole log is compared, so an extra line fails as well as a wrong one. The state is
    // written right after the words, without a space.
    EXPECT_EQ(t.lines(), (std::vector<std::string>{" button downTrue", " button upFalse"}));
}

}  // namespace
}  // namespace zv::test
