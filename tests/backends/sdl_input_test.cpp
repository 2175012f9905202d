// Desktop devices into the frame's input: keys by scancode (remappable), the mouse and
// touches as the primary pointer on the canvas, gamepad buttons, the stick's dead zone and
// the accelerometer's axes. Events are made by hand; no display is needed.
#include "backends/sdl/device_input.h"
#include "backends/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "support/probe.h"
#include "support/sdl_events.h"
#include "support/test_world.h"

namespace zv {
namespace {

SDL_Event key(SDL_Scancode code, bool down) { return test::key_event(code, down); }

// The position is in window points, not pixels. The last argument names the mouse: 0 stands for an
// ordinary one here, and SDL_TOUCH_MOUSEID marks an event SDL derived from a touch.
SDL_Event mouse_button(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL_Event is a union whose members begin with the type, so this names the same field as the
    // line before.
    e.button.type = e.type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives touch positions as fractions of the window, from 0 to 1, unlike the mouse: 0.5 across
// is the middle whatever the window's size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event pad_button(int button, bool down) { return test::pad_button_event(button, down); }

// A 360 x 640 point window drawn at twice that in pixels: one point is one reference pixel
// over two, so the canvas maps point (x, y) to reference (2x, 2y).
constexpr WindowGeometry kHighDpiWindow{360, 640, 720, 1280};

class DeviceInputTest : public ::testing::Test {
protected:
    // One frame with these events.
    void frame(const std::vector<SDL_Event>& events) {
        // Has to come first: it ends the edges of the frame before, and events handled earlier
        // would lose theirs.
        input.begin_frame();
        for (const SDL_Event& e : events) devices.handle(e, kHighDpiWindow, input);
        // The results are read only after this, when all of the frame's events are in, so keys
        // pressed together are judged together.
        devices.finish_frame(input);
    }

    // Lives as long as the test, so a key pressed in one frame() is still down in the next unless
    // it is released. Each test gets a fresh fixture and starts with nothing held.
    DeviceInput devices;
    InputState input;
};

TEST_F(DeviceInputTest, KeysMoveTheStickTogether) {
    struct Case {
        std::vector<SDL_Scancode> held;
        Vec2 axes;
    };
    // Opposite sides cancel, as A with Right gives -1 + 1 = 0. A diagonal keeps the full 1 on both
    // axes and is not shortened to unit length.
    const Case cases[] = {
        {{SDL_SCANCODE_LEFT}, {-1, 0}},
        {{SDL_SCANCODE_D}, {1, 0}},
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_DOWN}, {0, -1}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, {0, 0}},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, {1, 1}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {-1, 0}},  // two keys of one side count once
    };
    for (const Case& c : cases) {
        std::vector<SDL_Event> down, up;
        for (SDL_Scancode code : c.held) {
            down.push_back(key(code, true));
            up.push_back(key(code, false));
        }
        frame(down);
        EXPECT_FLOAT_EQ(input.stick_axes.x, c.axes.x) << SDL_GetScancodeName(c.held[0]);
        EXPECT_FLOAT_EQ(input.stick_axes.y, c.axes.y) << SDL_GetScancodeName(c.held[0]);
        // Lets the keys go before the next case, whose axes would otherwise include them.
        frame(up);
        EXPECT_FLOAT_EQ(input.stick_axes.x, 0);
        EXPECT_FLOAT_EQ(input.stick_axes.y, 0);
    }
}

// A key chosen in the game for a control replaces that control's keys and does nothing else
// on its way in; Escape ends the wait and keeps the keys.
TEST_F(DeviceInputTest, AChosenKeyBecomesTheControlsOnlyKeyAndEscapeKeepsTheOld) {
    std::vector<int> heard;
    devices.choose_key(KeyControl::Fire, [&](int code) { heard.push_back(code); });
    EXPECT_EQ(devices.choosing_key(), KeyControl::Fire);
    frame({key(SDL_SCANCODE_LCTRL, true)});
    EXPECT_FALSE(devices.choosing_key().has_value());
    EXPECT_EQ(heard, std::vector<int>{SDL_SCANCODE_LCTRL});
    EXPECT_FALSE(input.action_held(Action::Fire)) << "the choosing press fires nothing";
    frame({key(SDL_SCANCODE_LCTRL, false)});
    EXPECT_FALSE(input.went_up[static_cast<int>(Action::Fire)]) << "nor does its release";
    frame({key(SDL_SCANCODE_SPACE, true)});
    EXPECT_FALSE(input.action_held(Action::Fire)) << "Space is no longer the fire key";
    frame({key(SDL_SCANCODE_SPACE, false), key(SDL_SCANCODE_LCTRL, true)});
    EXPECT_TRUE(input.action_held(Action::Fire));
    frame({key(SDL_SCANCODE_LCTRL, false)});
    EXPECT_EQ(devices.bindings().key_names(KeyControl::Fire), "Left Ctrl");

    devices.choose_key(KeyControl::StickLeft, [&](int code) { heard.push_back(code); });
    frame({key(SDL_SCANCODE_ESCAPE, true)});
    frame({key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_FALSE(devices.choosing_key().has_value());
    EXPECT_EQ(heard.size(), 1u) << "nothing chosen";
    EXPECT_FALSE(input.went_up[static_cast<int>(Action::Back)]) << "the Escape only ended the wait";
    EXPECT_FALSE(input.went_up[static_cast<int>(Action::Settings)]);
    EXPECT_EQ(devices.bindings().key_names(KeyControl::StickLeft), "Left, A");
}

// A pad button chosen for a control likewise: on any pad, it replaces the control's buttons and
// does nothing else on its way in; B (or Escape) ends the wait and keeps them, and B still goes
// back. A key wait takes no button, a button wait no key.
TEST_F(DeviceInputTest, AChosenPadButtonBecomesTheControlsOnlyButtonAndBKeepsTheOld) {
    std::vector<int> heard;
    auto hear = [&](int button) { heard.push_back(button); };
    devices.choose_pad_button(KeyControl::Fire, hear);
    EXPECT_EQ(devices.choosing_pad_button(), KeyControl::Fire);
    frame({key(SDL_SCANCODE_LCTRL, true)});
    EXPECT_EQ(devices.choosing_pad_button(), KeyControl::Fire) << "a key is no button";
    EXPECT_EQ(devices.bindings().key_names(KeyControl::Fire), "Space");
    frame({key(SDL_SCANCODE_LCTRL, false), test::pad_button_event(SDL_CONTROLLER_BUTTON_X, true, 3)});
    EXPECT_FALSE(devices.choosing_pad_button().has_value());
    EXPECT_EQ(heard, std::vector<int>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_FALSE(input.action_held(Action::Fire)) << "the choosing press fires nothing";
    EXPECT_EQ(input.device, InputDevice::Gamepad);
    frame({test::pad_button_event(SDL_CONTROLLER_BUTTON_X, false, 3)});
    EXPECT_FALSE(input.went_up[static_cast<int>(Action::Fire)]) << "nor does its release";
    frame({pad_button(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_FALSE(input.action_held(Action::Fire)) << "A is no longer the fire button";
    frame({pad_button(SDL_CONTROLLER_BUTTON_A, false), pad_button(SDL_CONTROLLER_BUTTON_X, true)});
    EXPECT_TRUE(input.action_held(Action::Fire)) << "on another pad too";
    frame({pad_button(SDL_CONTROLLER_BUTTON_X, false)});
    EXPECT_EQ(devices.bindings().pad_button_labels(KeyControl::Fire), "X");
    EXPECT_EQ(devices.bindings().key_names(KeyControl::Fire), "Space") << "the keys stay";

    struct Cancel {
        SDL_Event press, release;
    } cancels[] = {{pad_button(SDL_CONTROLLER_BUTTON_B, true), pad_button(SDL_CONTROLLER_BUTTON_B, false)},
                   {key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false)}};
    for (const Cancel& c : cancels) {
        devices.choose_pad_button(KeyControl::StickLeft, hear);
        frame({c.press});
        frame({c.release});
        EXPECT_FALSE(devices.choosing_pad_button().has_value());
        EXPECT_EQ(heard.size(), 1u) << "nothing chosen";
        EXPECT_FALSE(input.went_up[static_cast<int>(Action::Back)]) << "the press only ended the wait";
        EXPECT_FALSE(input.went_up[static_cast<int>(Action::Settings)]);
        EXPECT_EQ(devices.bindings().pad_button_labels(KeyControl::StickLeft), "D-LEFT");
    }
    devices.choose_key(KeyControl::Fire, [](int) {});
    frame({pad_button(SDL_CONTROLLER_BUTTON_Y, true)});
    EXPECT_EQ(devices.choosing_key(), KeyControl::Fire) << "a button is no key";
    frame({pad_button(SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_FALSE(devices.choosing_key().has_value()) << "B ends a key's wait too";
    frame({pad_button(SDL_CONTROLLER_BUTTON_B, false), pad_button(SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_TRUE(input.went_down[static_cast<int>(Action::Back)]) << "and then goes back as ever";
}

// The stick's buttons move it wherever they are bound, and the D-pad's buttons moved off it
// leave it; buttons of other controls press their control (the shop's too) and move nothing.
TEST_F(DeviceInputTest, PadButtonsBoundAnywhereDriveTheirControls) {
    KeyBindings bindings = KeyBindings::defaults();
    ASSERT_EQ(bindings.bind_pad("up", {"y"}), "");
    ASSERT_EQ(bindings.bind_pad("left", {"leftshoulder", "dpleft"}), "");
    ASSERT_EQ(bindings.bind_pad("video", {"dpup"}), "");
    ASSERT_EQ(bindings.bind_pad("tilt_right", {"rightshoulder"}), "");
    devices.set_bindings(bindings);
    struct Case {
        int button;
        Vec2 axes;
        std::vector<Action> held;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_Y, {0, 1}, {Action::Up}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 0}, {Action::Video}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {-1, 0}, {Action::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}, {Action::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}, {Action::Down}},  // still a default
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {0, 0}, {Action::TiltRight}},
        {SDL_CONTROLLER_BUTTON_A, {0, 0}, {Action::Fire}},
        {SDL_CONTROLLER_BUTTON_X, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        frame({pad_button(c.button, true)});
        EXPECT_FLOAT_EQ(input.stick_axes.x, c.axes.x) << c.button;
        EXPECT_FLOAT_EQ(input.stick_axes.y, c.axes.y) << c.button;
        for (int a = 0; a < static_cast<int>(Action::Count); ++a) {
            bool expected = std::find(c.held.begin(), c.held.end(), static_cast<Action>(a)) != c.held.end();
            EXPECT_EQ(input.held[a], expected) << c.button << " action " << a;
        }
        frame({pad_button(c.button, false)});
        EXPECT_FLOAT_EQ(input.stick_axes.x, 0) << c.button;
    }
    frame({pad_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)});
    EXPECT_FLOAT_EQ(input.acceleration.x, kKeyTilt) << "a tilt button leans the device as its key does";
}

// Both edges are reported although the key is up again by the end of the frame. Code that looked
// only at the held state would miss so quick a tap.
TEST_F(DeviceInputTest, TapWithinOneFrameStillPressesAndReleases) {
    frame({key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false)});
    EXPECT_TRUE(input.went_down[static_cast<int>(Action::Fire)]);
    EXPECT_TRUE(input.went_up[static_cast<int>(Action::Fire)]);
    EXPECT_FALSE(input.action_held(Action::Fire));
}

// The keys that move the stick are presses of their direction too, counted one by one: the
// focus of a screen of buttons moves once for each.
TEST_F(DeviceInputTest, DirectionKeysArePressesCountedOneByOne) {
    const std::pair<SDL_Scancode, Action> keys[] = {{SDL_SCANCODE_UP, Action::Up},
                                                    {SDL_SCANCODE_S, Action::Down},
                                                    {SDL_SCANCODE_A, Action::Left},
                                                    {SDL_SCANCODE_RIGHT, Action::Right}};
    for (auto [code, action] : keys) {
        frame({key(code, true), key(code, false), key(code, true), key(code, false)});
        EXPECT_EQ(input.presses[static_cast<int>(action)], 2) << SDL_GetScancodeName(code);
        EXPECT_FALSE(input.action_held(action));
        frame({});
        EXPECT_EQ(input.presses[static_cast<int>(action)], 0);
    }
    frame({key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_S, true)});
    EXPECT_EQ(input.presses[static_cast<int>(Action::Down)], 1) << "two keys of one side press once";
}

TEST_F(DeviceInputTest, ActionsFollowKeysAndPadButtons) {
    frame({key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_TRUE(input.action_held(Action::Settings));
    frame({pad_button(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(input.action_held(Action::Fire));
    EXPECT_TRUE(input.went_down[static_cast<int>(Action::Fire)]);
    // Space while A is still down: Fire stays held without a second press.
    frame({key(SDL_SCANCODE_SPACE, true), pad_button(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_TRUE(input.action_held(Action::Fire));
    EXPECT_FALSE(input.went_down[static_cast<int>(Action::Fire)]);
    EXPECT_FALSE(input.went_up[static_cast<int>(Action::Fire)]);
    // Settings passes from the key to the pad within one frame. An action is held while at least
    // one of its sources is down, so releasing Escape does not end it.
    frame({pad_button(SDL_CONTROLLER_BUTTON_START, true), key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(input.action_held(Action::Settings));
    EXPECT_TRUE(input.action_held(Action::Fire));  // Space is still down
}

// Each key adds half a unit to its side: Q alone gives -0.5, both give -0.5 + 0.5 = 0, and E alone
// gives 0.5. The same keys also count as actions.
TEST_F(DeviceInputTest, TiltKeysLeanTheDevice) {
    frame({key(SDL_SCANCODE_Q, true)});
    EXPECT_FLOAT_EQ(input.acceleration.x, -0.5f);
    frame({key(SDL_SCANCODE_E, true)});
    EXPECT_FLOAT_EQ(input.acceleration.x, 0);
    frame({key(SDL_SCANCODE_Q, false)});
    EXPECT_FLOAT_EQ(input.acceleration.x, 0.5f);
    EXPECT_TRUE(input.action_held(Action::TiltRight));
}

TEST_F(DeviceInputTest, RemappedKeysReplaceTheDefaults) {
    KeyBindings bindings = KeyBindings::defaults();
    // An empty answer means success; otherwise the text names the key or action that was not
    // known. Key names match without regard to case, as "left ctrl" shows.
    EXPECT_EQ(bindings.bind("fire", {"Return", "left ctrl"}), "");
    // A refused call leaves the earlier binding alone: Left Ctrl still fires at the end of this
    // test.
    EXPECT_NE(bindings.bind("fire", {"NoSuchKey"}).find("NoSuchKey"), std::string::npos);
    EXPECT_NE(bindings.bind("jump", {"Space"}).find("jump"), std::string::npos);
    devices.set_bindings(bindings);
    // bind() replaces the whole list of keys for an action, so the default Space no longer fires.
    frame({key(SDL_SCANCODE_SPACE, true)});
    EXPECT_FALSE(input.action_held(Action::Fire));
    frame({key(SDL_SCANCODE_LCTRL, true)});
    EXPECT_TRUE(input.action_held(Action::Fire));
}

TEST_F(DeviceInputTest, ShortcutKeysPressTheFlightsButtons) {
    const std::pair<SDL_Scancode, Action> cases[] = {
        {SDL_SCANCODE_1, Action::ShieldBlue}, {SDL_SCANCODE_2, Action::ShieldRed},
        {SDL_SCANCODE_3, Action::ShieldYellow}, {SDL_SCANCODE_4, Action::Aircraft1},
        {SDL_SCANCODE_5, Action::Aircraft2}, {SDL_SCANCODE_6, Action::Aircraft3},
        {SDL_SCANCODE_7, Action::Aircraft4}, {SDL_SCANCODE_V, Action::Video},
    };
    for (auto [code, action] : cases) {
        frame({key(code, true)});
        // Goes through all the actions, not just the expected one, so a key that also set off
        // another action would be caught. Action::Count is the end of the range, not an action.
        for (int a = 0; a < static_cast<int>(Action::Count); ++a)
            EXPECT_EQ(input.held[a], a == static_cast<int>(action)) << SDL_GetScancodeName(code) << " " << a;
        EXPECT_FLOAT_EQ(input.stick_axes.x, 0);
        EXPECT_FLOAT_EQ(input.stick_axes.y, 0);
        frame({key(code, false)});
        EXPECT_FALSE(input.action_held(action));
    }
}

TEST_F(DeviceInputTest, ShortcutsCanBeMovedToOtherKeysOrUnbound) {
    KeyBindings bindings = KeyBindings::defaults();
    EXPECT_EQ(bindings.bind("video", {"F1"}), "");
    // An empty list takes away all the keys of an action. Here it frees the 1 key, which the next
    // call gives to another action.
    EXPECT_EQ(bindings.bind("shield_blue", {}), "");
    EXPECT_EQ(bindings.bind("aircraft_1", {"1", "Keypad 1"}), "");
    devices.set_bindings(bindings);
    frame({key(SDL_SCANCODE_V, true)});
    EXPECT_FALSE(input.action_held(Action::Video));
    frame({key(SDL_SCANCODE_F1, true)});
    EXPECT_TRUE(input.action_held(Action::Video));
    frame({key(SDL_SCANCODE_1, true)});
    EXPECT_FALSE(input.action_held(Action::ShieldBlue)) << "unbound";
    EXPECT_TRUE(input.action_held(Action::Aircraft1)) << "1 now buys the first aircraft";
    // One key goes up as the other goes down in the same frame, and the action stays held through
    // the second key of its list.
    frame({key(SDL_SCANCODE_1, false), key(SDL_SCANCODE_KP_1, true)});
    EXPECT_TRUE(input.action_held(Action::Aircraft1));
}

TEST_F(DeviceInputTest, MouseIsThePointerInReferencePixels) {
    frame({mouse_button(true, 100, 50)});
    EXPECT_TRUE(input.pointer_went_down);
    EXPECT_TRUE(input.pointer_held);
    EXPECT_FLOAT_EQ(input.pointer.x, 200);
    EXPECT_FLOAT_EQ(input.pointer.y, 100);
    // A release carries its own position: 120 points become 240 reference pixels, though no motion
    // event came before it.
    frame({mouse_button(false, 120, 60)});
    EXPECT_TRUE(input.pointer_went_up);
    EXPECT_FALSE(input.pointer_held);
    EXPECT_FLOAT_EQ(input.pointer.x, 240);
    // Mouse events SDL makes up from touches are not a second pointer.
    frame({mouse_button(true, 10, 10, SDL_TOUCH_MOUSEID), mouse_motion(10, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input.pointer_went_down);
    EXPECT_FLOAT_EQ(input.pointer.x, 240);
}

TEST_F(DeviceInputTest, FirstFingerIsThePointerAndFingersAreCounted) {
    // Half of the 720-pixel width is 360, and a quarter of the 1280-pixel height is 320.
    frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f)});
    EXPECT_TRUE(input.pointer_went_down);
    EXPECT_EQ(input.touch_count, 1);
    EXPECT_FLOAT_EQ(input.pointer.x, 360);
    EXPECT_FLOAT_EQ(input.pointer.y, 320);
    frame({finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
           mouse_motion(300, 300)});
    EXPECT_EQ(input.touch_count, 2);
    EXPECT_FALSE(input.pointer_went_down);
    EXPECT_FLOAT_EQ(input.pointer.x, 360);  // neither the second finger nor the mouse moves it
    // The pointer ends where its finger left, 0.1 of 720 = 72. It is not handed to the second
    // finger, which is still down and still counted.
    frame({finger(SDL_FINGERUP, 1, 0.1f, 0.5f)});
    EXPECT_TRUE(input.pointer_went_up);
    EXPECT_FALSE(input.pointer_held);
    EXPECT_FLOAT_EQ(input.pointer.x, 72);
    EXPECT_EQ(input.touch_count, 1);
}

// Only the pointer downs and ups a probe got.
std::vector<std::string> pointer_events(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& e : test::events_of(label))
        if (e == "down" || e == "up") out.push_back(e);
    return out;
}

// Two fingers through SDL's finger events: one holds a button while the other taps another.
TEST(DeviceFingers, EachFingerPressesTheControlUnderItInTheWorld) {
    test::TestWorld t(test::register_probe);
    // The two buttons sit where the fingers will land: 0.25 of 720 by 1280 is (180, 320), and 0.75
    // is (540, 960).
    t.add_scene(0, "a", R"({"objects": [
        {"name": "held", "position": [180, 320], "components": [
            {"type": "UiRect", "size": [100, 100]}, {"type": "Probe", "label": "held"},
            {"type": "Button"}]},
        {"name": "tapped", "position": [540, 960], "components": [
            {"type": "UiRect", "size": [100, 100]}, {"type": "Probe", "label": "tapped"},
            {"type": "Button"}]}]})");
    t.load(0);
    DeviceInput devices;
    // This is the world's own input, not a copy, so what DeviceInput writes is what the controls
    // read in the same frame.
    InputState& input = t.world->input();
    constexpr WindowGeometry kWindow{720, 1280, 720, 1280};
    // Does what the fixture's frame() does and then steps the world. The step comes last, so the
    // controls see the finished input of this frame.
    auto frame = [&](std::vector<SDL_Event> events) {
        input.begin_frame();
        for (const SDL_Event& e : events) devices.handle(e, kWindow, input);
        devices.finish_frame(input);
        t.frames(1);
    };
    // The fingers' identifiers do not start at 0: they are names for telling fingers apart, not
    // positions in a list.
    frame({finger(SDL_FINGERDOWN, 40, 0.25f, 0.25f)});
    frame({finger(SDL_FINGERDOWN, 41, 0.75f, 0.75f)});
    frame({finger(SDL_FINGERUP, 41, 0.75f, 0.75f)});
    EXPECT_EQ(pointer_events("tapped"), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(pointer_events("held"), (std::vector<std::string>{"down"}));
    EXPECT_TRUE(input.pointer_held) << "the first finger stays the primary pointer";
    EXPECT_FLOAT_EQ(input.pointer.x, 180);
    // The first button gets its release only now, which shows that the other finger's tap did not
    // end its press.
    frame({finger(SDL_FINGERUP, 40, 0.25f, 0.25f)});
    EXPECT_EQ(pointer_events("held"), (std::vector<std::string>{"down", "up"}));
}

TEST_F(DeviceInputTest, LosingFocusLetsGoOfEverything) {
    frame({key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_LEFT, true), mouse_button(true, 5, 5)});
    input.begin_frame();
    // Once the focus is gone, the releases go to another window, and without this the keys would
    // stay down for good. They end as ordinary releases, with their went_up edges, so code waiting
    // for a release still gets one.
    devices.release_all(input);
    devices.finish_frame(input);
    EXPECT_FALSE(input.action_held(Action::Fire));
    EXPECT_TRUE(input.went_up[static_cast<int>(Action::Fire)]);
    EXPECT_FALSE(input.pointer_held);
    EXPECT_TRUE(input.pointer_went_up);
    EXPECT_FLOAT_EQ(input.stick_axes.x, 0);
}

// Beyond the dead zone the rest of the way is stretched over 0 to 1, so the output starts from 0
// at the edge with no jump and still reaches full strength. The tolerance covers the signed range,
// which goes one step further on the negative side.
TEST(GamepadStick, HasADeadZoneAndUpIsPositive) {
    struct Case {
        Sint16 x, y;
        Vec2 expected;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},
        {6000, 0, {0, 0}},          // 0.18 of the way: inside the dead zone
        {32767, 0, {1, 0}},
        {-32768, 0, {-1, 0}},
        {0, -32768, {0, 1}},        // SDL's y grows downwards
        {0, 32767, {0, -1}},
        {16384, 0, {0.375f, 0}},    // half way out: (0.5 - 0.2) / 0.8
    };
    for (const Case& c : cases) {
        Vec2 v = stick_deflection(c.x, c.y);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3) << c.x << "," << c.y;
    }
}

TEST(GamepadAccelerometer, ReadsLikeAPhone) {
    const float g = SDL_STANDARD_GRAVITY;
    // SDL reports the force that holds the pad up, in metres per second squared, so a pad at rest
    // on a table reads one gravity along its upward y axis. The phone's reading is in units of
    // gravity, and the same pose there is -1 along z.
    const float level[3] = {0, g, 0};
    Vec3 flat = phone_acceleration(level);
    EXPECT_NEAR(flat.x, 0, 1e-6);
    EXPECT_NEAR(flat.y, 0, 1e-6);
    EXPECT_NEAR(flat.z, -1, 1e-6);
    // Rolled 30 degrees to the right: what holds the pad up leans to its left.
    const float rolled[3] = {-g * 0.5f, g * std::sqrt(3.0f) / 2, 0};
    EXPECT_NEAR(phone_acceleration(rolled).x, 0.5f, 1e-6);
}

// The window on SDL's dummy video driver: no display needed, events pushed by hand.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the window opens, because SDL reads the variable when it starts its
        // video part.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string reason;
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // window that did not open.
        ASSERT_TRUE(window.open("", reason)) << reason;
    }
    // SDL copies the event into its queue, so passing the address of the parameter is fine even
    // though it ends with this call.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event window_event(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }

    DesktopWindow window;
    InputState input;
    bool quit = false;
};

TEST_F(DesktopWindowTest, ReadsKeysDrawsAndQuits) {
    push(key(SDL_SCANCODE_SPACE, true));
    // The result says whether the game should run a tick. Quitting is reported separately, through
    // the second argument.
    EXPECT_TRUE(window.poll(input, quit));
    EXPECT_TRUE(input.went_down[static_cast<int>(Action::Fire)]);
    EXPECT_FALSE(quit);
    test::TestWorld fixture;
    window.present(*fixture.world);  // no camera: black bars and an empty canvas
    SDL_Event close{};
    close.type = SDL_QUIT;
    push(close);
    window.poll(input, quit);
    EXPECT_TRUE(quit);
}

TEST_F(DesktopWindowTest, PausesWhileAwayAndLetsGoOfKeys) {
    push(key(SDL_SCANCODE_SPACE, true));
    window.poll(input, quit);
    push(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    // False means no tick. The same call also releases Space, which never gets a key-up event in
    // this test.
    EXPECT_FALSE(window.poll(input, quit));
    EXPECT_TRUE(window.paused());
    EXPECT_FALSE(input.action_held(Action::Fire));
    EXPECT_FALSE(window.poll(input, quit));  // still away: waits briefly, no tick
    push(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(window.poll(input, quit));
    EXPECT_FALSE(window.paused());
    // Minimising pauses without a loss of focus, and restoring is enough to go on, with no focus
    // event.
    push(window_event(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(window.poll(input, quit));
    push(window_event(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(window.poll(input, quit));
}

// A browser runs no frames while its page is hidden, so the page's hidden and shown reach the
// same poll: the window still says it went away. On the desktop, hidden and shown are left to
// window managers mapping windows, and do not pause.
TEST_F(DesktopWindowTest, AHiddenPageGoesAwayEvenWhenItIsBackByTheNextPoll) {
    push(window_event(SDL_WINDOWEVENT_HIDDEN));
    push(window_event(SDL_WINDOWEVENT_SHOWN));
    EXPECT_TRUE(window.poll(input, quit));
    EXPECT_FALSE(window.went_away()) << "the desktop's default";
    window.pause_while_hidden(true);
    push(window_event(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_FALSE(window.poll(input, quit));
    EXPECT_TRUE(window.went_away());
    EXPECT_FALSE(window.poll(input, quit));
    EXPECT_FALSE(window.went_away()) << "once";
    push(window_event(SDL_WINDOWEVENT_SHOWN));
    push(window_event(SDL_WINDOWEVENT_HIDDEN));
    push(window_event(SDL_WINDOWEVENT_SHOWN));
    EXPECT_TRUE(window.poll(input, quit));
    EXPECT_TRUE(window.went_away()) << "away and back within one poll";
    EXPECT_FALSE(window.paused());
}

TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullScreen) {
    // The starting mode is remembered rather than assumed: the first shortcut must change it and
    // the second must bring it back.
    bool before = window.fullscreen();
    push(key(SDL_SCANCODE_F11, true));
    window.poll(input, quit);
    EXPECT_NE(window.fullscreen(), before);
    SDL_Event alt_enter = key(SDL_SCANCODE_RETURN, true);
    // The event carries the state of the modifier keys itself. The key() helper leaves it at zero,
    // which would make this a plain Enter.
    alt_enter.key.keysym.mod = KMOD_LALT;
    push(alt_enter);
    window.poll(input, quit);
    EXPECT_EQ(window.fullscreen(), before);
}

// A pad plugged in and out while the game runs, through SDL's virtual joystick: its left stick
// and D-pad steer, A fires, Start opens the settings, B goes back, a button chosen for a control
// drives it; unplugged, it lets go.
TEST_F(DesktopWindowTest, AVirtualPadSteersFiresPausesAndGoesBack) {
    // The dummy driver's window never has the focus, and SDL holds pad events back without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);  // the test's hold on it, to move its parts
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    auto frame = [&] {
        SDL_JoystickUpdate();
        window.poll(input, quit);
    };
    frame();  // plugged in: the game opens it
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        frame();
    };
    struct Press {
        SDL_GameControllerButton button;
        Action action;
    } presses[] = {{SDL_CONTROLLER_BUTTON_A, Action::Fire},
                   {SDL_CONTROLLER_BUTTON_START, Action::Settings},
                   {SDL_CONTROLLER_BUTTON_B, Action::Back}};
    for (const Press& p : presses) {
        button(p.button, true);
        EXPECT_TRUE(input.went_down[static_cast<int>(p.action)]) << p.button;
        button(p.button, false);
        EXPECT_FALSE(input.action_held(p.action)) << p.button;
    }
    struct Steer {
        SDL_GameControllerButton dpad;
        Vec2 axes;
        Action direction;
    } steers[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}, Action::Left},
                  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}, Action::Right},
                  {SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}, Action::Up},
                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}, Action::Down}};
    for (const Steer& s : steers) {
        button(s.dpad, true);
        EXPECT_FLOAT_EQ(input.stick_axes.x, s.axes.x) << s.dpad;
        EXPECT_FLOAT_EQ(input.stick_axes.y, s.axes.y) << s.dpad;
        EXPECT_EQ(input.presses[static_cast<int>(s.direction)], 1) << s.dpad;
        button(s.dpad, false);
    }
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frame();
    EXPECT_FLOAT_EQ(input.stick_axes.x, 1) << "the left stick";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // X chosen as the fire button, as the CONTROLS page asks: it fires from then on, A no more.
    std::vector<int> chosen;
    window.devices().choose_pad_button(KeyControl::Fire, [&](int b) { chosen.push_back(b); });
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(chosen, std::vector<int>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_FALSE(input.action_held(Action::Fire)) << "the chosen press fires nothing";
    button(SDL_CONTROLLER_BUTTON_X, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(input.action_held(Action::Fire)) << "A is no longer the fire button";
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(input.action_held(Action::Fire));
    button(SDL_CONTROLLER_BUTTON_X, false);
    KeyBindings defaults = KeyBindings::defaults();
    window.devices().set_bindings(defaults);
    button(SDL_CONTROLLER_BUTTON_A, true);
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    frame();
    EXPECT_FALSE(input.action_held(Action::Fire)) << "unplugged with A down: A is let go";
    EXPECT_TRUE(input.went_up[static_cast<int>(Action::Fire)]);
}

}  // namespace
}  // namespace zv
