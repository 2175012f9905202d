// A held arrow lets go when its button goes: hidden by a change of control mode, covered by
// the settings menu, or unloaded with its level. Played headless on a straight test river.
#include "support/test_river.h"

namespace zv::test {
namespace {

// START, then BUTTONS from the settings menu: the arrows show. Finger 1 then holds "left".
const std::string kHoldLeftInMode1 =
    "0.5 click start_button\n0.7 click settings_button\n1.5 click menu_mode1\n"
    "2.2 down 250 1230 1\n2.6 print NormalMove.going_left\n";

TEST(HeldControls, AHeldArrowLetsGoWhenItsButtonGoes) {
    struct Case {
        const char* how;
        std::string then;  // with finger 1 still down on the arrow
    } cases[] = {
        {"the settings menu covers it", "2.7 tap 686 130 2\n3.5 print NormalMove.going_left\n"},
        {"TILT hides it", "2.7 tap 686 130 2\n3.5 tap 505 370 2\n4.2 print NormalMove.going_left\n"},
        {"the next level loads", "2.7 load 2\n3.2 print NormalMove.going_left\n"},
    };
    for (const Case& k : cases) {
        TestRiver river("");
        auto result = river.fly_text(kHoldLeftInMode1 + k.then, 4.3);
        ASSERT_EQ(result.exit_code, 0) << k.how << ": " << result.err;
        EXPECT_EQ(result.out, "NormalMove.going_left=true\nNormalMove.going_left=false\n") << k.how;
    }
}

}  // namespace
}  // namespace zv::test
