/*
 * Converts between UTF-8 and UTF-16 by calling each Windows conversion twice, first without a
 * buffer to learn the size, then to fill a string of that size.
 */
#include "engine/windows_text.h"

#include <windows.h>

namespace zv {

std::wstring widen(const std::string& text) {
    // The conversion treats a zero length as an error.
    if (text.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string narrow(const wchar_t* text) {
    if (!text || !*text) return {};
    // Length -1 counts the NUL as well: "abc" gives 4.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));  // without the final NUL
    return out;
}

}  // namespace zv
