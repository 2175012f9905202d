// Steering by the on-screen stick: the dead zone, the eased right bank and the sudden left
// bank, the climb speeds, the first flying step, the tap test and the music restart.
#include "support/run_support.h"

namespace zv::test {
namespace {

constexpr float kStep = 0.02f;

// A flight that is already under way (past its first flying step), stick centred.
struct Flying : Flight {
    // A frame runs first, and only then are the flags set. With isready false the first flying
    // step's extra climb is skipped, and with the music playing no step restarts it and nudges its
    // pitch.
    Flying() {
        t.frames(1);
        movement().start_game = true;
        movement().isready = false;
        music().play();
    }
    // The angle is read as 0 to 360 degrees, so the full left bank shows as 305 and not as -55.
    float yaw() { return aircraft().transform.euler().y; }
};

TEST(Steering, StickThresholdDecidesTheTurn) {
    struct Case {
        float h;
        float dx;
        float yaw;
        bool logs_left;
    } cases[] = {
        {0.05f, 2 * kStep, 5, false},
        {1.0f, 2 * kStep, 5, false},
        {-0.05f, -2 * kStep, 305, true},
        {0.049f, 0, 0, false},
        {-0.049f, 0, 0, false},
    };
    for (const Case& c : cases) {
        Flying f;
        float x0 = f.aircraft().position().x;
        // Lines logged while the flight was set up must not enter the count below.
        f.forget_log();
        f.hold_stick(c.h, 0);
        f.t.steps(1);
        EXPECT_NEAR(f.aircraft().position().x - x0, c.dx, 1e-5) << "h " << c.h;
        EXPECT_FLOAT_EQ(f.yaw(), c.yaw) << "h " << c.h;
        EXPECT_EQ(f.t.count_lines("press going left"), c.logs_left ? 1 : 0);
    }
}

// The left step leaves horizontal_move at -2. Centring the stick does not clear it, yet x stays
// put, so the field's value alone does not tell whether the aircraft is moving sideways.
TEST(Steering, CentredStickLevelsTheBankButKeepsTheSidewaysSpeed) {
    Flying f;
    f.hold_stick(-1, 0);
    f.t.steps(1);
    float x = f.aircraft().position().x;
    f.hold_stick(0, 0);
    f.t.steps(1);
    EXPECT_FLOAT_EQ(f.yaw(), 0);
    EXPECT_FLOAT_EQ(f.aircraft().position().x, x);
    EXPECT_EQ(field_text(f.movement(), "horizontal_move"), "-2");
}

TEST(Steering, RightBankEasesInFiveDegreesAStepUpToFiftyFive) {
    Flying f;
    f.hold_stick(1, 0);
    std::vector<float> yaws;
    // Eleven steps of 5 degrees reach 55; the two further steps show that the bank stays there.
    for (int i = 0; i < 13; ++i) {
        f.t.steps(1);
        yaws.push_back(f.yaw());
    }
    std::vector<float> expected = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 55, 55};
    EXPECT_EQ(yaws, expected);
}

// The easing works only from below 55 degrees. From 305 the bank is set to 55 in a single step and
// does not pass through 310.
TEST(Steering, LeftBankIsImmediateAndRightFromTheLeftBankJumpsToFullBank) {
    Flying f;
    f.hold_stick(-1, 0);
    f.t.steps(1);
    EXPECT_FLOAT_EQ(f.yaw(), 305);
    f.hold_stick(1, 0);
    f.t.steps(1);
    EXPECT_FLOAT_EQ(f.yaw(), 55) << "305 reads as not below 55";
}

// Pushing up replaces the normal speed, while pulling down is added to it: 2 rather than 3 going
// up, and 1 - 0.5 = 0.5 going down. In one step that is 0.04 and 0.01, against 0.02 with the stick
// centred.
TEST(Steering, ClimbSpeedFollowsTheStick) {
    struct Case {
        float v;
        float climb_per_second;  // Normal_Move 1, slow_move -0.5, y_runspeed 2
        int slow_lines;
    } cases[] = {{0, 1, 0}, {0.049f, 1, 0}, {0.05f, 2, 0}, {1, 2, 0}, {-0.05f, 0.5f, 1}, {-1, 0.5f, 1}};
    for (const Case& c : cases) {
        Flying f;
        float y0 = f.aircraft().position().y;
        f.forget_log();
        f.hold_stick(0, c.v);
        f.t.steps(1);
        EXPECT_NEAR(f.aircraft().position().y - y0, c.climb_per_second * kStep, 1e-5) << "v " << c.v;
        EXPECT_EQ(f.t.count_lines(" slow Move "), c.slow_lines);
    }
}

TEST(Steering, EveryPositionWrittenLiesAtZeroDepth) {
    Flying f;
    Vec3 at = f.aircraft().transform.position();
    // The aircraft is pushed off the plane by hand, so the 0 below must come from the step itself.
    f.aircraft().transform.set_position({at.x, at.y, 3});
    f.hold_stick(0.5f, -1);
    f.t.steps(1);
    EXPECT_EQ(f.aircraft().position().z, 0);
}

// The step that finds isready set clears it and moves the aircraft once more than usual: 0.04 on
// that step, then 0.02.
TEST(Steering, FirstFlyingStepClimbsTwiceAndStartsTheMusic) {
    Flight f;
    f.t.frames(1);
    // Stopped first, so that music playing afterwards can only have been started by the step.
    f.music().stop();
    ASSERT_TRUE(f.movement().isready);
    float y0 = f.aircraft().position().y;
    f.movement().start_game = true;
    f.t.steps(1);
    EXPECT_NEAR(f.aircraft().position().y - y0, 2 * 1 * kStep, 1e-5);
    EXPECT_FALSE(f.movement().isready);
    EXPECT_TRUE(f.music().is_playing());
    float y1 = f.aircraft().position().y;
    f.t.steps(1);
    EXPECT_NEAR(f.aircraft().position().y - y1, 1 * kStep, 1e-5) << "later steps climb once";
}

// The nudge is half a unit a second for one step, so a pitch of 1 becomes 1.01 with the stick up
// and 0.99 with it centred or down.
TEST(Steering, StoppedMusicRestartsWithAPitchNudgeOnlyWhenItWasStopped) {
    struct Case {
        float v;
        float pitch_change;
    } cases[] = {{0, -0.5f * kStep}, {1, 0.5f * kStep}, {-1, -0.5f * kStep}};
    for (const Case& c : cases) {
        Flying f;
        f.music().stop();
        f.music().pitch = 1;
        f.hold_stick(0, c.v);
        f.t.steps(1);
        EXPECT_TRUE(f.music().is_playing());
        EXPECT_NEAR(f.music().pitch, 1 + c.pitch_change, 1e-6) << "v " << c.v;
        // Three more steps would add up to a visible drift if the nudge were also applied to
        // playing music.
        f.t.steps(3);
        EXPECT_NEAR(f.music().pitch, 1 + c.pitch_change, 1e-6) << "playing music is left alone";
    }
}

// With isready and start_game both false, neither a finger nor a full stick may move the aircraft,
// begin the flight or start the needle.
TEST(Steering, StoppedFlightIgnoresStickAndTouches) {
    Flight f;
    f.t.frames(1);
    f.movement().isready = false;  // stopped after a crash
    Vec3 before = f.aircraft().position();
    f.t.world->input().touch_count = 1;
    f.hold_stick(1, 1);
    f.t.steps(3);
    EXPECT_EQ(f.aircraft().position(), before);
    EXPECT_FALSE(f.movement().start_game);
    EXPECT_FALSE(f.needle().barRun);
}

TEST(Steering, TapTestStartsTheNeedleOnlyOnceInTheBehavioursLife) {
    Flight f;
    f.t.frames(1);
    followtheplayer& camera = *f.t.object("camera").get<followtheplayer>();
    f.t.world->input().touch_count = 1;
    f.movement().start_game = true;  // the first flying step, finger on the screen
    // Cleared before the step, so that finding it true afterwards proves that this step set it.
    camera.camiramove = false;
    f.t.steps(1);
    EXPECT_TRUE(f.needle().barRun);
    EXPECT_TRUE(camera.camiramove);
    EXPECT_EQ(field_text(f.movement(), "zabt"), "2");

    // Ready again later (after a respawn): the block does not run a second time.
    f.needle().barRun = false;
    // start_game is still true and the finger is still down, so the conditions of the first time
    // are back, except that zabt now stands at 2.
    f.movement().isready = true;
    camera.camiramove = false;
    f.t.steps(1);
    EXPECT_FALSE(f.needle().barRun);
    EXPECT_TRUE(camera.camiramove) << "taps still set the camera flag";
}

// With lifedown false the line is logged on every step, four for four, and not just once; the bank
// of 30 degrees is brought back to 0.
TEST(Steering, BetweenDeathAndRespawnEveryStepLogsAndLevelsTheBank) {
    Flight f;
    f.t.frames(1);
    f.aircraft().transform.set_euler({0, 30, 0});
    f.lives().lifedown = false;
    f.forget_log();
    f.t.steps(4);
    EXPECT_EQ(f.t.count_lines("reset play to be reseted"), 4);
    EXPECT_EQ(f.aircraft().transform.euler().y, 0);
}

}  // namespace
}  // namespace zv::test
