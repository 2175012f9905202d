// Fitting the portrait canvas (kReferenceWidth x kReferenceHeight reference pixels) into an
// output of any size: the largest scale that fits, centred, black bars on the rest. A phone's
// screen may have edges the game must keep clear (rounded corners, a notch, the system's
// gesture strip): the canvas then fits within what they leave.
// Plain arithmetic, no SDL: the drawing code and the pointer mapping share it.
#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace zv {

// The desktop window is never made smaller than this (points): the smallest screen the HUD and
// the panels are laid out for, as a 360-point-wide phone in portrait.
inline constexpr int kSmallestWindowWidth = 360;
inline constexpr int kSmallestWindowHeight = 640;

// The strips along an output's edges that the canvas keeps clear of (a browser's
// env(safe-area-inset-*)), in the units of the output they belong to.
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    SafeInsets scaled(float x, float y) const { return {top * y, right * x, bottom * y, left * x}; }
};

struct Letterbox {
    float scale = 1;  // output pixels per reference pixel
    float left = 0;   // the canvas's top-left corner in output pixels
    float top = 0;
    float width = kReferenceWidth;  // the canvas's extent in output pixels
    float height = kReferenceHeight;

    // The canvas placed in an output of output_width x output_height pixels, centred within
    // what the insets leave of it (insets larger than the output are ignored).
    static Letterbox fit(int output_width, int output_height, SafeInsets safe = {});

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
    SafeInsets safe{};  // in window points

    // A window point in output pixels, and on the canvas in reference pixels.
    Vec2 to_output(Vec2 window_point) const;
    // The safe insets in output pixels.
    SafeInsets safe_output() const;
    Letterbox letterbox() const { return Letterbox::fit(output_width, output_height, safe_output()); }
    Vec2 to_reference(Vec2 window_point) const { return letterbox().to_reference(to_output(window_point)); }
};

}  // namespace zv
