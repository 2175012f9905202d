// Where this system keeps a user's data and settings, where the program itself lies, and the
// environment as UTF-8 text: the parts of finding folders that differ between Linux and
// Windows (user_folders.cpp, user_folders_windows.cpp).
#pragma once

#include <string>

namespace zv {

// The value of an environment variable, or empty when it is unset.
std::string environment_variable(const char* name);

// The folder for saves when no variable names one: ~/.local/share/zorvatel ($XDG_DATA_HOME
// first) on Linux, %APPDATA%\Zorvatel on Windows.
std::string system_data_folder();

// The folder for the settings file when no variable names one: ~/.config/zorvatel
// ($XDG_CONFIG_HOME first) on Linux, %APPDATA%\Zorvatel on Windows.
std::string system_config_folder();

// The folder that holds the running program, or "." when the system does not say.
std::string program_folder();

}  // namespace zv
