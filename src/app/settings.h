// The player's settings file in the config folder (its format: engine/settings_file.h). A
// missing file or a broken one falls back to the defaults.
#pragma once

#include <string>

#include "engine/settings_file.h"

namespace zv {

// $ZORVATEL_CONFIG_DIR, else $XDG_CONFIG_HOME/zorvatel, else ~/.config/zorvatel.
std::string default_config_folder();

// Reads the settings file. A missing file is written with the defaults, so there is something
// to edit; a broken one is left alone, and `problem` gets one line saying what was wrong.
PlayerSettings load_settings(const std::string& path, std::string& problem);

// Writes the settings file; false when it cannot be written.
bool save_settings(const std::string& path, const PlayerSettings& settings);

}  // namespace zv
