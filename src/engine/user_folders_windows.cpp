/*
 * Finds, as UTF-8 text, the folders for the program's data and settings and the one it was started
 * from. Windows is asked in UTF-16 and the answers go through narrow; where no answer comes, the
 * folder lookups fall back to ".".
 */
#include "engine/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "engine/windows_text.h"

namespace zv {

namespace {

// %APPDATA%: the roaming application data folder, which follows the user between machines.
std::string roaming_folder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK) folder = narrow(path);
    // Freed on failure too, as the shell asks; freeing null does nothing.
    CoTaskMemFree(path);
    if (folder.empty()) folder = environment_variable("APPDATA");
    return folder.empty() ? "." : folder;
}

}  // namespace

std::string environment_variable(const char* name) {
    const wchar_t* value = _wgetenv(widen(name).c_str());
    return value ? narrow(value) : "";
}

std::string system_data_folder() { return roaming_folder() + "\\Zorvatel"; }

std::string system_config_folder() { return roaming_folder() + "\\Zorvatel"; }

std::string program_folder() {
    std::vector<wchar_t> path(MAX_PATH);
    while (true) {
        DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) return ".";
        // A path that was cut short returns the buffer's own size, so a smaller count shows that
        // the path and its NUL fitted.
        if (got < path.size()) break;
        path.resize(path.size() * 2);  // a long path: try again with room for it
    }
    std::string exe = narrow(path.data());
    auto slash = exe.find_last_of("\\/");
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace zv
