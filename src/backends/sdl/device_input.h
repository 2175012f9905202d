// Desktop devices into the frame's InputState: the left mouse button and touches as the
// primary pointer, bound keys, and gamepad buttons, stick and accelerometer.
// Events are handled as they come, so a press and release within one frame still counts.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include <SDL2/SDL.h>

#include "backends/sdl/gamepads.h"
#include "backends/sdl/key_bindings.h"
#include "backends/sdl/letterbox.h"
#include "platform/input.h"

namespace zv {

// A tilt key leans the device this far, in g.
inline constexpr float kKeyTilt = 0.5f;

class DeviceInput {
public:
    explicit DeviceInput(KeyBindings bindings = KeyBindings::defaults());

    void set_bindings(KeyBindings bindings);
    const KeyBindings& bindings() const { return bindings_; }

    // The next key pressed becomes `control`'s only key, and does nothing else; `chosen` hears
    // its scancode. Escape (or a pad's B) ends the wait and keeps the keys the control had.
    void choose_key(KeyControl control, std::function<void(int scancode)> chosen);
    std::optional<KeyControl> choosing_key() const { return choosing_key_; }
    // Likewise for the next pad button pressed, on any pad; `chosen` hears its SDL button. B (or
    // Escape) ends the wait and keeps the buttons the control had: B always goes back.
    void choose_pad_button(KeyControl control, std::function<void(int button)> chosen);
    std::optional<KeyControl> choosing_pad_button() const { return choosing_pad_; }
    // Ends either wait, keeping what the control had.
    void cancel_choice();

    // Folds one event into the state. `window` maps event coordinates to the canvas.
    void handle(const SDL_Event& event, const WindowGeometry& window, InputState& input);
    // After the frame's events: the stick axes and the acceleration, from keys and pads.
    void finish_frame(InputState& input) const;
    // Lets go of every key, button and the pointer (the window lost focus).
    void release_all(InputState& input);

private:
    void handle_key(const SDL_KeyboardEvent& key, InputState& input);
    void handle_mouse(const SDL_Event& event, const WindowGeometry& window, InputState& input);
    void handle_finger(const SDL_TouchFingerEvent& finger, const WindowGeometry& window,
                       InputState& input);
    void handle_pad_button(const SDL_ControllerButtonEvent& button, InputState& input);
    // Whether the press is taken by a wait for a key or a button (and then does nothing else).
    bool take_key_choice(int scancode);
    bool take_pad_choice(int button);
    bool control_held(KeyControl control) const;
    void refresh_actions(InputState& input);

    KeyBindings bindings_;
    std::optional<KeyControl> choosing_key_;  // at most one of these two waits
    std::optional<KeyControl> choosing_pad_;
    std::function<void(int)> chosen_;
    std::bitset<SDL_NUM_SCANCODES> keys_down_;
    std::set<std::pair<SDL_JoystickID, int>> pad_buttons_down_;
    Gamepads pads_;
};

}  // namespace zv
