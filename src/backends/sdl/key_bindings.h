// Which keys and pad buttons do what on the desktop. Keys are matched by scancode (the key's
// place on the keyboard, so WASD works on AZERTY too), pad buttons by SDL's game-controller
// button (the same place on any pad). The defaults can be replaced from a settings file by
// names.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class KeyControl {
    StickUp, StickDown, StickLeft, StickRight, Fire, Settings, TiltLeft, TiltRight, Confirm,
    ShieldBlue, ShieldRed, ShieldYellow, Aircraft1, Aircraft2, Aircraft3, Aircraft4, Video,
    Count
};

inline constexpr std::size_t kKeyControlCount = static_cast<std::size_t>(KeyControl::Count);

struct KeyBindings {
    // SDL scancodes for each control; any of them drives it.
    std::array<std::vector<int>, kKeyControlCount> keys;
    // SDL game-controller buttons for each control; any of them drives it too.
    std::array<std::vector<int>, kKeyControlCount> pad_buttons;

    // Arrows and WASD move the stick, Space fires, Escape opens the settings, Q and E tilt;
    // in flight 1 to 3 buy the shields, 4 to 7 the aircraft and V plays the video. On a pad the
    // D-pad moves the stick, A fires and Start opens the settings; the rest have no button.
    // (A pad's B is not a control: it always goes back.)
    static KeyBindings defaults();

    const std::vector<int>& of(KeyControl control) const {
        return keys[static_cast<std::size_t>(control)];
    }
    const std::vector<int>& buttons_of(KeyControl control) const {
        return pad_buttons[static_cast<std::size_t>(control)];
    }

    // Replaces the keys of the control named `control` ("up", "down", "left", "right", "fire",
    // "settings", "tilt_left", "tilt_right", "confirm", "shield_blue", "shield_red",
    // "shield_yellow", "aircraft_1" to "aircraft_4", "video"; no keys unbinds it) by keys named as SDL names scancodes ("Up", "W",
    // "Space", "Keypad 8", "Left Shift"; any letter case). Returns an error text naming the
    // unknown control or key, empty on success (and then nothing changes on error).
    std::string bind(std::string_view control, const std::vector<std::string>& key_names);

    // The control's name as `bind` takes it, and the control of such a name.
    static const char* name_of(KeyControl control);
    static std::optional<KeyControl> named(std::string_view control);
    // A scancode's name as the settings file writes it ("Space").
    static std::string key_name(int scancode);
    // The keys bound to `control` as SDL names them, joined by ", " ("Up, W").
    std::string key_names(KeyControl control) const;

    // As `bind`, for the pad buttons of `control`, named as SDL names them in its mappings
    // ("a", "start", "dpup", "leftshoulder"; any letter case).
    std::string bind_pad(std::string_view control, const std::vector<std::string>& button_names);
    // A button's name as the settings file writes it ("dpup"), and as a player reads it on a
    // pad ("D-UP", "LB").
    static std::string pad_button_name(int button);
    static std::string pad_button_label(int button);
    // The pad buttons bound to `control` as a player reads them, joined by ", " ("A").
    std::string pad_button_labels(KeyControl control) const;
};

}  // namespace zv
