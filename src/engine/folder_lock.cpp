/*
 * Keeps a data folder to one game through flock on a lock file inside it. acquire opens that file,
 * moves aside anything else standing under its name and takes the lock without waiting. Only then
 * does it delete leftover temporary files, since before that they could belong to a game still
 * running. The descriptor in handle_ carries the lock until the destructor or a later successful
 * acquire closes it.
 */
#include "engine/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/local_time.h"

namespace zv {

namespace {

// What write_file_atomically leaves when it is killed between creating and renaming.
void remove_leftover_temporary_files(const std::string& folder) {
    // increment sets `error` anew, so a file that cannot be removed does not stop the loop; a
    // folder that cannot be read ends it quietly.
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.find(".new-") != std::string::npos && it->is_regular_file(error))
            std::filesystem::remove(it->path(), error);
    }
}

// What is at path instead of a lock file, or empty when nothing is there.
std::string what_is_there(const std::string& path, int open_error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) return "is a symbolic link";
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (S_ISFIFO(info.st_mode)) return "is a FIFO";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
    return std::string("cannot be opened (") + std::strerror(open_error) + ")";
}

// A regular file opened for locking, or -1 with errno set (EINVAL: something else is there).
int open_lock_file(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs the game starts, which could otherwise hold
    // the lock after the game has ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock::~FolderLock() {
    if (held()) ::close(descriptor());  // closing drops the lock
}

bool FolderLock::acquire(const std::string& folder, std::string* problem, std::string* set_aside) {
    std::string path = folder + "/" + kFolderLockFileName;
    auto refuse = [&](int fd, const std::string& why) {
        if (fd >= 0) ::close(fd);
        if (problem) *problem = why;
        return false;
    };
    int fd = open_lock_file(path);
    if (fd < 0) {
        std::string odd = what_is_there(path, errno);
        if (odd.empty()) return refuse(fd, path + ": " + std::strerror(errno));
        std::string tag = "bad-" + local_time_text(std::time(nullptr), "%Y%m%d-%H%M%S");
        std::string kept = move_aside(path, tag);
        if (kept.empty()) return refuse(fd, path + " " + odd + " and cannot be moved aside");
        if (set_aside)
            *set_aside = std::string(kFolderLockFileName) + " " + odd + "; kept as " +
                         std::filesystem::path(kept).filename().string() + ", and a fresh lock taken";
        fd = open_lock_file(path);
        if (fd < 0) return refuse(fd, path + ": " + std::strerror(errno));
    }
    // The empty reason tells the caller that another game holds the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(fd, "");
    // The old lock is dropped only once the new one is held, so a refused acquire leaves it in
    // place.
    if (held()) ::close(descriptor());
    handle_ = fd;
    remove_leftover_temporary_files(folder);
    return true;
}

bool FolderLock::holds_lock_in(const std::string& folder) const {
    struct stat mine {}, there {};
    std::string path = folder + "/" + kFolderLockFileName;
    // Device and inode together identify a file, so a new file under the same name does not match
    // the locked one.
    return held() && ::fstat(descriptor(), &mine) == 0 && ::lstat(path.c_str(), &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

}  // namespace zv
