// Short-range bullets: straight or drifting flight by object name, a 0.4 s life, and hits that
// hide the target and score into the HUD.
#include "combat/short_bullets.h"
#include "run/hud.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// At 0.015625 s a frame is shorter than the 0.02 s physics step, so a single frame need not
// contain one; two frames span 0.03125 s, enough for a step.
constexpr double kFrame = 1.0 / 64;

// The extra text is spliced in right after the position, so it must begin with its own comma, as
// the rotation in the flight test does.
std::string short_bullet(const std::string& name, const std::string& type,
                         const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [1, 2, 3])" + extra + R"(,
        "components": [{"type": "SpriteRenderer"},
            {"type": "BoxCollider", "trigger": true, "size": [0.2, 0.2]}, {"type": "RigidBody"},
            {"type": ")" + type + R"(", "distroyEffect": "flash"}]})";
}

// The box spans y 1.8 to 2.8 around x 1, so a bullet starting at (1, 2) overlaps it from the
// outset. The depths differ, 0 against 3, and the hit is still expected.
std::string target(const std::string& tag) {
    return R"({"name": "target", "tag": ")" + tag + R"(", "position": [1, 2.3, 0],
        "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [1, 1]}]})";
}

// The sound manager and HUD are there to receive a hit's sound and score; the second argument
// supplies the flash that the bullets name as their effect.
std::string bullet_scene(const std::string& objects) {
    return scene(sound_manager_object() + R"(,{"name": "hud", "components": [{"type": "manager"}]},)" +
                     objects,
                 R"({"flash": {"name": "flash"}})");
}

struct FlightCase {
    std::string type;
    std::string name;
    Vec2 per_second;
    float z_angle;  // read back in [0, 360)
};

// Each bullet starts turned 30 degrees about z. A pullet keeps that even when named pulletR, while
// pullet1 replaces it: -14, read back as 346, for pulletR, 14 for pulletL, and 0 for other names,
// the (Clone) suffix included. The x and y angles stay untouched.
TEST(ShortRangeBullet, DriftsOnlyByItsExactObjectName) {
    const FlightCase cases[] = {
        {"pullet", "pulletR", {0, 5}, 30},
        {"pullet1", "pulletR", {5, 5}, 346},
        {"pullet1", "pulletL", {-5, 5}, 14},
        {"pullet1", "pulletR(Clone)", {0, 5}, 0},
        {"pullet1", "pullet", {0, 5}, 0},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.type + " " + c.name);
        CombatWorld t(bullet_scene(short_bullet(c.name, c.type, R"(, "rotation": [10, 20, 30])")));
        // Ten steps of 0.02 s make 0.2 s, so a speed of 5 moves the bullet one unit, for example
        // from y 2 to 3.
        t.steps(10);  // a fifth of a second
        Vec3 at = t.object(c.name).position();
        EXPECT_NEAR(at.x, 1 + c.per_second.x / 5, 1e-5);
        EXPECT_NEAR(at.y, 2 + c.per_second.y / 5, 1e-5);
        EXPECT_EQ(at.z, 3);
        Vec3 angles = t.object(c.name).transform.euler();
        EXPECT_FLOAT_EQ(angles.x, 10);
        EXPECT_FLOAT_EQ(angles.y, 20);
        EXPECT_FLOAT_EQ(angles.z, c.z_angle);
    }
}

TEST(ShortRangeBullet, EndsWithItsTwentiethStep) {
    for (const char* type : {"pullet", "pullet1"}) {
        SCOPED_TRACE(type);
        CombatWorld t(bullet_scene(short_bullet("pulletL", type)));
        t.steps(1);
        t.world->set_time_scale(0);
        // Two paused seconds are five lifetimes, so a life measured in unscaled time would run out
        // here.
        t.run_seconds(2, kFrame);
        EXPECT_TRUE(t.object("pulletL").active_self()) << "does not expire while paused";
        EXPECT_FLOAT_EQ(t.object("pulletL").position().y, 2 + 5 * 0.02f) << "nor move";
        t.world->set_time_scale(1);
        // With the step before the pause this makes 19, which is 0.38 s; the next one reaches 0.4
        // s and ends the bullet.
        t.steps(18);  // 0.38 s of steps
        EXPECT_TRUE(t.object("pulletL").active_self());
        t.steps(1);
        EXPECT_EQ(t.count_named("pulletL"), 0) << "switched off and gone from the scene";
    }
}

// logs_tag is expected only of pullet, and only for the two tags that score; pullet1 logs none of
// them.
struct HitCase {
    std::string type;
    std::string tag;
    int points;
    bool logs_tag;
};

TEST(ShortRangeBullet, HitsHideTheTargetAndScoreIntoTheHud) {
    const HitCase cases[] = {
        {"pullet", "ship", 10, true},         {"pullet", "blackplane", 25, true},
        {"pullet", "fuel", 0, false},         {"pullet1", "ship", 10, false},
        {"pullet1", "blackplane", 25, false}, {"pullet1", "fuel", 0, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.type + " " + c.tag);
        CombatWorld t(bullet_scene(target(c.tag) + "," + short_bullet("shot", c.type)));
        // Starting from 100 shows that points are added to the score and do not replace it.
        t.get<manager>("hud").score = 100;
        t.frames(2, kFrame);

        GameObject& hit = t.object("target");
        EXPECT_TRUE(hit.active_self()) << "the target stays active";
        // Only the renderer and collider go off. The object itself stays active, but with its
        // collider disabled it can't be hit again.
        EXPECT_FALSE(hit.get<SpriteRenderer>()->enabled());
        EXPECT_FALSE(hit.get<BoxCollider>()->enabled());
        EXPECT_EQ(t.count_named("shot"), 0) << "the bullet goes with its hit";
        EXPECT_EQ(t.get<manager>("hud").score, 100 + c.points);
        // The sound plays for fuel too, although it scores nothing.
        EXPECT_EQ(t.audio.plays_of("die.wav"), 1);
        EXPECT_EQ(t.count_lines(c.tag), c.logs_tag ? 1 : 0);
        // An assertion rather than an expectation, because the next line indexes the first flash
        // and needs one to exist.
        ASSERT_EQ(t.count_named("flash"), 1);
        // The y of 2.3 tells the target's place from the bullet's, which started at 2.
        EXPECT_EQ(t.all_named("flash")[0]->position(), (Vec3{1, 2.3f, 0})) << "at the target";
    }
}

// A launcher's three bullets can reach a close target in the same physics step: it scores once.
TEST(ShortRangeBullet, AVolleyScoresATargetOnce) {
    // All three start at the same point inside the target. If each counted, the score would be 30
    // with three flashes, so the first hit has to shut out the others within the step.
    CombatWorld t(bullet_scene(target("ship") + "," + short_bullet("shot_a", "pullet1") + "," +
                               short_bullet("shot_b", "pullet1") + "," + short_bullet("shot_c", "pullet1")));
    t.frames(2, kFrame);
    EXPECT_EQ(t.get<manager>("hud").score, 10);
    EXPECT_EQ(t.count_named("flash"), 1);
}

TEST(ShortRangeBullet, IgnoresOtherTargets) {
    for (const char* tag : {"plan", "levelwall1", "player", "b2"}) {
        SCOPED_TRACE(tag);
        CombatWorld t(bullet_scene(target(tag) + "," + short_bullet("shot", "pullet")));
        // Three frames are about 0.05 s, well inside the 0.4 s life, so the bullet being active
        // afterwards means the target did not consume it.
        t.frames(3, kFrame);
        EXPECT_TRUE(t.object("target").get<SpriteRenderer>()->enabled());
        EXPECT_TRUE(t.object("shot").active_self());
        EXPECT_EQ(t.get<manager>("hud").score, 0);
    }
}

}  // namespace
}  // namespace zv::test
