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

inline std::string write_scratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratch_folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace zv::fuzz
