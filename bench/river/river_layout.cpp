/*
 * Builds the same corridor on every call with the same scale, because the generator starts from a
 * fixed seed and its numbers are drawn in a fixed order.
 */
#include <cmath>

#include "river.h"

namespace zv::river {

namespace {

// Park-Miller minimal standard generator, seed 42: the peers draw the same numbers.
class ParkMiller {
public:
    double next() {
        // The product stays below 3.7e13, so it fits a long long. The first draw is 42 * 16807 =
        // 705894, giving about 0.00033.
        seed_ = (seed_ * 16807) % 2147483647;
        return static_cast<double>(seed_) / 2147483647.0;
    }

private:
    long long seed_ = 42;
};

}  // namespace

Layout make_layout(int scale) {
    Layout layout;
    int banks = 1500 * scale;
    double spacing = kLength / banks;
    for (int i = 0; i < banks; ++i) {
        auto y = static_cast<float>((i + 0.5) * spacing);
        layout.triggers.push_back({-3, y, 1, 2});
        layout.triggers.push_back({3, y, 1, 2});
    }
    ParkMiller random;
    for (int i = 0; i < 300 * scale; ++i) {  // depots: all their draws first
        auto x = static_cast<float>(-2 + 4 * random.next());
        auto y = static_cast<float>(kLength * random.next());
        layout.triggers.push_back({x, y, 0.5f, 1});
    }
    int enemies = 400 * scale;
    for (int i = 0; i < enemies; ++i) {
        auto x = static_cast<float>(-2 + 4 * random.next());
        int dir = random.next() < 0.5 ? -1 : 1;
        auto y = static_cast<float>((i + 0.5) * kLength / enemies);
        layout.enemies.push_back({{x, y, 1, 0.5f}, dir});
    }
    return layout;
}

float aircraft_vx(int n) {
    // The change in 2 sin t over the step divided by its length, so the steps' movements add up
    // without drift.
    return static_cast<float>(2 * (std::sin((n + 1) * kStep) - std::sin(n * kStep)) / kStep);
}

}  // namespace zv::river
