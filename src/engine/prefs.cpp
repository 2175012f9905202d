/*
 * Keeps whole-number preferences by key in memory and mirrors them to one JSON object on disk. The
 * constructor reads the file once; lookups are then answered from the map, and each set rewrites
 * the whole file. A file that cannot be read or is not a JSON object is moved aside, so that the
 * next write does not replace it. Where that move fails, or the store was opened read-only, the
 * file is left alone and changes stay in memory.
 */
#include "platform/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/user_folders.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/log.h"

namespace zv {

PreferenceStore::PreferenceStore(std::string path, bool read_only)
    : path_(std::move(path)), read_only_(read_only) {
    load();
}

int PreferenceStore::get_int(const std::string& key) const {
    // An unknown key reads as 0, the same as a stored 0.
    auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void PreferenceStore::set_int(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void PreferenceStore::load() {
    if (path_.empty()) return;
    std::string problem;
    auto bytes = read_data_file(path_, 1u << 20, &problem);
    if (!bytes) {
        // Without a problem text there is nothing to keep aside, and the store simply starts
        // empty.
        if (!problem.empty()) keep_aside(problem);
        return;
    }
    // With exceptions off, broken text gives a discarded value, which is not an object, so the
    // test below catches it along with a valid list or number.
    auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!parsed.is_object()) {
        keep_aside("is not a preference file");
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

// What it held stays readable beside the new store, as the damaged saves do.
void PreferenceStore::keep_aside(const std::string& problem) {
    if (read_only_) {
        notice("preferences", path_ + " " + problem + "; starting empty and leaving it as it is");
        return;
    }
    std::string kept = move_aside(path_, "bad-" + local_time_text(std::time(nullptr), "%Y%m%d-%H%M%S"));
    if (kept.empty()) {
        // It cannot be replaced either: the keys stay in memory, and nothing more is said.
        read_only_ = true;
        notice("preferences", path_ + " " + problem +
                                  " and cannot be moved aside; starting empty, keeping changes in memory only");
        return;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is shown.
    notice("preferences", path_ + " " + problem + "; kept as " +
                              kept.substr(kept.rfind('/') + 1) + ", starting empty");
}

void PreferenceStore::save() const {
    if (path_.empty() || read_only_ || (may_write_ && !may_write_())) return;
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, value] : values_) out[key] = value;
    bool written = write_file_atomically(path_, out.dump(2) + "\n");
    if (!written && !told_write_failure_)
        notice("preferences", "cannot write " + path_ + "; changes are kept in memory until a write succeeds");
    // A success clears the flag: a run of failures gives one notice, and a failure after a good
    // write is told again.
    told_write_failure_ = !written;
}

std::string default_data_folder() {
    std::string dir = environment_variable("ZORVATEL_DATA_DIR");
    return dir.empty() ? system_data_folder() : dir;
}

}  // namespace zv
