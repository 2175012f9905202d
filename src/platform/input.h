// What the player does, as the world sees it in one frame. The backend fills it before the
// frame; behaviours read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace zv {

// Actions that keys and gamepad buttons trigger besides the pointer and the stick.
// Confirm (Enter) goes on where a tap would: it starts the aircraft after a crash.
// Back (a pad's B; Escape goes back too) leaves a screen of buttons by its back button.
// The shortcuts press the flight's shop and video buttons, where the keys steer and fire.
// Up, Down, Left and Right are the direction keys (arrows, WASD, a pad's D-pad) as presses:
// they move the stick as well, and on a screen of buttons each press moves the focus once.
enum class Action {
    Fire, Settings, TiltLeft, TiltRight, Confirm, Back,
    ShieldBlue, ShieldRed, ShieldYellow, Aircraft1, Aircraft2, Aircraft3, Aircraft4, Video,
    Up, Down, Left, Right,
    Count
};

// The kind of device the player used last: the game names its controls in its words
// ("PRESS SPACE", "TAP TO FLY", "PRESS A").
enum class InputDevice { Unknown, Keyboard, Mouse, Touch, Gamepad };

// A finger on the screen, known by the id the platform gives it while it stays down.
struct Finger {
    std::int64_t id = 0;
    Vec2 at;                 // reference pixels
    bool went_down = false;  // this frame
    bool went_up = false;    // this frame
    bool held = false;
};

struct InputState {
    // The primary pointer (left mouse button or the first finger down), in reference pixels.
    bool pointer_went_down = false;  // this frame
    bool pointer_went_up = false;    // this frame
    bool pointer_held = false;
    Vec2 pointer;
    int touch_count = 0;  // fingers on the screen

    // The finger that is the primary pointer, while one is; empty while the mouse holds it or
    // nothing does.
    std::optional<std::int64_t> pointer_finger;
    // Every other finger: those held, and those that went down or up this frame.
    std::vector<Finger> other_fingers;

    // Device acceleration in g (x across, y along the screen). Keys or a gamepad's motion
    // sensor stand in for a phone's accelerometer.
    Vec3 acceleration;

    // Stick deflection from arrow keys, WASD, a gamepad's left stick or a script.
    Vec2 stick_axes;

    // Actions held this frame, and those that went down or up this frame.
    bool held[static_cast<int>(Action::Count)] = {};
    bool went_down[static_cast<int>(Action::Count)] = {};
    bool went_up[static_cast<int>(Action::Count)] = {};
    // How often each action went down this frame: a key tapped twice between two frames
    // counts twice.
    int presses[static_cast<int>(Action::Count)] = {};

    bool action_held(Action a) const { return held[static_cast<int>(a)]; }

    // The device of the player's latest press: set by the mouse and the fingers here, by the
    // backend for keys and pads.
    InputDevice device = InputDevice::Unknown;

    // Clears the one-frame edges and forgets lifted fingers; the backend calls it before
    // reading the new frame's events.
    void begin_frame();

    // The mouse button (or a script's pointer) goes down or up; ignored while a finger holds
    // the pointer.
    void mouse_down(Vec2 at);
    void mouse_up(Vec2 at);
    // A finger goes down, moves or goes up. The first finger down while nothing holds the
    // pointer becomes the primary pointer until it goes up; the others are other_fingers.
    void finger_down(std::int64_t id, Vec2 at);
    void finger_move(std::int64_t id, Vec2 at);
    void finger_up(std::int64_t id, Vec2 at);
    // Every finger and the mouse let go (the window lost focus).
    void release_pointers();
    // Adds the presses and releases of `earlier` (the edges of a frame that ran no physics
    // step) to this frame's.
    void add_edges_of(const InputState& earlier);
    void press(Action a, bool down) {
        int i = static_cast<int>(a);
        if (down && !held[i]) {
            went_down[i] = true;
            ++presses[i];
        }
        if (!down && held[i]) went_up[i] = true;
        held[i] = down;
    }
};

// The canvas is laid out for this portrait resolution and scaled to the window.
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;

}  // namespace zv
