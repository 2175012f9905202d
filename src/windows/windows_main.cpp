// Zorvatel on Windows: a program without a console window (the GUI subsystem), started by a
// double click. Its arguments come as UTF-16 and go on as UTF-8; an error that ends it is shown
// in a message box when no console or pipe takes its standard error.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_app.h"
#include "engine/windows_text.h"

namespace {

// A program started from Explorer has no standard error; one started from a console, a pipe
// or a file (tests, scripts) has.
bool has_standard_error() {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    return err != nullptr && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN;
}

void show_in_message_box(const std::string& line) {
    MessageBoxW(nullptr, zv::widen(line).c_str(), L"Zorvatel", MB_OK | MB_ICONERROR);
}

std::vector<std::string> utf8_arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(zv::narrow(wide[i]));
    LocalFree(wide);
    return args;
}

}  // namespace

int main() {
    // Lines end in "\n" as on every other system, so output reads the same everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (!has_standard_error()) zv::set_error_reporter(show_in_message_box);
    std::vector<std::string> args = utf8_arguments();
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return zv::run_app(static_cast<int>(args.size()), argv.data(), nullptr);
}
