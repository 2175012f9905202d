// One game at a time writes a data folder. The lock is an advisory lock on a file in the
// folder, held while the game runs; the system drops it when the game ends in any way, so a
// game that crashed never blocks the next start.
#pragma once

#include <cstdint>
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
    // `problem` saying why, when the lock file cannot be made. A lock file that is no lock (a
    // folder, a FIFO, a link, one that cannot be opened) is moved aside as
    // zorvatel.lock.bad-<local time> and a fresh one taken; `set_aside`, when given, then
    // receives one line saying so. With the lock held, removes the temporary files that a game
    // killed while saving left behind.
    bool acquire(const std::string& folder, std::string* problem = nullptr,
                 std::string* set_aside = nullptr);
    bool held() const { return handle_ != -1; }
    // True while the lock held is the lock file in `folder`: false once the folder (or the
    // file) was removed, moved or replaced, so that another game may have taken a new lock.
    bool holds_lock_in(const std::string& folder) const;

private:
    int descriptor() const { return static_cast<int>(handle_); }
    std::intptr_t handle_ = -1;  // the lock file: a descriptor, or a Windows handle
};

}  // namespace zv
