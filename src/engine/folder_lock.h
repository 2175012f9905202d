// One game at a time writes a data folder. The lock is an advisory lock on a file in the
// folder, held while the game runs; the system drops it when the game ends in any way, so a
// game that crashed never blocks the next start.
#pragma once

#include <string>

namespace zv {

inline constexpr const char* kFolderLockFileName = "zorvatel.lock";

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock without waiting. False when another game holds it, or, with
    // `problem` saying why, when the lock file cannot be made or is not a regular file. With the
    // lock held, removes the temporary files that a game killed while saving left behind.
    bool acquire(const std::string& folder, std::string* problem = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace zv
