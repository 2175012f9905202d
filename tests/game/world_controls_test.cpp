// Touch, button and tilt controls: the drag-anywhere stick, the arrow buttons and NormalMove,
// tilt steering through the aircraft's rigid body, and the arrow-button set.
#include <cmath>

#include "support/world_support.h"
#include "run/steering.h"
#include "world/touch_stick.h"

namespace zv::test {
namespace {

// ---- the touch stick -------------------------------------------------------------------------

// Camera half height 5 over 1280 reference pixels: 128 pixels per world unit.
constexpr float kPixelsPerUnit = kReferenceHeight / 10.0f;
// The usual place for a press in these tests; drags are given as offsets from it.
const Vec2 kScreenCentre{kReferenceWidth / 2.0f, kReferenceHeight / 2.0f};

// Knob and base rest at (1, -4) rather than at the origin, so a knob placed at the bare drag
// offset, without its resting place, would be noticed. The aircraft's height is a parameter
// because the steering factor depends on it.
std::string stick_scene(float aircraft_y) {
    return R"({"objects": [
        {"name": "camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "size": 5}]},
        {"name": "aircraft", "position": [0, )" + std::to_string(aircraft_y) + R"(, 0]},
        {"name": "knob", "position": [1, -4, 0], "components": [{"type": "SpriteRenderer"}]},
        {"name": "base", "position": [1, -4, 0], "components": [{"type": "SpriteRenderer"}]},
        {"name": "stick", "components": [{"type": "joystick", "player": "aircraft",
                                          "circle": "knob", "big_circle": "base"}]}]})";
}

// Sets the whole pointer state and runs one step. The values stay in the input until the next
// call, so a drag must pass went_down as false or it would count as a new press. A step moves the
// aircraft before it reads the new point, which is why a drag takes two calls to show.
void pointer(GameWorld& t, bool went_down, bool held, Vec2 at) {
    InputState& in = t.world->input();
    in.pointer_went_down = went_down;
    in.pointer_held = held;
    in.pointer = at;
    t.steps(1);
}

// The drag of 0.5 units is 64 pixels and is cut to 0.2. Above zero the factor is 20, giving 0.2 x
// 20 x 0.02 = 0.08 a step; below zero it is 5, giving 0.02; at exactly zero the two add up to 0.1.
TEST(TouchStick, DragIsClampedTo02AndScaledByTheHeightRule) {
    struct Case {
        float aircraft_y;
        float moved_per_step;  // 0.2 x factor x 0.02 s
    } cases[] = {
        {3, 0.2f * 20 * 0.02f},
        {-1, 0.2f * 5 * 0.02f},
        {0, 0.2f * 20 * 0.02f + 0.2f * 5 * 0.02f},  // at y = 0 both moves are made
    };
    for (const Case& k : cases) {
        GameWorld t;
        t.load_scene(stick_scene(k.aircraft_y));
        pointer(t, true, true, kScreenCentre);
        Vec2 dragged{kScreenCentre.x + 0.5f * kPixelsPerUnit, kScreenCentre.y};
        pointer(t, false, true, dragged);  // the frame tick takes the new point
        // Taken between the two calls so that the difference holds the movement of one step only.
        float before = t.object("aircraft").position().x;
        pointer(t, false, true, dragged);  // the physics step moves by it
        EXPECT_NEAR(t.object("aircraft").position().x - before, k.moved_per_step, 1e-5)
            << "aircraft at y = " << k.aircraft_y;
        EXPECT_NEAR(t.object("aircraft").position().y, k.aircraft_y, 1e-6);
        Vec3 knob = t.object("knob").position();
        EXPECT_NEAR(knob.x, 1.2f, 1e-5) << "the knob sits 0.2 right of its resting place";
        EXPECT_NEAR(knob.y, -4, 1e-5);
    }
}

// The clamp shortens the vector as a whole, 5 units to 0.2, instead of cutting each axis, which
// would give (0.2, 0.2). Screen y grows downwards, so dragging up subtracts pixels. From (1, -4)
// the knob lands on (1.12, -3.84).
TEST(TouchStick, DiagonalDragKeepsItsDirection) {
    GameWorld t;
    t.load_scene(stick_scene(3));
    pointer(t, true, true, kScreenCentre);
    // 3 units right and 4 up: length 5, clamped to (0.12, 0.16).
    Vec2 dragged{kScreenCentre.x + 3 * kPixelsPerUnit, kScreenCentre.y - 4 * kPixelsPerUnit};
    pointer(t, false, true, dragged);
    pointer(t, false, true, dragged);
    Vec3 knob = t.object("knob").position();
    EXPECT_NEAR(knob.x, 1.12f, 1e-5);
    EXPECT_NEAR(knob.y, -3.84f, 1e-5);
}

TEST(TouchStick, ShowsKnobAndBaseOnPressAndHidesThemAfterRelease) {
    GameWorld t;
    t.load_scene(stick_scene(3));
    auto& knob = *t.object("knob").get<SpriteRenderer>();
    auto& base = *t.object("base").get<SpriteRenderer>();
    // One step without a press is needed first, because it is the stick that hides the knob, not
    // the scene.
    t.steps(1);
    EXPECT_FALSE(knob.enabled()) << "hidden while nothing is pressed";

    pointer(t, true, true, kScreenCentre);
    EXPECT_TRUE(knob.enabled());
    EXPECT_TRUE(base.enabled());
    Vec2 dragged{kScreenCentre.x + kPixelsPerUnit, kScreenCentre.y};
    pointer(t, false, true, dragged);
    pointer(t, false, true, dragged);
    pointer(t, false, false, dragged);  // lifted: the step that sees it lets go
    EXPECT_FALSE(knob.enabled()) << "hidden on that step";
    // Drops the lines of the press and drag, so the next step can be checked to log exactly one
    // line.
    t.log.clear_captured();
    pointer(t, false, false, dragged);
    EXPECT_FALSE(knob.enabled());
    EXPECT_FALSE(base.enabled());
    // Release hides the world-space knob but does not move it back: it is still at 1 + 0.2. The
    // knob on the screen canvas is tested separately further down.
    EXPECT_NEAR(t.object("knob").position().x, 1.2f, 1e-5) << "stays where it was drawn last";
    EXPECT_EQ(t.lines(), (std::vector<std::string>{"not pressed"}));
}

// The press step writes two lines, "1" for the press itself and "pressed" for the state; the step
// after it writes only its state.
TEST(TouchStick, LogsThePressAndEveryFrameState) {
    GameWorld t;
    t.load_scene(stick_scene(3));
    pointer(t, true, true, kScreenCentre);
    pointer(t, false, false, kScreenCentre);
    EXPECT_EQ(t.lines(), (std::vector<std::string>{"1", "pressed", "not pressed"}));
}

// The drag is measured on the screen: a camera climbing with the aircraft adds nothing.
TEST(TouchStick, AFingerHeldStillUnderAClimbingCameraMovesNothing) {
    // The camera rises 30 x 0.14 = 4.2 units in all. If the finger's point were turned into world
    // units through the moving camera, that climb would count as a drag and push the aircraft up.
    GameWorld t;
    t.load_scene(stick_scene(3));
    pointer(t, true, true, kScreenCentre);
    for (int i = 1; i <= 30; ++i) {
        t.object("camera").set_position({0, 0.14f * i, -10});  // 7 units a second
        pointer(t, false, true, kScreenCentre);
    }
    EXPECT_NEAR(t.object("aircraft").position().x, 0, 1e-6);
    EXPECT_NEAR(t.object("aircraft").position().y, 3, 1e-6) << "no climb from a still finger";
}

TEST(TouchStick, AFullDragRightSteersAtTheSidewaysSpeedWhateverTheCamera) {
    GameWorld t;
    t.load_scene(stick_scene(3));
    // Set after loading, because the scene leaves speed at its default. At the clamp this gives
    // 0.2 x 10 = 2 units a second.
    t.behaviour<joystick>("stick").speed = 10;  // as the flight scenes set it: 2 units/s at full
    pointer(t, true, true, kScreenCentre);
    Vec2 dragged{kScreenCentre.x + 0.5f * kPixelsPerUnit, kScreenCentre.y};
    // Fifty steps of 0.02 s make one second, so the aircraft should end 2 units to the right, with
    // the camera's climb adding nothing to either axis.
    for (int i = 1; i <= 50; ++i) {
        t.object("camera").set_position({0, 0.14f * i, -10});
        pointer(t, false, true, dragged);
    }
    // The press's step takes the finger where it went down; 50 steps of 0.02 s drag it.
    EXPECT_NEAR(t.object("aircraft").position().x, 2.0f, 1e-3);
    EXPECT_NEAR(t.object("aircraft").position().y, 3, 1e-6);
}

// Here knob and base carry a UiRect, so their positions are in reference pixels instead of world
// units. The fire button stands well away from (300, 700), where most of these tests press.
std::string ui_stick_scene() {
    return R"({"objects": [
        {"name": "camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "size": 5}]},
        {"name": "aircraft", "position": [0, 3, 0]},
        {"name": "knob", "position": [360, 1000],
         "components": [{"type": "UiRect", "size": [70, 70]}, {"type": "SpriteRenderer"}]},
        {"name": "base", "position": [360, 1000],
         "components": [{"type": "UiRect", "size": [150, 150]}, {"type": "SpriteRenderer"}]},
        {"name": "fire", "position": [600, 300],
         "components": [{"type": "UiRect", "size": [100, 100]}, {"type": "Button"}]},
        {"name": "stick", "components": [{"type": "joystick", "player": "aircraft",
                                          "circle": "knob", "big_circle": "base"}]}]})";
}

// A knob on the screen canvas follows the finger in reference pixels, up to the clamp
// (0.2 units: 25.6 pixels at 128 pixels a unit), and springs back on release.
TEST(TouchStick, AScreenKnobFollowsTheFingerInPixelsAndSpringsBack) {
    // The first two drags, 10 and 13 pixels long, are under the limit of 25.6 and pass unchanged.
    // The last two are over it and are cut to 25.6 along their own direction.
    struct Case {
        Vec2 drag;  // pixels
        Vec2 knob_offset;
    } cases[] = {{{10, 0}, {10, 0}}, {{-12, 5}, {-12, 5}}, {{100, 0}, {25.6f, 0}}, {{0, -300}, {0, -25.6f}}};
    for (const Case& k : cases) {
        GameWorld t;
        t.load_scene(ui_stick_scene());
        // The finger goes down away from the knob, which rests at (360, 1000). Only the offset
        // from the point of the press counts, so the knob does not jump to the finger.
        pointer(t, true, true, {300, 700});
        pointer(t, false, true, {300 + k.drag.x, 700 + k.drag.y});
        pointer(t, false, true, {300 + k.drag.x, 700 + k.drag.y});
        Vec3 knob = t.object("knob").position();
        EXPECT_NEAR(knob.x, 360 + k.knob_offset.x, 1e-3) << k.drag.x << "," << k.drag.y;
        EXPECT_NEAR(knob.y, 1000 + k.knob_offset.y, 1e-3) << k.drag.x << "," << k.drag.y;
        // Lets go, then presses again and holds still. With no drag in the new press, an offset
        // left over from the old one would show as a knob away from (360, 1000).
        pointer(t, false, false, {300, 700});
        pointer(t, false, false, {300, 700});
        pointer(t, true, true, {300, 700});
        pointer(t, false, true, {300, 700});
        knob = t.object("knob").position();
        EXPECT_NEAR(knob.x, 360, 1e-3) << "a new press starts from the resting place";
        EXPECT_NEAR(knob.y, 1000, 1e-3);
    }
}

// The finger stays down throughout and no second press is sent, so the stick has to keep its press
// across the pause for the knob to come back.
TEST(TouchStick, KnobAndBaseHideWhileTheGameIsPaused) {
    GameWorld t;
    t.load_scene(ui_stick_scene());
    auto& knob = *t.object("knob").get<SpriteRenderer>();
    auto& base = *t.object("base").get<SpriteRenderer>();
    pointer(t, true, true, {300, 700});
    pointer(t, false, true, {320, 700});
    EXPECT_TRUE(knob.enabled());
    t.world->set_time_scale(0);
    // The step still reaches the stick at time scale 0, and that is when it hides the pair.
    pointer(t, false, true, {320, 700});
    EXPECT_FALSE(knob.enabled());
    EXPECT_FALSE(base.enabled());
    t.world->set_time_scale(1);
    pointer(t, false, true, {320, 700});
    EXPECT_TRUE(knob.enabled()) << "shown again once the game runs, the finger still down";
    EXPECT_TRUE(base.enabled());
}

// A press on a button is the button's: the stick neither shows nor steers for it.
TEST(TouchStick, APressOnAControlIsNotTheSticks) {
    // The press lands on the fire button, and the finger then slides 40 pixels, more than the 25.6
    // of the clamp. Were the press taken by the stick, the aircraft would be moving by the third
    // call.
    GameWorld t;
    t.load_scene(ui_stick_scene());
    pointer(t, true, true, {600, 300});
    pointer(t, false, true, {640, 300});
    pointer(t, false, true, {640, 300});
    EXPECT_FALSE(t.object("knob").get<SpriteRenderer>()->enabled());
    EXPECT_NEAR(t.object("aircraft").position().x, 0, 1e-6);
    EXPECT_FALSE(t.logged("1")) << "the stick took no press";
    EXPECT_FALSE(t.logged("pressed"));
}

// The stick leaves alone an aircraft switched off, crashed, or waiting for the start button.
TEST(TouchStick, NeverMovesAnAircraftThatIsNotFlying) {
    enum class State { SwitchedOff, Crashed, WaitingForStart, Flying };
    // Flying is the control case: it goes through the same drag and must move, which shows that
    // the other three stand still because of their state and not because of the setup.
    for (State state : {State::SwitchedOff, State::Crashed, State::WaitingForStart, State::Flying}) {
        GameWorld t;
        t.load_scene(stick_scene(3));
        GameObject& aircraft = t.object("aircraft");
        auto& flight = aircraft.add<playermovement>();
        flight.set_enabled(false);  // only its flag matters here
        // True in every state but Crashed. The switched-off and waiting cases therefore rest on
        // the inactive object and on the start control alone.
        flight.start_game = state != State::Crashed;
        // Waiting is expressed by a start behaviour that holds a button object, both made here
        // because the stick scene has neither. The behaviour is disabled so that its own ticks
        // take no part.
        if (state == State::WaitingForStart) {
            GameObject& button = t.world->create_object("start_button");
            auto& waiting = t.world->create_object("start_control").add<start>();
            waiting.set_enabled(false);
            waiting.start_button = &button;
        }
        if (state == State::SwitchedOff) aircraft.set_active(false);
        pointer(t, true, true, kScreenCentre);
        Vec2 dragged{kScreenCentre.x + kPixelsPerUnit, kScreenCentre.y};
        // The drag of one unit is cut to 0.2, worth 0.08 a step at this height. Two moving steps
        // already pass the 0.1 expected below, so ten leave ample room for the step that only
        // reads the point.
        for (int i = 0; i < 10; ++i) pointer(t, false, true, dragged);
        float moved = aircraft.position().x;
        if (state == State::Flying)
            EXPECT_GT(moved, 0.1f);
        else
            EXPECT_EQ(moved, 0) << static_cast<int>(state);
    }
}

// ---- arrow buttons ---------------------------------------------------------------------------

const char* kArrowScene = R"({"objects": [
    {"name": "aircraft", "position": [0, 1, 0], "components": [
        {"type": "RigidBody"}, {"type": "NormalMove", "player": "aircraft"}]},
    {"name": "left", "components": [{"type": "joystic_handler"}]},
    {"name": "left_big", "components": [{"type": "joystic_handler"}]},
    {"name": "right", "components": [{"type": "joystic_handler"}]},
    {"name": "right_big", "components": [{"type": "joystic_handler"}]},
    {"name": "down", "components": [{"type": "joystic_handler"}]},
    {"name": "down_big", "components": [{"type": "joystic_handler"}]},
    {"name": "fire", "components": [{"type": "joystic_handler"}]}]})";

// Gives the handler itself, so tests can call its pointer methods without any hit test on the
// screen. Several buttons can then be held at once, which the single pointer of InputState could
// not do.
joystic_handler& button(GameWorld& t, const std::string& name) {
    return t.behaviour<joystic_handler>(name);
}

// Ten steps at 2 units a second cover 10 x 2 x 0.02 = 0.4 units, first to the right and then back
// to the left. Angles read back in the range from 0 up to 360, so -40 shows as 320 and -136 as
// 224.
TEST(ArrowButtons, RightWinsWhileBothAreHeldThenLeftTakesOver) {
    GameWorld t;
    t.load_scene(kArrowScene);
    GameObject& aircraft = t.object("aircraft");
    t.steps(1);
    button(t, "left").on_pointer_down();
    button(t, "right_big").on_pointer_down();
    float x0 = aircraft.position().x;
    t.steps(10);
    EXPECT_NEAR(aircraft.position().x - x0, 10 * 2 * 0.02f, 1e-5);
    EXPECT_FLOAT_EQ(aircraft.transform.euler().y, 320) << "the -40 turn";

    // The left button was never released, so its flag is still set and takes effect as soon as the
    // right one clears.
    button(t, "right_big").on_pointer_up();
    float x1 = aircraft.position().x;
    t.steps(10);
    EXPECT_NEAR(aircraft.position().x - x1, -10 * 2 * 0.02f, 1e-5);
    EXPECT_FLOAT_EQ(aircraft.transform.euler().y, 224) << "the -136 turn";

    // With neither flag set the sideways movement stops at once and the turn goes back to 0. The
    // height of 1 has not changed through any of it.
    button(t, "left").on_pointer_up();
    float x2 = aircraft.position().x;
    t.steps(2);
    EXPECT_FLOAT_EQ(aircraft.position().x, x2);
    EXPECT_FLOAT_EQ(aircraft.transform.euler().y, 0);
    EXPECT_FLOAT_EQ(aircraft.position().y, 1);
}

TEST(ArrowButtons, EachNameSetsItsFlagsAndLogsItsLines) {
    struct Case {
        const char* name;
        const char* pressed_line;
        const char* released_line;
    } cases[] = {
        {"left", "left button pressed", "left button released"},
        {"left_big", "left button pressed", "left button released"},
        {"right", "right button pressed", "right button released"},
        {"right_big", "right button pressed", "right button released"},
        {"down", "down button pressed", "down button released"},
        {"down_big", "down button pressed", "down button released"},
    };
    for (const Case& k : cases) {
        GameWorld t;
        t.load_scene(kArrowScene);
        std::string name = k.name;
        button(t, name).on_pointer_down();
        // rfind with position 0 is a test for a prefix, so "left" covers "left_big" too. Each
        // press must set its own flag and leave the others false. The flags are static members,
        // one set shared by every button.
        EXPECT_EQ(NormalMove::going_left, name.rfind("left", 0) == 0) << name;
        EXPECT_EQ(NormalMove::going_right, name.rfind("right", 0) == 0) << name;
        bool down = name.rfind("down", 0) == 0;
        EXPECT_EQ(moveupautomatic::slow_speed, down) << name;
        button(t, name).on_pointer_up();
        EXPECT_FALSE(NormalMove::going_left);
        EXPECT_FALSE(NormalMove::going_right);
        EXPECT_EQ(t.lines(), (std::vector<std::string>{k.pressed_line, k.released_line}));
    }
}

// The release does not restore an earlier speed: it sets fast_speed outright. The ASSERT makes
// sure the flag was false to begin with, or the final check would prove nothing.
TEST(ArrowButtons, DownHoldsTheLowClimbAndItsReleaseSelectsTheHighOne) {
    GameWorld t;
    t.load_scene(kArrowScene);
    ASSERT_FALSE(moveupautomatic::fast_speed);
    button(t, "down").on_pointer_down();
    EXPECT_FALSE(moveupautomatic::fast_speed);
    EXPECT_TRUE(moveupautomatic::slow_speed);
    button(t, "down").on_pointer_up();
    EXPECT_TRUE(moveupautomatic::fast_speed) << "high speed even if it was not selected before";
    EXPECT_FALSE(moveupautomatic::slow_speed);
}

// The flag is a plain bool and not a count of held buttons, so the first release clears it
// although "left" is still down.
TEST(ArrowButtons, ReleasingOneOfTwoHeldLeftButtonsClearsTheFlag) {
    GameWorld t;
    t.load_scene(kArrowScene);
    button(t, "left").on_pointer_down();
    button(t, "left_big").on_pointer_down();
    button(t, "left_big").on_pointer_up();
    EXPECT_FALSE(NormalMove::going_left);
}

// The handler chooses by the name of its object. "fire" carries the same component, yet matches no
// case and neither sets a flag nor logs a line.
TEST(ArrowButtons, AControlWithAnotherNameDoesNothing) {
    GameWorld t;
    t.load_scene(kArrowScene);
    button(t, "fire").on_pointer_down();
    button(t, "fire").on_pointer_up();
    EXPECT_FALSE(NormalMove::going_left || NormalMove::going_right);
    EXPECT_FALSE(moveupautomatic::slow_speed || moveupautomatic::fast_speed);
    EXPECT_TRUE(t.lines().empty());
}

// The other tests call the handler directly; this one goes through the input state, so the pointer
// has to be matched to the button's rectangle first.
TEST(ArrowButtons, APointerPressOnTheButtonReachesItsHandler) {
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "right", "position": [600, 1100], "components": [
            {"type": "UiRect", "size": [100, 100]}, {"type": "Button"},
            {"type": "joystic_handler"}]}]})");
    InputState& in = t.world->input();
    in.pointer = {600, 1100};
    in.pointer_went_down = in.pointer_held = true;
    t.frames(1);
    EXPECT_TRUE(NormalMove::going_right);
    // The press flags must be cleared by hand, since the test fills in the input itself; otherwise
    // the frame would hold a press and a release together.
    in.pointer_went_down = in.pointer_held = false;
    in.pointer_went_up = true;
    t.frames(1);
    EXPECT_FALSE(NormalMove::going_right);
}

// Names are told apart by case, so "r" and "R" are two objects, the small and the big button.
TEST(ArrowButtons, ButtonSetIsShownOnEveryFrame) {
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "r", "active": false}, {"name": "l", "active": false},
        {"name": "d", "active": false}, {"name": "R", "active": false},
        {"name": "L", "active": false}, {"name": "D", "active": false},
        {"name": "set", "components": [{"type": "Movement_mode1", "right_small": "r",
            "left_small": "l", "down_small": "d", "right_big": "R", "left_big": "L",
            "down_big": "D"}]}]})");
    t.frames(1);
    EXPECT_TRUE(Movement_mode1::mode1);
    for (const char* name : {"r", "l", "d", "R", "L", "D"}) {
        EXPECT_TRUE(t.object(name).active_self()) << name;
        // Switched off again after the check, so the second frame shows that the set is put back
        // on every frame and not just at the start.
        t.object(name).set_active(false);
    }
    t.frames(1);
    for (const char* name : {"r", "l", "d", "R", "L", "D"}) EXPECT_TRUE(t.object(name).active_self());
}

// ---- tilt ------------------------------------------------------------------------------------

TEST(Tilt, DrivesTheRigidBodyOnlyWhileRunAndMode2) {
    struct Case {
        bool run, mode2;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& k : cases) {
        GameWorld t;
        t.load_scene(R"({"objects": [{"name": "aircraft", "components": [
            {"type": "BoxCollider", "trigger": true}, {"type": "RigidBody"},
            {"type": "accelermeter"}]}]})");
        accelermeter::run = k.run;
        t.world->input().acceleration = {0.5f, 0.25f, 0};
        t.steps(1);  // the first tick clears mode2
        EXPECT_FALSE(accelermeter::mode2);
        EXPECT_TRUE(moveupautomatic::fast_speed);
        // Set only after the first step, because that step clears mode2 and would undo an earlier
        // assignment.
        accelermeter::mode2 = k.mode2;
        auto& body = *t.object("aircraft").get<RigidBody>();
        // Two different speeds make the source of each result visible. With both flags on, x
        // becomes 0.75 + 13 x 0.5 = 7.25, which does not contain the old x of 1, and y becomes 0.
        body.velocity = {1, 0.75f};
        t.steps(1);
        if (k.run && k.mode2) {
            // The vertical speed before the step plus 13 x 0.5, and no vertical speed.
            EXPECT_NEAR(body.velocity.x, 0.75f + 6.5f, 1e-4);
            EXPECT_NEAR(body.velocity.y, 0, 1e-6);
            // The vertical speed is now 0, so the second step leaves 13 x 0.5 = 6.5 alone; the
            // speed does not build up from step to step.
            t.steps(1);
            EXPECT_NEAR(body.velocity.x, 6.5f, 1e-4);
        } else {
            EXPECT_NEAR(body.velocity.x, 1, 1e-5) << "run " << k.run << " mode2 " << k.mode2;
            EXPECT_NEAR(body.velocity.y, 0.75f, 1e-5);
        }
    }
}

}  // namespace
}  // namespace zv::test
