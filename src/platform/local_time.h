// Wall-clock seconds since the epoch written as local time, for names and lists a person reads.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace zv {

// `format` is strftime's ("%Y-%m-%d %H:%M").
inline std::string local_time_text(std::int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace zv
