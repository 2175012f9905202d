// Files in the data folder: reading whole files and writing them so that a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv {

// Reads the whole file. Empty optional when it is missing or unreadable. Files larger than
// max_bytes are refused, so a corrupt or hostile file cannot make us allocate without bound.
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path,
                                                   std::size_t max_bytes = 16u << 20);

// Writes bytes to a new file beside path, flushes it to disk and renames it over path.
// Either the old or the new content survives any failure. Returns false on failure; the
// old file is then untouched and the temporary file removed.
bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);
bool write_file_atomically(const std::string& path, const std::string& text);

// Creates the folder and its parents if needed. False when it cannot be created.
bool make_folders(const std::string& path);

}  // namespace zv
