// The preference store: integer keys kept in a file in the data folder, written through on
// every set (a new file renamed over the old one, so a crash never leaves half a store).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace zv {

class PreferenceStore {
public:
    // An empty path keeps the keys in memory only. A file that exists but cannot be used is
    // moved aside as NAME.bad-<local time>, with one line on standard error, and the store
    // starts empty; a read-only store (another game holds the folder) leaves it where it is.
    explicit PreferenceStore(std::string path = {}, bool read_only = false);

    // A key that was never written reads as 0.
    int get_int(const std::string& key) const;
    bool has_key(const std::string& key) const { return values_.count(key) != 0; }
    void set_int(const std::string& key, int value);

    const std::string& path() const { return path_; }
    // Keeps every change in memory only (another game holds the data folder).
    void set_read_only(bool on) { read_only_ = on; }
    bool read_only() const { return read_only_; }
    // Asked before each write: false keeps that change in memory only.
    void set_write_guard(std::function<bool()> may_write) { may_write_ = std::move(may_write); }

private:
    void load();
    void save() const;
    void keep_aside(const std::string& problem);
    std::string path_;
    std::map<std::string, int> values_;
    bool read_only_ = false;
    std::function<bool()> may_write_;
    mutable bool told_write_failure_ = false;  // one line for a run of failed writes
};

// $ZORVATEL_DATA_DIR, else $XDG_DATA_HOME/zorvatel, else ~/.local/share/zorvatel.
std::string default_data_folder();

}  // namespace zv
