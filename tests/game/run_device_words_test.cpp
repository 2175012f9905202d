// The controls named in the words of the device in use.
#include "run/device_words.h"
#include "support/run_support.h"

namespace zv::test {
namespace {

TEST(DeviceWords, EachDeviceNamesItsOwnControls) {
    struct Case {
        InputDevice device;
        bool arrows;
        const char* start;
        const char* steer;
        const char* fire;
    } cases[] = {
        {InputDevice::Keyboard, false, "PRESS SPACE", "ARROW KEYS OR A/D", "PRESS SPACE"},
        {InputDevice::Mouse, false, "CLICK TO FLY", "DRAG WITH THE MOUSE", "CLICK GUN"},
        {InputDevice::Mouse, true, "CLICK TO FLY", "HOLD THE ARROWS", "CLICK GUN"},
        {InputDevice::Keyboard, true, "PRESS SPACE", "ARROW KEYS OR A/D", "PRESS SPACE"},
        {InputDevice::Touch, false, "TAP TO FLY", "DRAG ANYWHERE OR TILT", "TAP GUN"},
        {InputDevice::Touch, true, "TAP TO FLY", "HOLD THE ARROWS", "TAP GUN"},
        {InputDevice::Gamepad, false, "PRESS A", "LEFT STICK OR D-PAD", "PRESS A"},
        {InputDevice::Unknown, false, "TAP OR PRESS SPACE", "ARROW KEYS OR DRAG", "SPACE OR GUN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in_device_words("{start}", c.device, c.arrows), c.start);
        EXPECT_EQ(in_device_words("STEER\n{steer}", c.device, c.arrows), std::string("STEER\n") + c.steer);
        EXPECT_EQ(in_device_words("{fire} OR {fire}", c.device, c.arrows),
                  std::string(c.fire) + " OR " + c.fire);
    }
    EXPECT_EQ(in_device_words("FLY OVER FUEL", InputDevice::Touch, false), "FLY OVER FUEL");
}

}  // namespace
}  // namespace zv::test
