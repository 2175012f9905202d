/*
 * Computes where the canvas sits in the output and converts window points to output pixels, the
 * first half of the way from a pointer event to the canvas.
 */
#include "backends/sdl/letterbox.h"

#include <algorithm>

namespace zv {

Letterbox Letterbox::fit(int output_width, int output_height) {
    Letterbox box;
    // At least 1, so a zero-sized output still gives a positive scale, by which to_reference
    // divides.
    float w = static_cast<float>(std::max(output_width, 1));
    float h = static_cast<float>(std::max(output_height, 1));
    box.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    box.width = kReferenceWidth * box.scale;
    box.height = kReferenceHeight * box.scale;
    box.left = (w - box.width) * 0.5f;
    box.top = (h - box.height) * 0.5f;
    return box;
}

Vec2 WindowGeometry::to_output(Vec2 window_point) const {
    // A window 800 points wide with 1600 output pixels gives 2, so x = 100 becomes 200.
    float sx = static_cast<float>(output_width) / static_cast<float>(std::max(window_width, 1));
    float sy = static_cast<float>(output_height) / static_cast<float>(std::max(window_height, 1));
    return {window_point.x * sx, window_point.y * sy};
}

}  // namespace zv
