// What files.cpp (POSIX) and files_windows.cpp each do their system's way, for the parts of the
// data folder's file calls that every system shares (files_shared.cpp).
#pragma once

#include <string>

namespace zv::files_system {

// This process's id, so that two games writing beside each other never pick the same name.
unsigned long process_id();

// Renames a file to the name it is kept aside under; false when the system refused.
bool rename_aside(const std::string& from, const std::string& to);

// Runs the hook set by set_after_write_hook, if any: every change on disk calls it.
void after_write();

// A temporary name beside path that no other writer, in this game or another one, uses.
std::string temporary_name(const std::string& path);

}  // namespace zv::files_system
