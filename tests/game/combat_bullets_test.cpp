// The player's bullets: flight, lifetime, and what each kind of target gives.
#include "combat/bullets.h"
#include "run/hud.h"
#include "run/run_state.h"
#include "services/save_data.h"
#include "world/level_banner.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// Places a bullet and its targets in a small world described as JSON, runs it for a set number of
// frames, then looks at what is left: active objects, spawned effects, sounds, score, lives and
// stored level. Score, lives and the fader flag are class-wide rather than part of a world, so the
// tests that read them first set them to known values. The frame of 1/64 s is exact in binary, so
// sums of frames carry no rounding error.
constexpr double kFrame = 1.0 / 64;

const std::string kEffectTemplates = R"({
    "wreck": {"name": "wreck"}, "wall boom": {"name": "wall boom"},
    "fuel boom": {"name": "fuel boom"}})";

// `extra` is pasted in right after the position, so it must be empty or begin with a comma and
// hold whole members, such as a rotation. The 0.2 box at y 5 covers 4.9 to 5.1.
std::string bullet_object(const std::string& extra = "") {
    return R"({"name": "bullet", "tag": "bullit", "position": [0, 5])" + extra + R"(,
        "components": [{"type": "BoxCollider", "trigger": true, "size": [0.2, 0.2]},
            {"type": "RigidBody"},
            {"type": "pullit", "speed": 4, "lifetime": 2, "ship_distroy_effect": "wreck",
             "wall_level_effect": "wall boom", "fuel_death_effect": "fuel boom"}]})";
}

// A unit box around y 5.3 covers 4.8 to 5.8, so it overlaps the bullet from the start and a hit
// needs no flight. This collider is solid; the bullet's own is the trigger.
std::string target_object(const std::string& name, const std::string& tag) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 5.3],
        "components": [{"type": "BoxCollider", "size": [1, 1]}]})";
}

// Targets first, then the bullet, with the named sounds and the HUD.
std::string shot_scene(const std::string& targets) {
    // `targets` is one object or several joined by commas. An empty string would leave two commas
    // in a row and break the JSON.
    return scene(named_sounds_object() + R"(,{"name": "hud", "components": [{"type": "manager"}]},)" +
                     targets + "," + bullet_object(),
                 kEffectTemplates);
}

// Starting at 3 lives lets the extra life from a level wall show up as 4.
void reset_run_counters() {
    datacontroler::scoree = 0;
    datacontroler::life = 3;
    fader::start_fader = false;
}

struct HitCase {
    std::string tag;
    std::string effect;
    int points;
    int next_level;  // 0: none
};

// A wall numbered N leads to level N + 1: levelwall1 stores 2 and levelwall8 stores 9. The other
// targets store no level, so their last column is 0.
const HitCase kHits[] = {
    {"ship", "wreck", 180, 0},         {"levelwall1", "wall boom", 2500, 2},
    {"levelwall2", "wall boom", 2500, 3}, {"levelwall3", "wall boom", 2500, 4},
    {"levelwall4", "wall boom", 2500, 5}, {"levelwall5", "wall boom", 2500, 6},
    {"levelwall6", "wall boom", 2500, 7}, {"levelwall7", "wall boom", 2500, 8},
    {"levelwall8", "wall boom", 2500, 9}, {"fuel", "fuel boom", 50, 0},
    {"plan", "wreck", 250, 0},
};

TEST(PlayerBullet, EachTargetGivesItsWreckPointsAndLevel) {
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.tag);
        reset_run_counters();
        CombatWorld t(shot_scene(target_object("target", c.tag)));
        t.prefs.set_int("level", 9);  // a higher level stored before is overwritten
        t.frames(2, kFrame);

        EXPECT_FALSE(t.object("target").active_self());
        EXPECT_EQ(t.count_named("bullet"), 0);
        // This has to be an ASSERT, because the next line indexes the first effect found.
        ASSERT_EQ(t.count_named(c.effect), 1);
        Vec3 at = t.all_named(c.effect)[0]->position();
        EXPECT_EQ(at.x, 0);
        // Two frames last 1/32 s, in which speed 4 covers at most 0.125, so the hit lies between y
        // 5 and 5.2.
        EXPECT_NEAR(at.y, 5.1, 0.1) << "where the bullet was";
        EXPECT_EQ(t.audio.plays_of("named_explosion_enemy"), 1);
        EXPECT_EQ(datacontroler::scoree, c.points);
        EXPECT_EQ(t.get<manager>("hud").score, c.points) << "every kill shows on the HUD's score";
        // Level, fader and extra life go together: a wall changes all three, and other targets
        // leave the stored 9, the fader and the 3 lives as they were.
        bool wall = c.next_level != 0;
        EXPECT_EQ(t.prefs.get_int("level"), wall ? c.next_level : 9);
        EXPECT_EQ(fader::start_fader, wall);
        EXPECT_EQ(datacontroler::life, wall ? 4 : 3);
    }
}

TEST(PlayerBullet, IgnoresEverythingElse) {
    // Near misses show that the whole tag has to match, case included: a wall number past 8, a
    // capital S, no tag at all. The b3 here is a bare collider; a b3 with a bridge component does
    // fall, as a later test shows.
    for (const char* tag : {"blackplane", "b3", "b", "player", "levelwall9", "Ship", ""}) {
        SCOPED_TRACE(tag);
        reset_run_counters();
        CombatWorld t(shot_scene(target_object("target", tag)));
        t.frames(3, kFrame);
        EXPECT_TRUE(t.object("target").active_self());
        EXPECT_EQ(t.count_named("bullet"), 1);
        EXPECT_EQ(datacontroler::scoree, 0);
        EXPECT_EQ(t.audio.played.size(), 0u);
    }
}

TEST(PlayerBullet, ResolvesTwoTargetsEnteredInTheSameStep) {
    reset_run_counters();
    // Both targets sit at the same place, so the bullet touches them together. Being used up by
    // one must not lose the other: 180 + 250 = 430 points and two wrecks.
    CombatWorld t(shot_scene(target_object("first", "ship") + "," + target_object("second", "plan")));
    t.frames(2, kFrame);
    EXPECT_FALSE(t.object("first").active_self());
    EXPECT_FALSE(t.object("second").active_self());
    EXPECT_EQ(datacontroler::scoree, 180 + 250);
    EXPECT_EQ(t.count_named("wreck"), 2);
}

TEST(PlayerBullet, FliesAlongItsOwnUpPlusItsSpawnVelocity) {
    struct Case {
        float angle;
        // The spawn velocity is added to speed 4 along the bullet's up. Turned by 90 degrees, up
        // is (-1, 0), so x ends at -4; with velocity (2, 10) the climb is 14 a second, from 5 to
        // 19.
        Vec2 velocity;
        Vec3 after_one_second;  // from (0, 5)
    } cases[] = {
        {0, {0, 0}, {0, 9, 0}},
        {90, {0, 0}, {-4, 5, 0}},
        {0, {2, 10}, {2, 19, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CombatWorld t(scene(bullet_object(R"(, "rotation": [0, 0, )" + std::to_string(c.angle) + "]"),
                            kEffectTemplates));
        // Written before any time has run, so the bullet's own start has to add to this velocity
        // instead of replacing it.
        t.get<RigidBody>("bullet").velocity = c.velocity;
        t.run_seconds(1, kFrame);
        Vec3 at = t.object("bullet").position();
        EXPECT_NEAR(at.x, c.after_one_second.x, 0.25);
        EXPECT_NEAR(at.y, c.after_one_second.y, 0.25);
    }
}

TEST(PlayerBullet, RemovesItselfAfterItsLifetimeOfGameTime) {
    CombatWorld t(scene(bullet_object(), kEffectTemplates));
    t.frames(3, kFrame);
    const float flown = t.object("bullet").position().y;
    EXPECT_GT(flown, 5);
    t.world->set_time_scale(0);
    // Five seconds is more than the lifetime of 2, so a lifetime counted in real time would end
    // here.
    t.run_seconds(5, kFrame);
    EXPECT_EQ(t.count_named("bullet"), 1);
    EXPECT_EQ(t.object("bullet").position().y, flown) << "stands still while paused";
    t.world->set_time_scale(1);
    // Three frames (0.047 s) have already counted, so this reaches about 1.95 s of game time, and
    // the next 0.2 s goes past 2.
    t.run_seconds(1.9, kFrame);
    EXPECT_EQ(t.count_named("bullet"), 1);
    t.run_seconds(0.2, kFrame);
    EXPECT_EQ(t.count_named("bullet"), 0);
}

// The main camera sees y -5 to 5; the top 128 reference pixels (one unit) are covered by the
// advert banner and the HUD, so the river the player sees ends at y 4. A bullet from y 0 meets
// a target wholly under the cover only after it has left the visible river: it hits nothing
// there, a ship or a bridge alike, and flies on unseen.
TEST(PlayerBullet, HitsOnlyWhatThePlayerCanSee) {
    // At y 3 the target spans 2.5 to 3.5, in full view; at 4.6 it spans 4.1 to 5.1, wholly above
    // the visible edge at 4.
    struct Case {
        const char* target;
        float y;           // the target's middle; it is 1 unit tall
        bool falls;
    } cases[] = {{"ship", 3, true}, {"ship", 4.6f, false}, {"b3", 3, true}, {"b3", 4.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " at " + std::to_string(c.y));
        reset_run_counters();
        const std::string at = std::to_string(c.y);
        // The bridge needs its own component and a trigger collider. Its effect is also the wreck,
        // so one count serves both kinds of target.
        std::string target = std::string(c.target) == "ship"
            ? R"({"name": "target", "tag": "ship", "position": [0, )" + at +
                  R"(], "components": [{"type": "BoxCollider", "size": [1, 1]}]})"
            : R"({"name": "target", "tag": "b3", "position": [0, )" + at +
                  R"(], "components": [{"type": "BoxCollider", "trigger": true, "size": [1, 1]},
                      {"type": "bridge", "distroyEffect": "wreck", "bridge_open": [false, false, false, false]}]})";
        CombatWorld t(scene(named_sounds_object() + "," + sound_manager_object() + R"(,
            {"name": "hud", "components": [{"type": "manager"}]},
            {"name": "run", "components": [{"type": "levelmanager", "bridge_opened": [false, false, false, false]}]},
            {"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
            )" + target + R"(,
            {"name": "bullet", "tag": "bullit", "position": [0, 0],
             "components": [{"type": "BoxCollider", "trigger": true, "size": [0.2, 0.2]}, {"type": "RigidBody"},
                {"type": "pullit", "speed": 4, "lifetime": 3, "covered_top": 128, "ship_distroy_effect": "wreck",
                 "wall_level_effect": "wall boom", "fuel_death_effect": "fuel boom"}]})",
                            kEffectTemplates));
        // Two seconds at speed 4 take the bullet to y 8, beyond both heights, while its lifetime
        // of 3 keeps it in the world if nothing used it up.
        t.run_seconds(2, kFrame);
        EXPECT_EQ(!t.object("target").active_self(), c.falls);
        EXPECT_EQ(t.count_named("wreck"), c.falls ? 1 : 0);
        // A ship uses up the bullet that hits it, but a bridge does not: the bullet flies on after
        // the bridge falls.
        EXPECT_EQ(t.count_named("bullet"), c.falls && std::string(c.target) == "ship" ? 0 : 1);
    }
}

TEST(PlayerBullet, LevelOperationsLoadTheirScenes) {
    // Entry i loads level i + 2, hence the index `level - 2` below.
    void (pullit::*const loads[])() = {&pullit::level_2, &pullit::level_3, &pullit::level_4,
                                       &pullit::level_5, &pullit::level_6, &pullit::level_7,
                                       &pullit::level_8, &pullit::level_9};
    for (int level = 2; level <= 9; ++level) {
        // Each load gets a fresh world, so the scene index seen afterwards can't come from an
        // earlier pass.
        CombatWorld t(scene(bullet_object(), kEffectTemplates));
        for (int index = 2; index <= 9; ++index)
            t.add_scene(index, "level " + std::to_string(index), scene(""));
        (t.get<pullit>("bullet").*loads[level - 2])();
        t.frames(1, kFrame);
        EXPECT_EQ(t.world->scene_index(), level);
    }
}

}  // namespace
}  // namespace zv::test
