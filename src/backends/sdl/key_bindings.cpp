#include "backends/sdl/key_bindings.h"

#include <SDL2/SDL.h>

namespace zv {

namespace {

constexpr const char* kNames[kKeyControlCount] = {
    "up",          "down",       "left",       "right",      "fire",       "settings",
    "tilt_left",   "tilt_right", "confirm",    "shield_blue", "shield_red", "shield_yellow",
    "aircraft_1",  "aircraft_2", "aircraft_3", "aircraft_4", "video"};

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
    return b;
}

const char* KeyBindings::name_of(KeyControl control) {
    return kNames[static_cast<std::size_t>(control)];
}

std::optional<KeyControl> KeyBindings::named(std::string_view control) {
    for (std::size_t i = 0; i < kKeyControlCount; ++i)
        if (control == kNames[i]) return static_cast<KeyControl>(i);
    return std::nullopt;
}

std::string KeyBindings::key_name(int scancode) {
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

std::string KeyBindings::key_names(KeyControl control) const {
    std::string out;
    for (int code : of(control)) {
        if (!out.empty()) out += ", ";
        out += key_name(code);
    }
    return out;
}

std::string KeyBindings::bind(std::string_view control, const std::vector<std::string>& key_names) {
    std::size_t index = 0;
    while (index < kKeyControlCount && control != kNames[index]) ++index;
    if (index == kKeyControlCount) return "unknown key control \"" + std::string(control) + "\"";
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
