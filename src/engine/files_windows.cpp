// The data folder's files on Windows: the same promises as files.cpp, through the system's
// wide-character calls, so that a user name outside the ANSI code page still works.
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "engine/files_system.h"
#include "engine/windows_text.h"

namespace zv {

namespace {

// Gives the system's text for an error code, or for instance "error 5" when there is none for code
// 5. System messages usually end in a full stop and a line break, which are stripped so that the
// text fits inside a longer message. LocalFree accepts the null pointer left when no text was
// made.
std::string system_message(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? narrow(text) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The second code means that a folder on the way is missing, and then the file is missing too.
bool missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// GetFileType rules out consoles and pipes before a size is asked for. Each failure sets `why`,
// and the handle stays open for the caller to close.
std::optional<std::vector<std::uint8_t>> read_open_file(HANDLE file, std::size_t max_bytes, std::string& why) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) {
        why = "is not a regular file";
        return std::nullopt;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = "is a folder";
        return std::nullopt;
    }
    // The size comes in two 32-bit halves; the high one is widened before the shift so that files
    // of 4 GiB and more keep their true size.
    std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > max_bytes) {
        why = "is larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::size_t have = 0;
    while (true) {
        // Makes room for one byte more than expected: a 10000-byte file gets 10001, and after its
        // bytes are read the next read finds the end without growing the buffer. At the cap of
        // max_bytes + 1 a full buffer stays as it is, which the check below takes as too large.
        if (have == bytes.size())
            bytes.resize(std::min(max_bytes + 1, std::max<std::size_t>(have + 4096, size + 1)));
        if (have == bytes.size()) {  // grew while we read
            why = "is larger than " + std::to_string(max_bytes) + " bytes";
            return std::nullopt;
        }
        // ReadFile counts in 32 bits, so a larger request is split into pieces of at most 1 GiB.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + have, chunk, &got, nullptr)) {
            why = system_message(GetLastError());
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(have);
            return bytes;
        }
        have += got;
    }
}

// refuse_links: a symbolic link or junction is not followed but refused.
std::optional<std::vector<std::uint8_t>> read_with(const std::string& path, std::size_t max_bytes,
                                                   std::string* problem, bool refuse_links) {
    std::string why;
    std::optional<std::vector<std::uint8_t>> bytes;
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened, so that it can be reported as a folder
    // and not as a refused access. FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its
    // target, which is what lets the attribute check below see it.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | (refuse_links ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    // Sharing everything lets others write, rename or delete the file while it is being read.
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // A missing file gives no bytes and an empty problem; other failures to open give a
        // reason.
        if (!missing(code)) why = system_message(code);
    } else {
        BY_HANDLE_FILE_INFORMATION info{};
        if (refuse_links && GetFileInformationByHandle(file, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            why = "is a symbolic link";
        else
            bytes = read_open_file(file, max_bytes, why);
        CloseHandle(file);
    }
    if (problem) *problem = why;
    return bytes;
}

bool write_all(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD wrote = 0;
        // A call that succeeds but writes nothing counts as a failure, or the loop could go on
        // forever.
        if (!WriteFile(file, data, chunk, &wrote, nullptr) || wrote == 0) return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path, std::size_t max_bytes,
                                                   std::string* problem) {
    return read_with(path, max_bytes, problem, false);
}

std::optional<std::vector<std::uint8_t>> read_data_file(const std::string& path, std::size_t max_bytes,
                                                        std::string* problem) {
    return read_with(path, max_bytes, problem, true);
}

bool path_exists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// MoveFileEx with REPLACE_EXISTING renames over the old file in one step on NTFS (the old
// content or the new, never a mix); WRITE_THROUGH returns only once the rename is on disk.
bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::wstring temp = widen(files_system::temporary_name(path));
    // CREATE_NEW fails when the name is already taken, so an existing file is not overwritten.
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = write_all(file, bytes.data(), bytes.size()) && FlushFileBuffers(file);
    // The handle was opened with no sharing, so it must be closed before the rename, which the
    // system would otherwise refuse. CloseHandle stands first so that it also runs after a failed
    // write.
    ok = CloseHandle(file) && ok;
    if (ok) ok = MoveFileExW(temp.c_str(), widen(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    files_system::after_write();
    return true;
}

namespace files_system {

unsigned long process_id() { return GetCurrentProcessId(); }

// Without REPLACE_EXISTING: a name taken since the caller's check is not overwritten.
bool rename_aside(const std::string& from, const std::string& to) {
    return MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH);
}

}  // namespace files_system

bool make_folders(const std::string& path) {
    std::error_code error;
    // The path is widened first, because a narrow string would be read in the ANSI code page.
    std::filesystem::path folder(widen(path));
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace zv
