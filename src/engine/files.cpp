/*
 * Reads and writes whole files through POSIX calls. Both readers go through read_with_flags, which
 * opens the path, and read_open_file, which checks the descriptor and fills a buffer limited by
 * max_bytes; they differ only in whether a symbolic link at the end of the path is followed.
 * Writing fills a temporary file, syncs it and renames it over the target, so a reader finds the
 * old content or the new.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files_system.h"

namespace zv {

namespace {

const char* kind_of_special_file(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// The checks ask the descriptor, not the path, so the file examined is the one then read. On
// failure `why` holds the reason; the caller closes fd either way.
std::optional<std::vector<std::uint8_t>> read_open_file(int fd, std::size_t max_bytes,
                                                        std::string& why) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        why = kind_of_special_file(info.st_mode);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        why = "is larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    // Read straight into the bytes, the size the file had plus a little (it may grow while we
    // read): a long scene file in a few reads, not thousands of small ones.
    std::vector<std::uint8_t> bytes;
    std::size_t have = 0;
    while (true) {
        // One byte beyond the file's size lets the read that finds the end run without growing the
        // buffer: a 100000-byte file gets 100001 bytes, and the second read returns 0. With the
        // cap at max_bytes + 1, a file of exactly max_bytes passes, while a buffer full at the cap
        // means one byte too many.
        if (have == bytes.size()) bytes.resize(std::min(max_bytes + 1, std::max<std::size_t>(
                                                   have + 4096, static_cast<std::size_t>(info.st_size) + 1)));
        if (have == bytes.size()) {  // grew while we read
            why = "is larger than " + std::to_string(max_bytes) + " bytes";
            return std::nullopt;
        }
        ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(have);
            return bytes;
        }
        have += static_cast<std::size_t>(got);
    }
}

// O_NONBLOCK: opening a FIFO for reading must not wait for a writer. It has no effect on
// reading a regular file, the only kind read_open_file goes on to read.
std::optional<std::vector<std::uint8_t>> read_with_flags(const std::string& path, std::size_t max_bytes,
                                                         std::string* problem, int extra_flags) {
    std::string why;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extra_flags);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (fd < 0) {
        // A missing file leaves `why` empty, so the caller can tell it from a file that is there
        // but cannot be read.
        if (errno == ELOOP && (extra_flags & O_NOFOLLOW)) why = "is a symbolic link";
        else if (errno != ENOENT) why = std::strerror(errno);
    } else {
        bytes = read_open_file(fd, max_bytes, why);
        ::close(fd);
    }
    if (problem) *problem = why;
    return bytes;
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t max_bytes,
                                                   std::string* problem) {
    return read_with_flags(path, max_bytes, problem, 0);
}

std::optional<std::vector<std::uint8_t>> read_data_file(const std::string& path,
                                                        std::size_t max_bytes,
                                                        std::string* problem) {
    return read_with_flags(path, max_bytes, problem, O_NOFOLLOW);
}

bool path_exists(const std::string& path) {
    struct stat info {};
    // lstat looks at the name itself, so a link whose target is gone still counts as existing and
    // move_aside passes over it.
    return ::lstat(path.c_str(), &info) == 0;
}

bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp = files_system::temporary_name(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The bytes are synced before the rename; otherwise the name could, after a power cut, lead to
    // content that never reached the disk.
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close stands first so that it also runs after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so its folder is the current one. The new file is
    // already in place, so failing to open or sync the folder does not change the result.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    files_system::after_write();
    return true;
}

namespace files_system {

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

bool rename_aside(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace files_system

bool make_folders(const std::string& path) {
    std::error_code error;
    // create_directories also returns false when the folder already existed, so success is judged
    // by what is there afterwards.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace zv
