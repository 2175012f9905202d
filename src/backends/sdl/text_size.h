// The size a text is drawn at: its own, or with the player's LARGER TEXT a quarter more where
// the larger text still fits its frame's width, and its frame's height grown by the same
// quarter (a label's frame is sized to its own text, a line and a margin: were the height held,
// no text would ever grow). Plain arithmetic over a measure, no SDL.
#pragma once

#include <functional>

#include "platform/math.h"

namespace zv {

inline constexpr float kLargerText = 1.25f;

// `measure` gives the drawn size of the text at a font size (output pixels).
inline float text_size_to_draw(float own, bool larger, Vec2 frame, const std::function<Vec2(float)>& measure) {
    if (!larger) return own;
    Vec2 big = measure(own * kLargerText);
    return big.x <= frame.x && big.y <= frame.y * kLargerText ? own * kLargerText : own;
}

}  // namespace zv
