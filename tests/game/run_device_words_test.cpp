// The controls named in the words of the device in use.
#include "run/device_words.h"

#include <optional>
#include <string>

#include "support/run_support.h"

namespace zv::test {
namespace {

// The arrows flag changes only the steering words, and only for mouse and touch. The keyboard rows
// read the same with it on or off.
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
        // Three uses of the placeholders: alone, after other text and a line break, and twice in
        // one string, where both must be replaced.
        EXPECT_EQ(in_device_words("{start}", c.device, c.arrows), c.start);
        EXPECT_EQ(in_device_words("STEER\n{steer}", c.device, c.arrows), std::string("STEER\n") + c.steer);
        EXPECT_EQ(in_device_words("{fire} OR {fire}", c.device, c.arrows),
                  std::string(c.fire) + " OR " + c.fire);
    }
    // Text without a placeholder comes back unchanged.
    EXPECT_EQ(in_device_words("FLY OVER FUEL", InputDevice::Touch, false), "FLY OVER FUEL");
}

// Keys and buttons the player gave the fire control, by name.
class BoundFire final : public KeyChooser {
public:
    // A control with several keys lists them in one string, separated by commas, as in "Left Ctrl,
    // Space".
    BoundFire(std::string fire_key, std::string fire_button, std::string confirm_key = "Return")
        : fire_key_(std::move(fire_key)), fire_button_(std::move(fire_button)), confirm_key_(std::move(confirm_key)) {}
    // Confirm has a key but no button, and an empty string means that nothing is bound.
    std::string bound_to(const std::string& control, BindingKind kind) const override {
        if (control == "fire") return kind == BindingKind::Key ? fire_key_ : fire_button_;
        if (control == "confirm") return kind == BindingKind::Key ? confirm_key_ : "";
        return "";
    }
    // These tests only read names, so the choosing half of the interface does nothing.
    void choose(const std::string&, BindingKind) override {}
    bool choosing(const std::string&, BindingKind) const override { return false; }
    bool waiting() const override { return false; }
    void cancel() override {}

private:
    std::string fire_key_, fire_button_, confirm_key_;
};

// A fire control moved to other keys or buttons is named by them: "PRESS SPACE" would send the
// player to a key that no longer fires.
TEST(DeviceWords, KeysAndPadsNameTheFireControlsOwnKeyAndButton) {
    struct Case {
        const char* what;
        // Empty for a game without changeable keys. fire_names() then gets a null pointer and the
        // default words apply.
        std::optional<BoundFire> keys;
        InputDevice device;
        const char* start;
        const char* fire;
    } cases[] = {
        {"no keys to change", std::nullopt, InputDevice::Keyboard, "PRESS SPACE", "PRESS SPACE"},
        {"the defaults", BoundFire("Space", "A"), InputDevice::Gamepad, "PRESS A", "PRESS A"},
        {"moved", BoundFire("Left Ctrl, Space", "X"), InputDevice::Keyboard, "PRESS LEFT CTRL", "PRESS LEFT CTRL"},
        {"moved, pad", BoundFire("Left Ctrl", "X, A"), InputDevice::Gamepad, "PRESS X", "PRESS X"},
        {"moved, no device yet", BoundFire("F", "X"), InputDevice::Unknown, "TAP OR PRESS F", "F OR GUN"},
        {"the longest name told", BoundFire("Backspace", "X"), InputDevice::Keyboard, "PRESS BACKSPACE",
         "PRESS BACKSPACE"},
        {"a name too long for the hints", BoundFire("Keypad MemSubtract", "X"), InputDevice::Keyboard,
         "PRESS FIRE KEY", "PRESS FIRE KEY"},
        {"fire without a key: confirm starts", BoundFire("", "", "Return"), InputDevice::Keyboard, "PRESS RETURN",
         "PRESS RETURN"},
        {"a pointer names no key", BoundFire("F", "X"), InputDevice::Touch, "TAP TO FLY", "TAP GUN"},
    };
    // Only the first name of a list is told, in capitals: "Left Ctrl, Space" gives "PRESS LEFT
    // CTRL". "Backspace" with 9 characters is still told, while "Keypad MemSubtract" with 18
    // becomes "FIRE KEY". With no fire key at all the confirm key is named. A gamepad takes the
    // button's name, and touch keeps its own words whatever is bound.
    for (const Case& c : cases) {
        // The pointer leads into the table's own entry, which outlives the loop body.
        FireNames names = fire_names(c.keys ? &*c.keys : nullptr);
        EXPECT_EQ(in_device_words("{start}", c.device, false, names), c.start) << c.what;
        EXPECT_EQ(in_device_words("{fire}", c.device, false, names), c.fire) << c.what;
    }
}

}  // namespace
}  // namespace zv::test
