// The cost of each frame, in milliseconds of the main thread, for the page's measurements.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zv {

class FrameCosts {
public:
    void add(double ms) { costs_.push_back(ms); }
    void clear() { costs_.clear(); }

    // {"frames":N,"mean":M,"p50":A,"p95":B,"max":C}
    std::string json() const {
        // Sorts a copy, so the stored costs keep their order of arrival.
        std::vector<double> sorted = costs_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double c : sorted) sum += c;
        auto at = [&](double q) {
            // The index is rounded down, without interpolation: for 10 frames p95 gives 0.95 * 9 =
            // 8.55, so index 8, the ninth smallest. The empty check comes first because size() - 1
            // would wrap around at zero.
            return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * (sorted.size() - 1))];
        };
        char text[160];
        std::snprintf(text, sizeof text, "{\"frames\":%zu,\"mean\":%.3f,\"p50\":%.3f,\"p95\":%.3f,\"max\":%.3f}",
                      sorted.size(), sorted.empty() ? 0.0 : sum / sorted.size(), at(0.5), at(0.95),
                      sorted.empty() ? 0.0 : sorted.back());
        return text;
    }

private:
    // Grows by one value per add until clear is called.
    std::vector<double> costs_;
};

}  // namespace zv
