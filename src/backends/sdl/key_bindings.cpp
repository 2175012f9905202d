/*
 * Holds the table of keys and pad buttons per control and translates between controls, SDL's codes
 * and names. A control's text name is looked up in kNames, and its position there is both the
 * KeyControl value and the index into keys and pad_buttons. bind and bind_pad replace one
 * control's list from names, and the naming functions turn codes back into text for the settings
 * file or the player.
 */
#include "backends/sdl/key_bindings.h"

#include <iterator>

#include <SDL2/SDL.h>

namespace zv {

namespace {

// The order must be that of KeyControl, since positions are cast to and from it. A control added
// there without a name here still compiles, but leaves a null pointer at the end.
constexpr const char* kNames[kKeyControlCount] = {
    "up",          "down",       "left",       "right",      "fire",       "settings",
    "tilt_left",   "tilt_right", "confirm",    "shield_blue", "shield_red", "shield_yellow",
    "aircraft_1",  "aircraft_2", "aircraft_3", "aircraft_4", "video"};

// The labels a player reads on the pads' buttons, by SDL's button numbers.
constexpr const char* kPadLabels[] = {
    "A",    "B",     "X",      "Y",       "BACK", "GUIDE", "START", "L3", "R3", "LB", "RB",
    "D-UP", "D-DOWN", "D-LEFT", "D-RIGHT", "MISC", "P1",    "P2",    "P3", "P4", "TOUCH"};
// Stops the build when SDL's number of buttons differs from the labels, which pad_button_label
// indexes by button number.
static_assert(std::size(kPadLabels) == SDL_CONTROLLER_BUTTON_MAX);

// Matches the exact spelling, letter case included: "fire" is found, "Fire" is not.
std::optional<std::size_t> control_index(std::string_view control) {
    for (std::size_t i = 0; i < kKeyControlCount; ++i)
        if (control == kNames[i]) return i;
    return std::nullopt;
}

// An empty list gives an empty text, which is how an unbound control reads.
std::string joined(const std::vector<int>& codes, std::string (*name)(int)) {
    std::string out;
    for (int code : codes) {
        if (!out.empty()) out += ", ";
        out += name(code);
    }
    return out;
}

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    auto set = [&b](KeyControl c, std::vector<int> scancodes) {
        b.keys[static_cast<std::size_t>(c)] = std::move(scancodes);
    };
    set(KeyControl::StickUp, {SDL_SCANCODE_UP, SDL_SCANCODE_W});
    set(KeyControl::StickDown, {SDL_SCANCODE_DOWN, SDL_SCANCODE_S});
    set(KeyControl::StickLeft, {SDL_SCANCODE_LEFT, SDL_SCANCODE_A});
    set(KeyControl::StickRight, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D});
    set(KeyControl::Fire, {SDL_SCANCODE_SPACE});
    set(KeyControl::Settings, {SDL_SCANCODE_ESCAPE});
    set(KeyControl::TiltLeft, {SDL_SCANCODE_Q});
    set(KeyControl::TiltRight, {SDL_SCANCODE_E});
    set(KeyControl::Confirm, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
    set(KeyControl::ShieldBlue, {SDL_SCANCODE_1});
    set(KeyControl::ShieldRed, {SDL_SCANCODE_2});
    set(KeyControl::ShieldYellow, {SDL_SCANCODE_3});
    set(KeyControl::Aircraft1, {SDL_SCANCODE_4});
    set(KeyControl::Aircraft2, {SDL_SCANCODE_5});
    set(KeyControl::Aircraft3, {SDL_SCANCODE_6});
    set(KeyControl::Aircraft4, {SDL_SCANCODE_7});
    set(KeyControl::Video, {SDL_SCANCODE_V});
    // Controls not given a button below keep an empty list.
    auto pad = [&b](KeyControl c, int button) { b.pad_buttons[static_cast<std::size_t>(c)] = {button}; };
    pad(KeyControl::StickUp, SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad(KeyControl::StickDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad(KeyControl::StickLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad(KeyControl::StickRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pad(KeyControl::Fire, SDL_CONTROLLER_BUTTON_A);
    pad(KeyControl::Settings, SDL_CONTROLLER_BUTTON_START);
    return b;
}

// `control` must be a real control: Count would index past the end of the names.
const char* KeyBindings::name_of(KeyControl control) {
    return kNames[static_cast<std::size_t>(control)];
}

std::optional<KeyControl> KeyBindings::named(std::string_view control) {
    auto index = control_index(control);
    if (!index) return std::nullopt;
    return static_cast<KeyControl>(*index);
}

std::string KeyBindings::key_name(int scancode) {
    // SDL returns an empty string, not null, for a scancode without a name, so the conversion is
    // sound.
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

std::string KeyBindings::key_names(KeyControl control) const { return joined(of(control), key_name); }

std::string KeyBindings::pad_button_name(int button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    // Here SDL may return null, from which a std::string must not be built.
    return name ? name : "";
}

std::string KeyBindings::pad_button_label(int button) {
    // An unknown number still shows as "?", so it keeps its place in a joined list.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return "?";
    return kPadLabels[button];
}

std::string KeyBindings::pad_button_labels(KeyControl control) const {
    return joined(buttons_of(control), pad_button_label);
}

std::string KeyBindings::bind_pad(std::string_view control, const std::vector<std::string>& button_names) {
    auto index = control_index(control);
    if (!index) return "unknown pad control \"" + std::string(control) + "\"";
    // Buttons gather in a local list and are stored only once every name is known, so an error
    // leaves the old binding whole. With no names the empty list unbinds the control.
    std::vector<int> buttons;
    for (const std::string& name : button_names) {
        std::string lower;
        // Lowers ASCII letters only, independent of the locale: "DPUP" is looked up as "dpup". The
        // error text keeps the spelling given.
        for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(lower.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
            return "unknown pad button \"" + name + "\" for \"" + std::string(control) + "\"";
        buttons.push_back(button);
    }
    pad_buttons[*index] = std::move(buttons);
    return {};
}

// Works as bind_pad does: binding "fire" to "Space" and "Nope" returns an error about "Nope" and
// stores neither. SDL ignores letter case in scancode names, so nothing is lowered here. Other
// controls are not checked, so a key bound to two controls stays with both.
std::string KeyBindings::bind(std::string_view control, const std::vector<std::string>& key_names) {
    auto found = control_index(control);
    if (!found) return "unknown key control \"" + std::string(control) + "\"";
    std::size_t index = *found;
    std::vector<int> scancodes;
    for (const std::string& name : key_names) {
        SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (code == SDL_SCANCODE_UNKNOWN)
            return "unknown key \"" + name + "\" for \"" + std::string(control) + "\"";
        scancodes.push_back(code);
    }
    keys[index] = std::move(scancodes);
    return {};
}

}  // namespace zv
