#include "backends/sdl/device_input.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr float kPadInUse = 0.5f;  // a stick pushed this far tells that the pad is in use

// The key controls that are actions (the four of the stick are presses of a direction too).
constexpr std::pair<KeyControl, Action> kKeyActions[] = {
    {KeyControl::StickUp, Action::Up},
    {KeyControl::StickDown, Action::Down},
    {KeyControl::StickLeft, Action::Left},
    {KeyControl::StickRight, Action::Right},
    {KeyControl::Fire, Action::Fire},
    {KeyControl::Settings, Action::Settings},
    {KeyControl::TiltLeft, Action::TiltLeft},
    {KeyControl::TiltRight, Action::TiltRight},
    {KeyControl::Confirm, Action::Confirm},
    {KeyControl::ShieldBlue, Action::ShieldBlue},
    {KeyControl::ShieldRed, Action::ShieldRed},
    {KeyControl::ShieldYellow, Action::ShieldYellow},
    {KeyControl::Aircraft1, Action::Aircraft1},
    {KeyControl::Aircraft2, Action::Aircraft2},
    {KeyControl::Aircraft3, Action::Aircraft3},
    {KeyControl::Aircraft4, Action::Aircraft4},
    {KeyControl::Video, Action::Video},
};

}  // namespace

DeviceInput::DeviceInput(KeyBindings bindings) : bindings_(std::move(bindings)) {}

// Keys are recorded by scancode, not by control, so a key already down counts for its new control
// from the next refresh_actions or finish_frame on.
void DeviceInput::set_bindings(KeyBindings bindings) { bindings_ = std::move(bindings); }

void DeviceInput::handle(const SDL_Event& event, const WindowGeometry& window, InputState& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: handle_key(event.key, input); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handle_mouse(event, window, input); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handle_finger(event.tfinger, window, input); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handle_pad_button(event.cbutton, input); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // Gamepads answers with an id only when a pad it held has gone. That pad's buttons
            // must leave the set here, since a button still down at unplugging would otherwise
            // hold its action.
            if (auto removed = pads_.handle(event)) {
                std::erase_if(pad_buttons_down_, [&](const auto& b) { return b.first == *removed; });
                refresh_actions(input);
            }
            break;
        default: break;
    }
}

void DeviceInput::choose_key(KeyControl control, std::function<void(int scancode)> chosen) {
    choosing_pad_.reset();
    choosing_key_ = control;
    chosen_ = std::move(chosen);
}

void DeviceInput::choose_pad_button(KeyControl control, std::function<void(int button)> chosen) {
    choosing_key_.reset();
    choosing_pad_ = control;
    chosen_ = std::move(chosen);
}

void DeviceInput::cancel_choice() {
    choosing_key_.reset();
    choosing_pad_.reset();
}

bool DeviceInput::take_key_choice(int code) {
    if (code == SDL_SCANCODE_ESCAPE && (choosing_key_ || choosing_pad_)) {
        cancel_choice();
        return true;
    }
    if (!choosing_key_) return false;
    KeyControl control = *choosing_key_;
    cancel_choice();
    bindings_.keys[static_cast<std::size_t>(control)] = {code};
    if (chosen_) chosen_(code);
    return true;
}

bool DeviceInput::take_pad_choice(int button) {
    if (button == SDL_CONTROLLER_BUTTON_B && (choosing_key_ || choosing_pad_)) {
        cancel_choice();
        return true;
    }
    if (!choosing_pad_) return false;
    KeyControl control = *choosing_pad_;
    cancel_choice();
    bindings_.pad_buttons[static_cast<std::size_t>(control)] = {button};
    if (chosen_) chosen_(button);
    return true;
}

void DeviceInput::handle_key(const SDL_KeyboardEvent& key, InputState& input) {
    if (key.repeat) return;
    int code = key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    // The key being chosen is taken here: it is never down for the game, so neither its press
    // nor its release reaches a control.
    if (key.type == SDL_KEYDOWN && take_key_choice(code)) return;
    keys_down_[static_cast<std::size_t>(code)] = key.type == SDL_KEYDOWN;
    if (key.type == SDL_KEYDOWN) input.device = InputDevice::Keyboard;
    refresh_actions(input);
}

void DeviceInput::handle_mouse(const SDL_Event& event, const WindowGeometry& window,
                               InputState& input) {
    // Touches also arrive as made-up mouse events; they are read as fingers instead.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        Vec2 at = window.to_reference({static_cast<float>(event.motion.x),
                                       static_cast<float>(event.motion.y)});
        // While a finger holds the pointer, mouse movement must not pull it away.
        if (!input.pointer_finger) input.pointer = at;
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    // A click needs its own touch test, because the one above covers only movement.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    Vec2 at = window.to_reference({static_cast<float>(b.x), static_cast<float>(b.y)});
    if (b.type == SDL_MOUSEBUTTONDOWN)
        input.mouse_down(at);
    else
        input.mouse_up(at);
}

// Each finger is followed by its id; the first one down is the primary pointer.
void DeviceInput::handle_finger(const SDL_TouchFingerEvent& finger, const WindowGeometry& window,
                                InputState& input) {
    // Finger positions are fractions of the window.
    Vec2 at = window.to_reference({finger.x * static_cast<float>(window.window_width),
                                   finger.y * static_cast<float>(window.window_height)});
    // The id goes along with every call, so InputState can tell the primary finger from the
    // others.
    if (finger.type == SDL_FINGERDOWN)
        input.finger_down(finger.fingerId, at);
    else if (finger.type == SDL_FINGERUP)
        input.finger_up(finger.fingerId, at);
    else
        input.finger_move(finger.fingerId, at);
}

void DeviceInput::handle_pad_button(const SDL_ControllerButtonEvent& button, InputState& input) {
    std::pair<SDL_JoystickID, int> key{button.which, button.button};
    // As a chosen key: the chosen button is never down for the game.
    if (button.type == SDL_CONTROLLERBUTTONDOWN && take_pad_choice(button.button)) {
        input.device = InputDevice::Gamepad;
        return;
    }
    if (button.type == SDL_CONTROLLERBUTTONDOWN) {
        pad_buttons_down_.insert(key);
        input.device = InputDevice::Gamepad;
    } else {
        pad_buttons_down_.erase(key);
    }
    refresh_actions(input);
}

bool DeviceInput::control_held(KeyControl control) const {
    const std::vector<int>& codes = bindings_.of(control);
    bool key = std::any_of(codes.begin(), codes.end(), [this](int code) {
        return code >= 0 && code < SDL_NUM_SCANCODES && keys_down_[static_cast<std::size_t>(code)];
    });
    const std::vector<int>& buttons = bindings_.buttons_of(control);
    return key || std::any_of(pad_buttons_down_.begin(), pad_buttons_down_.end(), [&](const auto& down) {
               return std::find(buttons.begin(), buttons.end(), down.second) != buttons.end();
           });
}

// An action is held while any of its keys or pad buttons is.
// (Back has no key of its own: Escape, the settings key, goes back where there is a way back;
// on a pad it is always B.)
void DeviceInput::refresh_actions(InputState& input) {
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto action = static_cast<Action>(i);
        bool held = false;
        for (auto [control, key_action] : kKeyActions)
            held = held || (key_action == action && control_held(control));
        if (action == Action::Back)
            held = std::any_of(pad_buttons_down_.begin(), pad_buttons_down_.end(),
                               [](const auto& down) { return down.second == SDL_CONTROLLER_BUTTON_B; });
        if (held != input.action_held(action)) input.press(action, held);
    }
}

void DeviceInput::finish_frame(InputState& input) const {
    // The stick's keys and buttons (the D-pad, unless moved) push it fully.
    auto axis = [this](KeyControl minus, KeyControl plus) {
        return (control_held(plus) ? 1.0f : 0.0f) - (control_held(minus) ? 1.0f : 0.0f);
    };
    Vec2 pad = pads_.left_stick();
    if (std::fabs(pad.x) >= kPadInUse || std::fabs(pad.y) >= kPadInUse) input.device = InputDevice::Gamepad;
    input.stick_axes = {
        std::clamp(axis(KeyControl::StickLeft, KeyControl::StickRight) + pad.x, -1.0f, 1.0f),
        std::clamp(axis(KeyControl::StickDown, KeyControl::StickUp) + pad.y, -1.0f, 1.0f)};
    // A pad's accelerometer, where there is one, stands in for the phone's; else the tilt keys.
    if (std::optional<Vec3> sensed = pads_.acceleration())
        input.acceleration = *sensed;
    else
        input.acceleration = {(input.action_held(Action::TiltRight) ? kKeyTilt : 0) -
                                  (input.action_held(Action::TiltLeft) ? kKeyTilt : 0),
                              0, 0};
}

void DeviceInput::release_all(InputState& input) {
    keys_down_.reset();
    pad_buttons_down_.clear();
    input.release_pointers();
    // This comes after the records are emptied: it then finds nothing held and sends a release for
    // each action that was.
    refresh_actions(input);
}

}  // namespace zv
