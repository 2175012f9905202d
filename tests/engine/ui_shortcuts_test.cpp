// The flight's shortcut keys: each presses the one button named by its action, as a tap on
// that button would, and only where such a tap would reach it.
#include <functional>

#include "engine/ui.h"
#include "platform/components.h"
#include "support/probe_scene.h"

namespace zv::test {
namespace {

// A shield and an aircraft button, and a panel that can cover the aircraft button.
const char* kShop = R"({"objects": [
    {"name": "target", "components": [{"type": "Probe", "label": "target"}]},
    {"name": "blue", "position": [52, 246], "components": [
        {"type": "UiRect", "size": [92, 112]}, {"type": "Probe", "label": "blue"},
        {"type": "Button", "action": "shield_blue",
         "on_click": [{"target": "target", "behaviour": "Probe", "method": "ping"}]}]},
    {"name": "plane", "position": [668, 246], "components": [
        {"type": "UiRect", "size": [92, 112]}, {"type": "Probe", "label": "plane"},
        {"type": "Button", "action": "aircraft_1",
         "on_click": [{"target": "target", "behaviour": "Probe", "method": "pong"}]}]},
    {"name": "panel", "position": [600, 300], "active": false, "components": [
        {"type": "UiRect", "size": [300, 300], "blocks_pointer": true}]}
]})";

// What a probe was asked, leaving out the ticks every behaviour gets.
std::vector<std::string> asked(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& e : events_of(label))
        if (e == "ping" || e == "pong" || e == "down" || e == "up") out.push_back(e);
    return out;
}

// The key goes down in one frame and up in the next; what the target was asked, and whether
// any frame took a press as a tap anywhere (which fires in control mode 2).
struct Outcome {
    std::vector<std::string> calls;
    bool tapped = false;
};

Outcome press_key(TestWorld& t, Action key) {
    InputState& in = t.world->input();
    Outcome out;
    for (bool down : {true, false, false}) {
        in.begin_frame();
        if (down || in.action_held(key)) in.press(key, down);
        t.frames(1);
        out.tapped = out.tapped || !t.world->frame_presses().empty();
    }
    out.calls = asked("target");
    return out;
}

TEST(UiShortcuts, AKeyPressesItsButtonOnlyWhereATapWouldReachIt) {
    struct Case {
        const char* what;
        Action key;
        std::function<void(TestWorld&)> before;
        std::vector<std::string> calls;
    } cases[] = {
        {"the blue shield's key", Action::ShieldBlue, [](TestWorld&) {}, {"ping"}},
        {"the aircraft's key", Action::Aircraft1, [](TestWorld&) {}, {"pong"}},
        {"a button under a panel", Action::Aircraft1,
         [](TestWorld& t) { t.object("panel").set_active(true); }, {}},
        {"a hidden button", Action::ShieldBlue, [](TestWorld& t) { t.object("blue").set_active(false); },
         {}},
        {"a switched-off button", Action::ShieldBlue,
         [](TestWorld& t) { t.object("blue").get<Button>()->enabled = false; }, {}},
        {"a key with no button on screen", Action::Video, [](TestWorld&) {}, {}},
    };
    for (const Case& c : cases) {
        ProbeScene t(kShop);
        c.before(t);
        Outcome out = press_key(t, c.key);
        EXPECT_EQ(out.calls, c.calls) << c.what;
        EXPECT_FALSE(out.tapped) << c.what << ": a shortcut is no tap anywhere";
    }
}

// The button is held while its key is, as under a finger, and clicks when the key goes up.
TEST(UiShortcuts, TheButtonClicksWhenItsKeyGoesUp) {
    ProbeScene t(kShop);
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::ShieldBlue, true);
    t.frames(1);
    in.begin_frame();
    t.frames(2);
    EXPECT_EQ(asked("blue"), std::vector<std::string>{"down"});
    EXPECT_TRUE(asked("target").empty());
    in.begin_frame();
    in.press(Action::ShieldBlue, false);
    t.frames(1);
    EXPECT_EQ(asked("blue"), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(asked("target"), std::vector<std::string>{"ping"});
    EXPECT_TRUE(asked("plane").empty());
}

}  // namespace
}  // namespace zv::test
