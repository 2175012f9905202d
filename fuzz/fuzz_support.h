// What the fuzz targets share: a scratch folder of their own for the files they feed to readers
// that take a path, and the bytes written there.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zv::fuzz {

inline const std::string& scratch_folder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("zv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// Readers keep an unusable file aside beside it (NAME.bad-TIME); the copies of earlier inputs
// go first, so that they neither pile up nor run out of free names.
inline void remove_kept_copies(const std::string& name) {
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(scratch_folder(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().filename().string().rfind(name + ".bad-", 0) == 0) std::filesystem::remove_all(it->path(), error);
}

inline std::string write_scratch(const std::string& name, const uint8_t* data, size_t size) {
    remove_kept_copies(name);
    std::string path = scratch_folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace zv::fuzz
