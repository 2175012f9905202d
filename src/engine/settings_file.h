// The player's settings file: its text and what a text says. A small JSON file in the config
// folder that can be edited without the game; missing keys fall back to the defaults.
//
//   {
//     "music_volume": 0.7,        // 0 to 1
//     "effects_volume": 1.0,      // 0 to 1
//     "sound": true,              // false: silence, whatever the volumes
//     "fullscreen": false,
//     "adverts": true,            // false: no advert is ever loaded or shown
//     "flash_and_shake": true,    // false: a crash neither flashes the screen nor shakes it
//     "larger_text": false,       // true: texts a quarter larger where they fit
//     "keys": { "fire": ["Space"], "settings": ["Escape"], "left": ["Left", "A"], ... },
//     "pad_buttons": { "fire": ["a"], "settings": ["start"], "left": ["dpleft"], ... }
//   }
// Key names are SDL's scancode names ("Space", "Left Shift", "Keypad 8"), pad buttons SDL's
// game-controller button names ("a", "start", "dpup", "leftshoulder"); controls are up, down,
// left, right, fire, settings, tilt_left, tilt_right, confirm, and the flight's shortcuts
// shield_blue, shield_red, shield_yellow, aircraft_1 to aircraft_4 and video.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct PlayerSettings {
    float music_volume = 0.7f;
    float effects_volume = 1.0f;
    bool sound = true;
    bool fullscreen = false;
    bool adverts = true;
    bool flash_and_shake = true;
    bool larger_text = false;
    std::map<std::string, std::vector<std::string>> keys;  // control -> key names; empty: defaults
    std::map<std::string, std::vector<std::string>> pad_buttons;  // control -> button names, as keys
};

// The file's text for these settings (what a missing file is written with).
std::string settings_text(const PlayerSettings& settings);

// The settings a file's text holds. A broken text gives the defaults and `problem` one line,
// starting with `path`, saying what was wrong; an unknown key is ignored and named there.
PlayerSettings parse_settings(std::string_view text, const std::string& path, std::string& problem);

}  // namespace zv
