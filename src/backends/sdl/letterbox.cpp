/*
 * Computes where the canvas sits on the output and converts window points to output pixels, by
 * plain arithmetic without stored state.
 */
#include "backends/sdl/letterbox.h"

#include <algorithm>

namespace zv {

Letterbox Letterbox::fit(int output_width, int output_height, SafeInsets safe) {
    Letterbox box;
    // At least 1, so the scale stays above zero and to_reference can divide by it.
    float w = static_cast<float>(std::max(output_width, 1));
    float h = static_cast<float>(std::max(output_height, 1));
    float left = std::max(safe.left, 0.0f), top = std::max(safe.top, 0.0f);
    float inner_w = w - left - std::max(safe.right, 0.0f);
    float inner_h = h - top - std::max(safe.bottom, 0.0f);
    if (inner_w < 1 || inner_h < 1) {  // nonsense insets: the whole output
        left = top = 0;
        inner_w = w;
        inner_h = h;
    }
    // The smaller ratio lets both sides fit; the other axis's spare room becomes two equal bars.
    box.scale = std::min(inner_w / kReferenceWidth, inner_h / kReferenceHeight);
    box.width = kReferenceWidth * box.scale;
    box.height = kReferenceHeight * box.scale;
    box.left = left + (inner_w - box.width) * 0.5f;
    box.top = top + (inner_h - box.height) * 0.5f;
    return box;
}

Vec2 WindowGeometry::to_output(Vec2 window_point) const {
    // A window 400 points wide with 800 output pixels gives 2.
    float sx = static_cast<float>(output_width) / static_cast<float>(std::max(window_width, 1));
    float sy = static_cast<float>(output_height) / static_cast<float>(std::max(window_height, 1));
    return {window_point.x * sx, window_point.y * sy};
}

SafeInsets WindowGeometry::safe_output() const {
    // The point (1, 1) comes out as the two scale factors themselves.
    Vec2 unit = to_output({1, 1});
    return safe.scaled(unit.x, unit.y);
}

}  // namespace zv
