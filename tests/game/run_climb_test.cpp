// The automatic climb, the propellers, the opening slide and the camera follow.
#include "support/run_support.h"

namespace zv::test {
namespace {

// Length of a physics step in seconds; speeds per second times this give the change expected from
// one step.
constexpr float kStep = 0.02f;

// Takes a comma-separated list of objects and loads it as scene 1. The world is a member with its
// own initialiser, so it already exists when the constructor body uses it.
struct Scene {
    explicit Scene(const std::string& objects) {
        t.add_scene(1, "1", R"({"objects": [)" + objects + "]}");
        t.load(1);
    }
    TestWorld t{register_all_classes};
};

TEST(AutomaticClimb, FlagsChooseTheSpeed) {
    // run gates everything, slow wins when both speeds are asked for, and with neither flag there
    // is no climb. One step gives 6.5 x 0.02 = 0.13 when fast and 3.5 x 0.02 = 0.07 when slow.
    struct Case {
        bool run, slow, fast;
        float climb;
        bool fast_spin, slow_spin;
    } cases[] = {
        {false, true, true, 0, false, false},
        {true, false, true, 6.5f * kStep, true, false},
        {true, true, false, 3.5f * kStep, false, true},
        {true, true, true, 3.5f * kStep, false, true},
        {true, false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        Scene s(R"({"name": "climber", "position": [1, 5, 2], "components": [{"type": "moveupautomatic"}]})");
        // The first tick sets fast_speed itself, so the flags under test must be written after it
        // or they would be overwritten. The position is put back as well, since this step may
        // already have climbed.
        s.t.steps(1);
        EXPECT_TRUE(moveupautomatic::fast_speed) << "set at the first tick";
        GameObject& climber = s.t.object("climber");
        climber.transform.set_position({1, 5, 2});
        moveupautomatic::run = c.run;
        moveupautomatic::slow_speed = c.slow;
        moveupautomatic::fast_speed = c.fast;
        s.t.steps(1);
        EXPECT_NEAR(climber.position().y - 5, c.climb, 1e-5) << c.run << c.slow << c.fast;
        EXPECT_EQ(climber.position().x, 1);
        EXPECT_EQ(climber.position().z, 2);
        // The climb drives the propellers through these static flags, so they are checked with no
        // propeller in the scene.
        EXPECT_EQ(marwa7a::isRunning, c.fast_spin);
        EXPECT_EQ(marwa7a::is_not_running, c.slow_spin);
    }
}

TEST(Propeller, SpinsSlowlyUntilTheFastClimbHasRunThenStaysFast) {
    Scene s(R"({"name": "prop", "components": [{"type": "marwa7a"}]})");
    GameObject& prop = s.t.object("prop");
    auto angle = [&] { return prop.transform.euler().y; };

    marwa7a::is_not_running = true;
    s.t.steps(1);
    // The slow spin is 2 degrees a second, 0.04 in a step; the fast one is 1700, or 34 in a step.
    // The three steps add up to 68.04, so the angle never wraps at 360.
    EXPECT_NEAR(angle(), 2 * kStep, 1e-5);

    marwa7a::isRunning = true;
    s.t.steps(1);
    EXPECT_NEAR(angle(), 2 * kStep + 1700 * kStep, 1e-3);
    // The fast step clears the slow request, which is why it has to be raised again below to test
    // both flags together.
    EXPECT_FALSE(marwa7a::is_not_running);

    marwa7a::is_not_running = true;  // the low-speed climb asks again
    float before = angle();
    s.t.steps(1);
    EXPECT_NEAR(angle(), before + 1700 * kStep, 1e-3) << "the fast spin wins";
    EXPECT_TRUE(marwa7a::isRunning);
}

TEST(Propeller, StandsStillWhenNothingAsks) {
    Scene s(R"({"name": "prop", "components": [{"type": "marwa7a"}]})");
    // The flags are static and other tests raise them, so this holds only if a new world begins
    // with both false.
    s.t.steps(5);
    EXPECT_EQ(s.t.object("prop").transform.euler().y, 0);
}

TEST(OpeningSlide, HoldsTheClimbUntilTheObjectReachesZero) {
    Scene s(R"({"name": "intro", "position": [0.1, 3], "components": [{"type": "playerAnimate", "speed": 3}]})");
    s.t.frames(1);
    EXPECT_TRUE(playerAnimate::anim);
    // Both climb speeds are held at zero during the slide and get their values, 3.5 and 6.5, back
    // when it ends.
    EXPECT_EQ(moveupautomatic::speed, 0);
    EXPECT_EQ(moveupautomatic::max_speed, 0);
    EXPECT_FALSE(NormalMove::start);
    s.t.frames(2);  // 0.1 - 3 x 3/60 < 0
    EXPECT_FALSE(playerAnimate::anim);
    EXPECT_TRUE(NormalMove::start);
    EXPECT_EQ(moveupautomatic::speed, 3.5f);
    EXPECT_EQ(moveupautomatic::max_speed, 6.5f);
    float x = s.t.object("intro").position().x;
    // Three more frames at speed 3 would move it another 0.15 if it were still sliding.
    s.t.frames(3);
    EXPECT_EQ(s.t.object("intro").position().x, x) << "the slide has ended";
}

// A player who steers right at once keeps the aircraft right of the centre: the slide still
// ends when it has run its course, and a slide stopped by RESUME gives the climb back too.
TEST(OpeningSlide, EndsByItsCourseWhateverMovesTheObjectMeanwhile) {
    // The slide's course is 0.5 / 3, about 0.17 s or 10 frames, and 13 frames are run in all.
    // Steering adds 0.1 a frame against a slide of 0.05, so the object never comes near zero and
    // its position can't be what ends the slide.
    for (bool stopped : {false, true}) {
        Scene s(R"({"name": "intro", "position": [0.5, 3], "components": [{"type": "playerAnimate", "speed": 3}]})");
        GameObject& intro = s.t.object("intro");
        s.t.frames(1);
        EXPECT_EQ(moveupautomatic::max_speed, 0);
        // Clearing the flag from outside takes the other way out of the slide, which must still
        // restore both climb speeds.
        if (stopped) playerAnimate::anim = false;
        for (int frame = 0; frame < 12; ++frame) {  // steered right faster than it slides
            intro.transform.set_position(intro.transform.position() + Vec3{0.1f, 0, 0});
            s.t.frames(1);
        }
        EXPECT_GT(intro.position().x, 0.5f);
        EXPECT_FALSE(playerAnimate::anim) << stopped;
        EXPECT_EQ(moveupautomatic::speed, 3.5f) << stopped;
        EXPECT_EQ(moveupautomatic::max_speed, 6.5f) << stopped;
    }
}

TEST(OpeningSlide, StartingAtOrLeftOfZeroEndsOnTheFirstStep) {
    for (float start : {0.0f, -2.0f}) {
        // The speed is 0, so the object can't get anywhere by sliding; the end has to follow from
        // where it starts.
        Scene s(R"({"name": "intro", "position": [)" + std::to_string(start) +
                R"(, 3], "components": [{"type": "playerAnimate", "speed": 0}]})");
        s.t.steps(1);
        EXPECT_FALSE(playerAnimate::anim) << start;
        EXPECT_EQ(moveupautomatic::speed, 3.5f);
        EXPECT_TRUE(NormalMove::start);
    }
}

TEST(CameraFollow, KeepsItsOwnXAndZAndStaysAboveTheAircraft) {
    Scene s(R"({"name": "plane", "position": [4, 10, 0]},
               {"name": "camera", "position": [1, 0, -10], "components": [
                   {"type": "followtheplayer", "player": "plane"}]})");
    s.t.frames(1);
    GameObject& camera = s.t.object("camera");
    EXPECT_TRUE(camera.get<followtheplayer>()->camiramove);
    // The camera sits 2.66 above the aircraft: 10 + 2.66 = 12.66.
    EXPECT_NEAR(camera.position().y, 12.66f, 1e-5);
    EXPECT_EQ(camera.position().x, 1);
    EXPECT_EQ(camera.position().z, -10);

    camera.get<followtheplayer>()->set_enabled(false);
    GameObject& plane = s.t.object("plane");
    plane.transform.set_position({plane.transform.position().x, 20, plane.transform.position().z});
    // A step and a frame both run, so neither kind of update may move the camera; following would
    // have taken it to 22.66.
    s.t.steps(1);
    s.t.frames(1);
    EXPECT_NEAR(camera.position().y, 12.66f, 1e-5) << "switched off, it stays";
}

}  // namespace
}  // namespace zv::test
