/*
 * Keeps whole-number settings by key in memory and mirrors them to a JSON file. The constructor
 * loads that file once; reads then come from the map, while each change rewrites the file. An
 * empty path keeps everything in memory.
 */
#include "platform/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace zv {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) { load(); }

// An unknown key reads as 0, the same as a stored 0.
int PreferenceStore::get_int(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

// Memory changes before the save, so the new value holds even when writing fails or is skipped.
void PreferenceStore::set_int(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void PreferenceStore::load() {
    if (path_.empty()) return;
    std::string problem;
    auto bytes = read_data_file(path_, 1u << 20, &problem);
    if (!bytes) {
        if (!problem.empty()) notice("preferences", path_ + " " + problem + ", starting empty");
        return;
    }
    // The final false turns parse exceptions off: malformed text gives a discarded value, which
    // the object check below also rejects.
    auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!parsed.is_object()) {
        notice("preferences", "unreadable preference file " + path_ + ", starting empty");
        return;
    }
    // Only 32-bit whole numbers: anything else is not a value this store wrote.
    for (auto& [key, value] : parsed.items())
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max())
            values_[key] = static_cast<int>(value.get<std::int64_t>());
        else if (value.is_number_unsigned() &&
                 value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            values_[key] = static_cast<int>(value.get<std::uint64_t>());
}

// Rebuilds the file from the map alone, so entries that load() skipped are not carried over.
void PreferenceStore::save() const {
    if (path_.empty() || read_only_) return;
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : values_) out[key] = value;
    if (!write_file_atomically(path_, out.dump(2) + "\n"))
        notice("preferences", "cannot write " + path_);
}

// The first variable that is set and not empty wins. Without a usable HOME the path starts at ".",
// the current directory.
std::string default_data_folder() {
    if (const char* dir = std::getenv("ZORVATEL_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/zorvatel";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zorvatel";
}

}  // namespace zv
