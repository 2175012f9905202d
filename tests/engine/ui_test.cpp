// UI controls: pointer down and up, clicks calling bound methods, the interactive flag, the
// stick, and the action keys pressing their controls.
#include "engine/ui.h"
#include "support/probe_scene.h"

namespace zv::test {
namespace {

// The two buttons of evidence are kept apart: the probe on "fire" records its pointer down and up,
// while "target" has no control of its own, so a ping or pong there comes from a binding. "fire"
// covers x 0 to 200 and y 950 to 1050, its position being the middle of its rect.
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

// Counts exact matches in the probe's log and gives 0 for an event that never came. The cast turns
// the signed difference type of std::count into the int the tests compare with.
int count(const std::string& label, const std::string& event) {
    auto events = events_of(label);
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Runs one whole frame with the primary pointer either pressed or released at a point. The input
// frame is begun before the fields are set, so the edges belong to the frame that then runs. Each
// call carries an edge, so tests that need a frame of plain holding step the input themselves.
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
    ProbeScene t(kButtons);
    pointer(t, true, {100, 1000});
    EXPECT_EQ(count("fire", "down"), 1);
    EXPECT_EQ(count("target", "ping"), 0) << "a press alone does not click";
    // The release is 50 right of and 20 below the press, still inside the half size of 100 by 50,
    // so a click needs the same control and not the same point.
    pointer(t, false, {150, 1020});
    auto target = events_of("target");
    auto ping = std::find(target.begin(), target.end(), "ping");
    // Stops the test before the iterator is read if no ping was recorded.
    ASSERT_NE(ping, target.end());
    // The very next entry must be pong, so the second binding runs straight after the first, with
    // no other event of the target between them.
    EXPECT_EQ(*(ping + 1), "pong");
    EXPECT_EQ(count("fire", "up"), 1);
}

TEST(Ui, ReleasingElsewhereOrANonInteractiveButtonCallsNothing) {
    // Each pass breaks one condition of a click: the interactive button is released at (600, 100),
    // far outside it, and the non-interactive one is pressed and released in place.
    for (bool interactive : {true, false}) {
        ProbeScene t(kButtons);
        t.object("fire").get<Button>()->interactive = interactive;
        pointer(t, true, {100, 1000});
        pointer(t, false, interactive ? Vec2{600, 100} : Vec2{100, 1000});
        auto target = events_of("target");
        EXPECT_EQ(std::count(target.begin(), target.end(), "ping"), 0) << interactive;
    }
}

TEST(Ui, TheStickFollowsTheDragClampedToItsRimAndReturnsToZero) {
    ProbeScene t(kButtons);
    Stick* stick = t.object("stick").get<Stick>();
    pointer(t, true, {360, 1100});
    InputState& in = t.world->input();
    // Only the position changes here; the held state set by the press above carries on, which
    // makes this a drag and not a new press.
    in.begin_frame();
    in.pointer = {360 + 500, 1100};  // far right
    t.frames(1);
    // The rect is 200 wide, so the rim is 100 from the middle: 500 / 100 would be 5 and is clamped
    // to 1.
    EXPECT_FLOAT_EQ(stick->horizontal(), 1);
    EXPECT_FLOAT_EQ(stick->vertical(), 0);
    in.pointer = {360, 1100 - 50};  // half-way up (screen y grows down)
    t.frames(1);
    // 50 up out of 100 gives 0.5, positive because the stick's vertical axis points up while the
    // screen's y grows down.
    EXPECT_FLOAT_EQ(stick->vertical(), 0.5f);
    pointer(t, false, {360, 1050});
    // The pointer is still 50 above the middle at the release, so the zero comes from letting go
    // and not from the position.
    EXPECT_EQ(stick->vertical(), 0);
    // No frame runs between this and the check, so the stick reads these axes at the moment it is
    // asked.
    in.stick_axes = {-1, 0};  // keys or a gamepad
    EXPECT_EQ(stick->horizontal(), -1);
}

TEST(Ui, TheFireKeyPressesTheFireControl) {
    ProbeScene t(kButtons);
    InputState& in = t.world->input();
    in.begin_frame();
    // The key finds its control through the "action" name in the scene, so no pointer position is
    // set.
    in.press(Action::Fire, true);
    t.frames(1);
    EXPECT_EQ(count("fire", "down"), 1);
    in.begin_frame();
    in.press(Action::Fire, false);
    t.frames(1);
    // pong is the second click binding, so seeing it shows that the key's release ran the list to
    // its end.
    EXPECT_EQ(count("target", "pong"), 1);
}

TEST(Ui, AKeyTappedWithinOneFrameHoldsItsControlForAFrame) {
    ProbeScene t(kButtons);
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::Fire, true);
    // Both edges land in one input frame. The press is delivered now and the release is kept for
    // the next frame, so the control sees a down and an up in separate frames.
    in.press(Action::Fire, false);
    t.frames(1);
    EXPECT_EQ(count("fire", "down"), 1);
    EXPECT_EQ(count("fire", "up"), 0) << "still held for this frame";
    // No key event is added in this frame; the up checked below is the one carried over.
    in.begin_frame();
    t.frames(1);
    EXPECT_EQ(count("fire", "up"), 1);
    EXPECT_EQ(count("target", "ping"), 1) << "and it clicks";
}

// A button that acts while held: its press and release bindings, and a plain button beside it.
const char* kHeldButtons = R"({"objects": [
    {"name": "target", "components": [{"type": "Probe", "label": "target"}]},
    {"name": "gun", "position": [100, 1000], "components": [
        {"type": "UiRect", "size": [200, 100]}, {"type": "Probe", "label": "gun"},
        {"type": "Button", "action": "fire",
         "on_press": [{"target": "target", "behaviour": "Probe", "method": "ping"}],
         "on_release": [{"target": "target", "behaviour": "Probe", "method": "pong"}]}]},
    {"name": "other", "position": [600, 1000], "components": [
        {"type": "UiRect", "size": [200, 100]}, {"type": "Probe", "label": "other"},
        {"type": "Button",
         "on_click": [{"target": "target", "behaviour": "Probe", "method": "ping"}]}]}
]})";

// The gun has no click bindings, so in this scene its ping means the press and its pong the
// release. The second case lifts the pointer at (400, 300), outside both buttons, where a click
// would be lost but a release must still run.
TEST(Ui, PressAndReleaseBindingsRunWhenThePressBeginsAndEndsWherever) {
    struct Case {
        const char* how;
        Vec2 released_at;
    } cases[] = {{"released over the button", {100, 1000}}, {"slid off first", {400, 300}}};
    for (const Case& k : cases) {
        ProbeScene t(kHeldButtons);
        pointer(t, true, {100, 1000});
        EXPECT_EQ(count("target", "ping"), 1) << k.how << ": the press runs at once";
        // Thirty frames without an edge show that holding neither repeats the press binding nor
        // ends the press early; the ping count is checked again after the release.
        for (int i = 0; i < 30; ++i) {  // held
            t.world->input().begin_frame();
            t.frames(1);
        }
        EXPECT_EQ(count("target", "pong"), 0) << k.how;
        pointer(t, false, k.released_at);
        EXPECT_EQ(count("target", "ping"), 1) << k.how;
        EXPECT_EQ(count("target", "pong"), 1) << k.how << ": the release runs wherever it ends";
    }
}

// The same pair of bindings as under a pointer, driven by the key's two edges in separate frames.
TEST(Ui, AKeyRunsThePressAndReleaseBindingsOfItsControl) {
    ProbeScene t(kHeldButtons);
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::Fire, true);
    t.frames(1);
    EXPECT_EQ(count("target", "ping"), 1);
    EXPECT_EQ(count("target", "pong"), 0);
    in.begin_frame();
    in.press(Action::Fire, false);
    t.frames(1);
    EXPECT_EQ(count("target", "pong"), 1);
}

// A finger other than the primary pointer presses the control under it, on its own.
TEST(Ui, EachFingerPressesTheControlUnderIt) {
    // Both buttons ping the same target, so its count is a sum over the two fingers, while the
    // probes on "gun" and "other" tell which control was pressed or let go.
    ProbeScene t(kHeldButtons);
    InputState& in = t.world->input();
    in.begin_frame();
    in.finger_down(11, {100, 1000});  // holds the gun
    t.frames(1);
    in.begin_frame();
    in.finger_down(12, {600, 1000});  // and taps the other button
    t.frames(1);
    EXPECT_EQ(count("other", "down"), 1);
    in.begin_frame();
    in.finger_up(12, {600, 1000});
    t.frames(1);
    EXPECT_EQ(count("other", "up"), 1);
    EXPECT_EQ(count("target", "ping"), 2) << "the gun's press, then the other button's click";
    EXPECT_EQ(count("gun", "up"), 0) << "the first finger still holds the gun";
    EXPECT_EQ(count("target", "pong"), 0);
    // This frame held a lifted finger and a held one, and neither counts as a new press.
    ASSERT_EQ(t.world->frame_presses().size(), 0u);
    in.begin_frame();
    in.finger_up(11, {100, 1000});
    t.frames(1);
    EXPECT_EQ(count("gun", "up"), 1);
    EXPECT_EQ(count("target", "pong"), 1);
}

TEST(Ui, TheFramesPressesNameTheControlUnderEachFinger) {
    ProbeScene t(kHeldButtons);
    InputState& in = t.world->input();
    in.begin_frame();
    in.finger_down(1, {360, 400});   // on no control: the primary pointer
    in.finger_down(2, {600, 1000});  // on "other"
    t.frames(1);
    // Presses are listed in the order the fingers went down. One that hits no control is still
    // listed, with an empty control.
    const auto& presses = t.world->frame_presses();
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_TRUE(presses[0].primary);
    EXPECT_FALSE(presses[0].control);
    EXPECT_FALSE(presses[1].primary);
    EXPECT_EQ(presses[1].control.get(), &t.object("other"));
    in.begin_frame();
    t.frames(1);
    EXPECT_TRUE(t.world->frame_presses().empty()) << "only this frame's presses";
}

// A held control that can no longer be touched ends its press as a lifted finger would: its
// pointer up and release bindings run (no click), once, while the finger stays down.
TEST(Ui, AHeldControlLetsGoWhenHiddenCoveredOrUnloaded) {
    const std::string panel = R"(,
        {"name": "panel", "active": false, "position": [360, 640], "components": [
            {"type": "UiRect", "size": [720, 1280], "blocks_pointer": true},
            {"type": "Image", "order": 40}]})";
    std::string scene = kHeldButtons;
    // The last closing bracket in the text ends the "objects" array, so the panel, whose text
    // begins with a comma, becomes one more object after "other".
    scene.insert(scene.rfind(']'), panel);
    struct Case {
        const char* how;
        void (*lose)(ProbeScene&);
    } cases[] = {
        {"switched off", [](ProbeScene& t) { t.object("gun").set_active(false); }},
        {"its parent switched off", [](ProbeScene& t) {
             // The target is the parent here and is switched off with the gun, yet its probe must
             // still receive the release binding.
             t.object("gun").set_parent(&t.object("target"));
             t.object("target").set_active(false);
         }},
        {"covered by a panel", [](ProbeScene& t) { t.object("panel").set_active(true); }},
        {"removed", [](ProbeScene& t) { t.world->remove(t.object("gun")); }},
        {"its scene unloaded", [](ProbeScene& t) { ASSERT_EQ(t.world->load_now(0), ""); }},
    };
    for (const Case& k : cases) {
        ProbeScene t(scene);
        InputState& in = t.world->input();
        in.begin_frame();
        in.finger_down(11, {100, 1000});
        t.frames(1);
        ASSERT_EQ(count("gun", "down"), 1) << k.how;
        k.lose(t);
        // Several frames, so a release that ran again each frame would push the counts below past
        // 1.
        for (int i = 0; i < 3; ++i) {  // the finger stays down
            in.begin_frame();
            t.frames(1);
        }
        // The log is looked up by label, so it can still be read after the gun has been removed or
        // its scene unloaded.
        EXPECT_EQ(count("gun", "up"), 1) << k.how;
        EXPECT_EQ(count("target", "pong"), 1) << k.how << ": the release bindings ran";
        // The single ping is the one from the press at the start.
        EXPECT_EQ(count("target", "ping"), 1) << k.how << ": no click";
        in.begin_frame();
        in.finger_up(11, {100, 1000});
        t.frames(1);
        EXPECT_EQ(count("gun", "up"), 1) << k.how << ": the lifted finger ends nothing more";
    }
}

// Presses reach the controls before the frame's physics steps: a panel that appears during
// the steps (a crash) is not there for that frame's tap, which falls through; the next frame's
// tap finds it with its first tick (where it finds its partners) done.
TEST(Ui, APanelAppearingInTheStepsTakesTapsFromTheNextFrameWithItsFirstTickDone) {
    ProbeScene t(R"({"objects": [
        {"name": "crash", "components": [{"type": "Probe", "label": "crash"}]},
        {"name": "panel", "active": false, "components": [{"type": "Probe", "label": "panel"}],
         "children": [{"name": "restart", "position": [100, 1000], "components": [
            {"type": "UiRect", "size": [200, 100]},
            {"type": "Button", "on_click": [{"target": "panel", "behaviour": "Probe", "method": "ping"}]}]}]}
    ]})");
    // Gives the crash object its first frame before the hook is set. The panel is inactive, so its
    // own first tick is still to come.
    t.frames(1);
    Probe* crash = t.object("crash").get<Probe>();
    // Switches the panel on from inside the physics step, which is later in the frame than the
    // handling of presses.
    crash->on_physics_hook = [&](Probe&) { t.object("panel").set_active(true); };
    InputState& in = t.world->input();
    auto tap = [&] {
        in.begin_frame();
        in.pointer = {100, 1000};
        // Both edges in one frame make a complete tap, so each call can click by itself.
        in.pointer_went_down = in.pointer_went_up = true;
        t.frames(1);
    };
    tap();
    crash->on_physics_hook = nullptr;
    auto panel = events_of("panel");
    EXPECT_EQ(std::count(panel.begin(), panel.end(), "ping"), 0) << "the tap came before the panel";
    tap();
    // The log is fetched again because the earlier result was taken before the second tap.
    panel = events_of("panel");
    auto first = std::find(panel.begin(), panel.end(), "first");
    auto ping = std::find(panel.begin(), panel.end(), "ping");
    ASSERT_NE(ping, panel.end()) << "the next tap clicked the button";
    // Both iterators point into the same vector, so their order is the order of the events. If
    // "first" were absent its iterator would be the end, and this check would fail.
    EXPECT_LT(first, ping) << "first tick before the click";
    EXPECT_EQ(std::count(panel.begin(), panel.end(), "first"), 1);
}

}  // namespace
}  // namespace zv::test
