// The folder lock on Windows: the lock file held open with no sharing, so a second game's
// open fails with a sharing violation; the system closes it when the game ends in any way.
#include "engine/folder_lock.h"

#include <windows.h>

#include <ctime>
#include <filesystem>

#include "engine/windows_text.h"
#include "platform/files.h"
#include "platform/local_time.h"

namespace zv {

namespace {

// What write_file_atomically leaves when it is killed between creating and renaming.
void remove_leftover_temporary_files(const std::string& folder) {
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(std::filesystem::path(widen(folder)), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::wstring name = it->path().filename().wstring();
        if (name.find(L".new-") != std::wstring::npos && it->is_regular_file(error))
            std::filesystem::remove(it->path(), error);
    }
}

HANDLE as_handle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

bool is_plain_file(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// The lock file opened with no sharing, or INVALID_HANDLE_VALUE with the system's error code
// (ERROR_BAD_FILE_TYPE: something else than a plain file is there).
HANDLE open_lock_file(const std::string& path, DWORD& code) {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    code = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (file != INVALID_HANDLE_VALUE && !is_plain_file(file)) {
        CloseHandle(file);
        code = ERROR_BAD_FILE_TYPE;
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// What is at path instead of a lock file, or empty when it is a plain file (or nothing).
std::string what_is_there(const std::string& path, DWORD code) {
    DWORD attributes = GetFileAttributesW(widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "is a symbolic link";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder";
    if (code == ERROR_BAD_FILE_TYPE) return "is not a regular file";
    return {};
}

bool same_file(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

FolderLock::~FolderLock() {
    if (held()) CloseHandle(as_handle(handle_));
}

bool FolderLock::acquire(const std::string& folder, std::string* problem, std::string* set_aside) {
    std::string path = folder + "/" + kFolderLockFileName;
    auto refuse = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    DWORD code = 0;
    HANDLE file = open_lock_file(path, code);
    if (file == INVALID_HANDLE_VALUE) {
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return refuse("");
        std::string odd = what_is_there(path, code);
        if (odd.empty()) return refuse(path + ": cannot be opened (error " + std::to_string(code) + ")");
        std::string tag = "bad-" + local_time_text(std::time(nullptr), "%Y%m%d-%H%M%S");
        std::string kept = move_aside(path, tag);
        if (kept.empty()) return refuse(path + " " + odd + " and cannot be moved aside");
        if (set_aside)
            *set_aside = std::string(kFolderLockFileName) + " " + odd + "; kept as " +
                         std::filesystem::path(widen(kept)).filename().string() + ", and a fresh lock taken";
        file = open_lock_file(path, code);
        if (file == INVALID_HANDLE_VALUE)
            return refuse(path + ": cannot be opened (error " + std::to_string(code) + ")");
    }
    if (held()) CloseHandle(as_handle(handle_));
    handle_ = reinterpret_cast<std::intptr_t>(file);
    remove_leftover_temporary_files(folder);
    return true;
}

bool FolderLock::holds_lock_in(const std::string& folder) const {
    if (!held()) return false;
    // Asking for no access at all is not refused by the lock's own "no sharing".
    HANDLE there = CreateFileW(widen(folder + "/" + kFolderLockFileName).c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (there == INVALID_HANDLE_VALUE) return false;
    bool mine = same_file(as_handle(handle_), there);
    CloseHandle(there);
    return mine;
}

}  // namespace zv
