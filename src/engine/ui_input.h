// The UI's press state between frames: the control each pointer, finger and action key holds,
// this frame's presses, and the key focus. Written by the UI's dispatch (engine/ui.cpp,
// engine/ui_focus.cpp); the game reads this frame's presses through the world.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input.h"
#include "platform/world.h"

namespace zv {

// The key focus: the button of a screen that keys and a gamepad move between and press.
struct KeyFocus {
    Ref<GameObject> focused;
    bool visible = false;       // shown once keys or a pad are used, hidden by a pointer press
    Ref<GameObject> held;       // the control a key holds pressed
    int held_by = -1;           // the action holding it
    bool release_pending = false;
    Vec2 last_axes;             // the stick last frame, so each push moves the focus once
    // Focused buttons that a panel covered, latest last: each gets the focus back when the
    // panel goes (NO of a question returns to the button that asked it).
    std::vector<Ref<GameObject>> covered;
};

struct UiInput {
    // The UI control pressed by the primary pointer, those pressed by the other fingers (by
    // finger id), and those pressed by action keys.
    Ref<GameObject> pressed_control;
    std::map<std::int64_t, Ref<GameObject>> finger_controls;
    // Every press of this frame, with the control under it (filled before the frame ticks).
    std::vector<PointerPress> frame_presses;
    Ref<GameObject> action_control[static_cast<int>(Action::Count)];
    KeyFocus key_focus;
    bool action_release_pending[static_cast<int>(Action::Count)] = {};

    // The primary pointer lets go of a control that leaves the world.
    void forget(const GameObject& object) {
        if (pressed_control.get() == &object) pressed_control.reset();
    }
};

// The world's press state (kept with its other parts).
UiInput& ui_input(World& world);
const UiInput& ui_input(const World& world);

}  // namespace zv
