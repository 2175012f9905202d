// UI controls: pointer down and up, clicks calling bound methods, the interactive flag, the
// stick, and the action keys pressing their controls.
#include "platform/ui.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// The scene that the tests in this file load. The fire button binds two calls on the same target,
// so their order can be read from one event list. The stick is 200 wide, which puts its rim 100
// from the centre.
const char* kButtons = R"({"objects": [
    {"name": "target", "components": [{"type": "Probe", "label": "target"}]},
    {"name": "fire", "position": [100, 1000], "components": [
        {"type": "UiRect", "size": [200, 100]},
        {"type": "Probe", "label": "fire"},
        {"type": "Button", "action": "fire",
         "on_click": [{"target": "target", "behaviour": "Probe", "method": "ping"},
                      {"target": "target", "behaviour": "Probe", "method": "pong"}]}]},
    {"name": "stick", "position": [360, 1100], "components": [
        {"type": "UiRect", "size": [200, 200]}, {"type": "Stick"}]}
]})";

// Counts exact matches only; an event that was not recorded gives 0.
int count(const std::string& label, const std::string& event) {
    auto events = events_of(label);
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Runs one frame with a pointer edge in it: a press or a release, never neither. A drag needs a
// frame without an edge, so the stick test sets the position itself.
void pointer(TestWorld& t, bool down, Vec2 at) {
    InputState& in = t.world->input();
    in.begin_frame();
    in.pointer = at;
    in.pointer_went_down = down;
    in.pointer_went_up = !down;
    in.pointer_held = down;
    t.frames(1);
}

TEST(Ui, AClickCallsTheBoundMethodsInOrder) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kButtons);
    t.load(0);
    pointer(t, true, {100, 1000});
    EXPECT_EQ(count("fire", "down"), 1);
    EXPECT_EQ(count("target", "ping"), 0) << "a press alone does not click";
    // Released 50 right and 20 below the press but still on the button: a click does not need the
    // same point.
    pointer(t, false, {150, 1020});
    auto target = events_of("target");
    auto ping = std::find(target.begin(), target.end(), "ping");
    ASSERT_NE(ping, target.end());
    EXPECT_EQ(*(ping + 1), "pong");
    EXPECT_EQ(count("fire", "up"), 1);
}

TEST(Ui, ReleasingElsewhereOrANonInteractiveButtonCallsNothing) {
    for (bool interactive : {true, false}) {
        TestWorld t(register_probe);
        t.add_scene(0, "a", kButtons);
        t.load(0);
        t.object("fire").get<Button>()->interactive = interactive;
        pointer(t, true, {100, 1000});
        // Each pass spoils one condition of a working click: the first releases away from the
        // button, the second releases on it with the flag off.
        pointer(t, false, interactive ? Vec2{600, 100} : Vec2{100, 1000});
        auto target = events_of("target");
        EXPECT_EQ(std::count(target.begin(), target.end(), "ping"), 0) << interactive;
    }
}

TEST(Ui, TheStickFollowsTheDragClampedToItsRimAndReturnsToZero) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kButtons);
    t.load(0);
    Stick* stick = t.object("stick").get<Stick>();
    pointer(t, true, {360, 1100});
    InputState& in = t.world->input();
    in.begin_frame();
    // 500 over a radius of 100 would be 5; the clamp makes it 1.
    in.pointer = {360 + 500, 1100};  // far right
    t.frames(1);
    EXPECT_FLOAT_EQ(stick->horizontal(), 1);
    EXPECT_FLOAT_EQ(stick->vertical(), 0);
    in.pointer = {360, 1100 - 50};  // half-way up (screen y grows down)
    t.frames(1);
    EXPECT_FLOAT_EQ(stick->vertical(), 0.5f);
    pointer(t, false, {360, 1050});
    EXPECT_EQ(stick->vertical(), 0);
    // No frame runs between this and the check, so the stick has to read the axes when it is
    // asked.
    in.stick_axes = {-1, 0};  // keys or a gamepad
    EXPECT_EQ(stick->horizontal(), -1);
}

// The button's "action" ties it to the key; the pointer is not touched here.
TEST(Ui, TheFireKeyPressesTheFireControl) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kButtons);
    t.load(0);
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::Fire, true);
    t.frames(1);
    EXPECT_EQ(count("fire", "down"), 1);
    in.begin_frame();
    in.press(Action::Fire, false);
    t.frames(1);
    EXPECT_EQ(count("target", "pong"), 1);
}

TEST(Ui, AKeyTappedWithinOneFrameHoldsItsControlForAFrame) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kButtons);
    t.load(0);
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::Fire, true);
    // If the release simply overwrote the press, the frame would see no key at all. It is put off
    // to the next frame instead.
    in.press(Action::Fire, false);
    t.frames(1);
    EXPECT_EQ(count("fire", "down"), 1);
    EXPECT_EQ(count("fire", "up"), 0) << "still held for this frame";
    // No new key event is given: the up and the click come from the release carried over.
    in.begin_frame();
    t.frames(1);
    EXPECT_EQ(count("fire", "up"), 1);
    EXPECT_EQ(count("target", "ping"), 1) << "and it clicks";
}

}  // namespace
}  // namespace zv::test
