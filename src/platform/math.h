// Plain value types shared by the engine and the game: positions, angles, colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    bool operator==(const Vec3&) const = default;
};

// Components on a 0-to-1 scale.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// a + b, held at the ends of the 32-bit range instead of overflowing: counters (cash, scores,
// lives) stop at their largest value.
inline constexpr int saturating_add(int a, int b) {
    std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Wraps an angle in degrees into [0, 360).
inline float wrap_degrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped = 0;  // fmod of a tiny negative can round up to 360
    return wrapped;
}

}  // namespace zv
