// Fitting the portrait canvas (kReferenceWidth x kReferenceHeight reference pixels) into an
// output of any size: the largest scale that fits, centred, black bars on the rest.
// Plain arithmetic, no SDL: the drawing code and the pointer mapping share it.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace zv {

// The desktop window is never made smaller than this (points): the smallest screen the HUD and
// the panels are laid out for, as a 360-point-wide phone in portrait.
inline constexpr int kSmallestWindowWidth = 360;
inline constexpr int kSmallestWindowHeight = 640;

struct Letterbox {
    float scale = 1;  // output pixels per reference pixel
    float left = 0;   // the canvas's top-left corner in output pixels
    float top = 0;
    float width = kReferenceWidth;  // the canvas's extent in output pixels
    float height = kReferenceHeight;

    // The canvas placed in an output of output_width x output_height pixels.
    static Letterbox fit(int output_width, int output_height);

    Vec2 to_output(Vec2 reference) const {
        return {left + reference.x * scale, top + reference.y * scale};
    }
    Vec2 to_reference(Vec2 output) const {
        return {(output.x - left) / scale, (output.y - top) / scale};
    }
};

// A window's size in points (what mouse and touch events use) and its renderer's output in
// pixels: on a high-DPI display the output has more pixels than the window has points.
struct WindowGeometry {
    int window_width = kReferenceWidth;
    int window_height = kReferenceHeight;
    int output_width = kReferenceWidth;
    int output_height = kReferenceHeight;

    // A window point in output pixels, and on the canvas in reference pixels.
    Vec2 to_output(Vec2 window_point) const;
    Vec2 to_reference(Vec2 window_point) const {
        return Letterbox::fit(output_width, output_height).to_reference(to_output(window_point));
    }
};

}  // namespace zv
