// Files in the data folder: reading whole files and writing them so that a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// Reads the whole file. Empty optional when it is missing or unreadable. Only regular files
// are read: a directory, a FIFO or a device is refused without waiting on it. Files larger
// than max_bytes are refused, so a corrupt or hostile file cannot make us allocate without
// bound. When `problem` is given it receives why a file that exists was not read ("is a
// FIFO", "is larger than 1048576 bytes", "Permission denied"); it stays empty for a missing
// file. Follows symbolic links: for the game's own files (scenes, scripts).
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path,
                                                   std::size_t max_bytes = 16u << 20,
                                                   std::string* problem = nullptr);

// As read_file, for files in the data folder: a symbolic link is refused rather than followed,
// so a link planted in the folder cannot make the game read (or later replace) a file
// elsewhere.
std::optional<std::vector<std::uint8_t>> read_data_file(const std::string& path,
                                                        std::size_t max_bytes,
                                                        std::string* problem = nullptr);

// True when something (a file, a folder, a link, a FIFO) exists at path.
bool path_exists(const std::string& path);

// Writes bytes to a new file beside path (a name no other writer uses), flushes it to disk
// and renames it over path. Either the old or the new content survives any failure. Returns
// false on failure; the old file is then untouched and the temporary file removed.
bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);
bool write_file_atomically(const std::string& path, const std::string& text);

// Renames what is at path (a file, a folder, a FIFO) to path + "." + tag, or to that name with
// "-2", "-3"... when it is taken, never replacing anything. The new name, or empty when it
// could not be renamed.
std::string move_aside(const std::string& path, const std::string& tag);

// Called after every change write_file_atomically and move_aside make, so that a browser can
// copy the data folder to its lasting storage; none by default.
void set_after_write_hook(void (*hook)());

// Creates the folder and its parents if needed. False when it cannot be created.
bool make_folders(const std::string& path);

}  // namespace zv
