// LARGER TEXT: a text is drawn a quarter larger where that still fits its frame's width and its
// frame's height grown by a quarter, else at its own size; without the setting always at its
// own size.
#include "backends/sdl/text_size.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TextSize, LargerWhereItFitsElseItsOwn) {
    // A text 10 pixels wide per pixel of font size, as tall as its font.
    auto measure = [](float size) { return Vec2{10 * size, size}; };
    struct Case {
        bool larger;
        Vec2 frame;
        float drawn;
    } cases[] = {
        {false, {1000, 100}, 20},  // room to spare, but not asked
        {true, {1000, 100}, 25},   // asked and fits
        {true, {250, 20}, 25},     // fits exactly, the frame's height grown by a quarter
        {true, {1000, 22}, 25},    // a frame about as tall as its text, as labels are
        {true, {240, 100}, 20},    // too wide larger: its own size
        {true, {1000, 19}, 20},    // too tall larger, even in the grown frame
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(text_size_to_draw(20, c.larger, c.frame, measure), c.drawn)
            << c.larger << " " << c.frame.x << "x" << c.frame.y;
}

}  // namespace
}  // namespace zv
