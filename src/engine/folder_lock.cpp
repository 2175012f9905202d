/*
 * Takes an flock on a file in the data folder and, once it is held, clears out temporary files
 * from interrupted saves. acquire changes fd_ only on success, and the destructor closes it.
 */
#include "engine/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// What write_file_atomically leaves when it is killed between creating and renaming.
void remove_leftover_temporary_files(const std::string& folder) {
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.find(".new-") != std::string::npos && it->is_regular_file(error))
            std::filesystem::remove(it->path(), error);
    }
}

}  // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool FolderLock::acquire(const std::string& folder, std::string* problem) {
    std::string path = folder + "/" + kFolderLockFileName;
    auto refuse = [&](int fd, const std::string& why) {
        if (fd >= 0) ::close(fd);
        if (problem) *problem = why;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return refuse(fd, path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(fd, path + (S_ISFIFO(info.st_mode) ? " is a FIFO" : " is not a regular file"));
    // An empty reason marks a lock held elsewhere. The lock belongs to this opening of the file,
    // so acquiring a folder this object already holds also fails here, and the held lock stays.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(fd, "");
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    // Only after locking: before it, a matching file could be another running game's save in
    // progress.
    remove_leftover_temporary_files(folder);
    return true;
}

}  // namespace zv
