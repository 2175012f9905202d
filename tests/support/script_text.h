// Input scripts written in a test, and what the game printed: a key's press and release, and
// the printed lines in order.
#pragma once

#include <string>
#include <vector>

namespace zv::test {

// A key pressed at `at` seconds and let go 0.05 s later.
inline std::string key(double at, const std::string& name) {
    return std::to_string(at) + " key " + name + " down\n" + std::to_string(at + 0.05) + " key " +
           name + " up\n";
}

// Every printed line, in order.
inline std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> all;
    std::size_t from = 0;
    for (std::size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1)
        all.push_back(out.substr(from, end - from));
    return all;
}

}  // namespace zv::test
