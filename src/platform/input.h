// What the player does, as the world sees it in one frame. The backend fills it before the
// frame; behaviours read it.
#pragma once

#include <string>

#include "platform/math.h"

namespace zv {

// Actions that keys and gamepad buttons trigger besides the pointer and the stick.
enum class Action { Fire, Settings, TiltLeft, TiltRight, Count };

struct InputState {
    // The primary pointer (left mouse button or the first touch), in reference pixels.
    bool pointer_went_down = false;  // this frame
    bool pointer_went_up = false;    // this frame
    bool pointer_held = false;
    Vec2 pointer;
    int touch_count = 0;

    // Device acceleration in g (x across, y along the screen). Keys or a gamepad's motion
    // sensor stand in for a phone's accelerometer.
    Vec3 acceleration;

    // Stick deflection from arrow keys, WASD, a gamepad's left stick or a script.
    Vec2 stick_axes;

    // Actions held this frame, and those that went down or up this frame.
    bool held[static_cast<int>(Action::Count)] = {};
    bool went_down[static_cast<int>(Action::Count)] = {};
    bool went_up[static_cast<int>(Action::Count)] = {};

    bool action_held(Action a) const { return held[static_cast<int>(a)]; }

    // Clears the one-frame edges; the backend calls it before reading the new frame's events.
    void begin_frame() {
        pointer_went_down = pointer_went_up = false;
        for (int i = 0; i < static_cast<int>(Action::Count); ++i) went_down[i] = went_up[i] = false;
    }
    void press(Action a, bool down) {
        int i = static_cast<int>(a);
        if (down && !held[i]) went_down[i] = true;
        if (!down && held[i]) went_up[i] = true;
        held[i] = down;
    }
};

// The canvas is laid out for this portrait resolution and scaled to the window.
inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;

}  // namespace zv
