// The player's settings: a small JSON file in the config folder that can be edited without the
// game. Missing keys, a missing file or a broken one fall back to the defaults.
//
//   {
//     "music_volume": 0.7,        // 0 to 1
//     "effects_volume": 1.0,      // 0 to 1
//     "sound": true,              // false: silence, whatever the volumes
//     "fullscreen": false,
//     "adverts": true,            // false: no advert is ever loaded or shown
//     "keys": { "fire": ["Space"], "settings": ["Escape"], "left": ["Left", "A"], ... }
//   }
// Key names are SDL's scancode names ("Space", "Left Shift", "Keypad 8"); controls are up, down,
// left, right, fire, settings, tilt_left, tilt_right, confirm, and the flight's shortcuts
// shield_blue, shield_red, shield_yellow, aircraft_1 to aircraft_4 and video.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zv {

struct PlayerSettings {
    float music_volume = 0.7f;
    float effects_volume = 1.0f;
    bool sound = true;
    bool fullscreen = false;
    bool adverts = true;
    std::map<std::string, std::vector<std::string>> keys;  // control -> key names; empty: defaults
};

// $ZORVATEL_CONFIG_DIR, else $XDG_CONFIG_HOME/zorvatel, else ~/.config/zorvatel.
std::string default_config_folder();

// Reads the settings file. A missing file is written with the defaults, so there is something
// to edit; a broken one is left alone, and `problem` gets one line saying what was wrong.
PlayerSettings load_settings(const std::string& path, std::string& problem);

// The file's text for these settings (what a missing file is written with).
std::string settings_text(const PlayerSettings& settings);

// Writes the settings file; false when it cannot be written.
bool save_settings(const std::string& path, const PlayerSettings& settings);

}  // namespace zv
