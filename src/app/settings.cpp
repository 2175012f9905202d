/*
 * Picks the config folder and moves the player's settings between PlayerSettings and a text file.
 * Loading falls back to default settings when no bytes can be read, while saving reports only
 * success or failure.
 */
#include "app/settings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/user_folders.h"
#include "platform/files.h"

namespace zv {

std::string default_config_folder() {
    std::string dir = environment_variable("ZORVATEL_CONFIG_DIR");
    return dir.empty() ? system_config_folder() : dir;
}

// A link in place of the file is left as it is: never followed, never replaced (as in the data
// folder).
bool save_settings(const std::string& path, const PlayerSettings& settings) {
    std::error_code error;
    // With an error_code this does not throw, and a missing file is no link, so a first save goes
    // on.
    if (std::filesystem::is_symlink(path, error)) return false;
    return make_folders(std::filesystem::path(path).parent_path().string()) &&
           write_file_atomically(path, settings_text(settings));
}

PlayerSettings load_settings(const std::string& path, std::string& problem) {
    PlayerSettings defaults;
    std::string unreadable;
    auto bytes = read_data_file(path, 1u << 20, &unreadable);
    if (!bytes) {
        std::string folder = std::filesystem::path(path).parent_path().string();
        // The order matters: the last two conditions make the folder and write the defaults,
        // reached only when nothing was found at the path, so an unreadable file is not
        // overwritten. If both succeed, `problem` stays untouched.
        if (!unreadable.empty())
            problem = path + " " + unreadable + "; using the defaults";
        else if (path_exists(path))
            problem = path + " cannot be read; using the defaults";
        else if (!make_folders(folder))
            problem = "cannot make the folder " + folder + " for " + path +
                      "; using the defaults, and changes are not kept";
        else if (!write_file_atomically(path, settings_text(defaults)))
            problem = "cannot write " + path + " (is the folder read-only?); using the defaults";
        return defaults;
    }
    return parse_settings(std::string(bytes->begin(), bytes->end()), path, problem);
}

}  // namespace zv
