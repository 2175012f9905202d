// Wall-clock seconds since the epoch written as local time, for names and lists a person reads.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace zv {

// The local calendar date and time of those seconds.
inline std::tm local_calendar(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);  // the same call, its arguments the other way round
#else
    localtime_r(&t, &local);
#endif
    return local;
}

// `format` is strftime's ("%Y-%m-%d %H:%M").
inline std::string local_time_text(std::int64_t seconds, const char* format) {
    std::tm local = local_calendar(seconds);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace zv
