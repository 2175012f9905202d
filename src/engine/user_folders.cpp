/*
 * Builds Linux paths from environment variables and the /proc link, without creating the folders
 * or checking that they exist.
 */
#include "engine/user_folders.h"

#include <cstdlib>
#include <filesystem>

namespace zv {

namespace {

std::string home_folder() {
    // With HOME unset or empty, the data fallback becomes "./.local/share/zorvatel", relative to
    // the working directory.
    std::string home = environment_variable("HOME");
    return home.empty() ? "." : home;
}

}  // namespace

std::string environment_variable(const char* name) {
    // getenv returns null for an unset name, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string system_data_folder() {
    std::string xdg = environment_variable("XDG_DATA_HOME");
    return xdg.empty() ? home_folder() + "/.local/share/zorvatel" : xdg + "/zorvatel";
}

std::string system_config_folder() {
    std::string xdg = environment_variable("XDG_CONFIG_HOME");
    return xdg.empty() ? home_folder() + "/.config/zorvatel" : xdg + "/zorvatel";
}

std::string program_folder() {
    std::error_code error;
    // Passing `error` makes a failed read set it instead of throwing.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? "." : exe.parent_path().string();
}

}  // namespace zv
