/*
 * Folds mouse and touch events into one pointer and a list of further fingers, with marks for what
 * went down or up since begin_frame. A finger that lands while the pointer is free drives it until
 * released; those landing meanwhile go to other_fingers. add_edges_of carries the marks of an
 * earlier state into a later one, so that a short press between the two is not lost.
 */
#include "platform/input.h"

#include <algorithm>

namespace zv {

namespace {

// Finds held fingers only: a lifted one stays listed until the next begin_frame, and the same id
// may land again before that.
Finger* find_finger(std::vector<Finger>& fingers, std::int64_t id) {
    for (Finger& f : fingers)
        if (f.id == id && f.held) return &f;
    return nullptr;
}

}  // namespace

void InputState::begin_frame() {
    pointer_went_down = pointer_went_up = false;
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        went_down[i] = went_up[i] = false;
        presses[i] = 0;
    }
    std::erase_if(other_fingers, [](const Finger& f) { return !f.held; });
    for (Finger& f : other_fingers) f.went_down = f.went_up = false;
}

void InputState::mouse_down(Vec2 at) {
    device = InputDevice::Mouse;
    // While the mouse or a finger holds the pointer, a further press changes only the device.
    if (pointer_held) return;
    pointer = at;
    pointer_went_down = true;
    pointer_held = true;
}

void InputState::mouse_up(Vec2 at) {
    // A mouse release must not end a press that a finger is making.
    if (!pointer_held || pointer_finger) return;
    pointer = at;
    pointer_went_up = true;
    pointer_held = false;
}

void InputState::finger_down(std::int64_t id, Vec2 at) {
    device = InputDevice::Touch;
    // A second down for a finger already held is treated as a move, so touch_count counts it once.
    if (pointer_finger == id || find_finger(other_fingers, id)) {
        finger_move(id, at);
        return;
    }
    if (!pointer_held) {
        pointer_finger = id;
        pointer = at;
        pointer_went_down = true;
        pointer_held = true;
    } else {
        other_fingers.push_back({id, at, true, false, true});
    }
    ++touch_count;
}

void InputState::finger_move(std::int64_t id, Vec2 at) {
    if (pointer_finger == id)
        pointer = at;
    else if (Finger* f = find_finger(other_fingers, id))
        f->at = at;
}

void InputState::finger_up(std::int64_t id, Vec2 at) {
    if (pointer_finger == id) {
        // No finger already down takes over the pointer; it stays free for the next press.
        pointer_finger.reset();
        pointer = at;
        pointer_went_up = true;
        pointer_held = false;
    } else if (Finger* f = find_finger(other_fingers, id)) {
        f->at = at;
        f->went_up = true;
        f->held = false;
    } else {
        // An unknown id returns here, before touch_count is lowered for a finger that was not
        // counted.
        return;
    }
    touch_count = std::max(0, touch_count - 1);
}

void InputState::release_pointers() {
    if (pointer_held) {
        pointer_went_up = true;
        pointer_held = false;
    }
    pointer_finger.reset();
    for (Finger& f : other_fingers)
        if (f.held) {
            f.went_up = true;
            f.held = false;
        }
    touch_count = 0;
}

void InputState::add_edges_of(const InputState& earlier) {
    pointer_went_down = pointer_went_down || earlier.pointer_went_down;
    pointer_went_up = pointer_went_up || earlier.pointer_went_up;
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        went_down[i] = went_down[i] || earlier.went_down[i];
        went_up[i] = went_up[i] || earlier.went_up[i];
        // Presses add up: 2 earlier and 1 here give 3. Held flags and positions stay those of this
        // state.
        presses[i] += earlier.presses[i];
    }
    for (const Finger& old : earlier.other_fingers) {
        if (!old.went_down && !old.went_up) continue;
        auto same = std::find_if(other_fingers.begin(), other_fingers.end(),
                                 [&](const Finger& f) { return f.id == old.id; });
        if (same == other_fingers.end()) {
            other_fingers.push_back(old);
            other_fingers.back().held = false;  // it went up in between, or it would be here
            continue;
        }
        same->went_down = same->went_down || old.went_down;
        same->went_up = same->went_up || old.went_up;
    }
}

}  // namespace zv
