// The platform headers are the whole surface the game's behaviours compile against. This test
// program includes each of them first in a file of its own (platform_header_*.cpp, made by the
// build), so a header that leans on something it does not include fails to build here.
#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/ref.h"

namespace zv {
namespace {

TEST(PlatformHeaders, BuildOnTheirOwn) {
    // The work is done by the compiler; this only makes the program a test.
    Vec2 v{3, 4};
    EXPECT_FLOAT_EQ(v.x + v.y, 7);
}

}  // namespace
}  // namespace zv
