/*
 * Loads whole files into memory and replaces files by way of a temporary neighbour. A write goes
 * through write_all into path + ".new", is flushed and closed, and only then renamed over path.
 * Failures are reported as an empty optional or false.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace zv {

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t max_bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    bool ok = true;
    while (true) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // Checked before the append, so bytes stays within max_bytes: with a limit of 5000, chunks
        // of 4096 and 904 pass, 4096 and 905 fail.
        if (bytes.size() + got > max_bytes) { ok = false; break; }
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means the end or an error; ferror tells which.
        if (got < sizeof chunk) { ok = !std::ferror(file); break; }
    }
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

namespace {

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data, so the loop goes on with the rest.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Flushed before the rename, or a crash could leave path naming data that never reached the
    // disk.
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string folder = std::filesystem::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool write_file_atomically(const std::string& path, const std::string& text) {
    return write_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool make_folders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Asks for the result itself, since create_directories also returns false for a folder that
    // already exists.
    return std::filesystem::is_directory(path, error);
}

}  // namespace zv
