// The data folder's file calls that read the same on every system; the calls that touch the
// disk are in files.cpp (POSIX) and files_windows.cpp.
#include <atomic>
#include <span>

#include "engine/files_system.h"
#include "platform/files.h"

namespace zv {

namespace {

void (*after_write_hook)() = nullptr;

}  // namespace

namespace files_system {

void after_write() {
    if (after_write_hook) after_write_hook();
}

std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".new-" + std::to_string(process_id()) + "-" + std::to_string(counter++);
}

}  // namespace files_system

void set_after_write_hook(void (*hook)()) { after_write_hook = hook; }

bool write_file_atomically(const std::string& path, const std::string& text) {
    return write_file_atomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The first free name of path.tag, path.tag-2, ...
std::string move_aside(const std::string& path, const std::string& tag) {
    for (int n = 1; n < 100; ++n) {
        std::string name = path + "." + tag + (n > 1 ? "-" + std::to_string(n) : "");
        if (path_exists(name)) continue;
        if (!files_system::rename_aside(path, name)) return {};
        files_system::after_write();
        return name;
    }
    return {};
}

}  // namespace zv
