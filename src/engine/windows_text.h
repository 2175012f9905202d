// Windows speaks UTF-16 in its wide functions; the game's strings are UTF-8.
#pragma once

#include <string>

namespace zv {

std::wstring widen(const std::string& text);
std::string narrow(const wchar_t* text);

}  // namespace zv
