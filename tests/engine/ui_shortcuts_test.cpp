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
         [](TestWorld& t) { t.object("blue").get<Button>()->set_enabled(false); }, {}},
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

// A modal panel owns the screen: beside it no tap and no shortcut key reaches the HUD's
// buttons (the settings button's key included), while its own buttons and anything drawn
// above it still work.
const char* kModal = R"({"objects": [
    {"name": "heard_gear", "components": [{"type": "Probe", "label": "gear"}]},
    {"name": "heard_blue", "components": [{"type": "Probe", "label": "blue"}]},
    {"name": "heard_over", "components": [{"type": "Probe", "label": "over"}]},
    {"name": "heard_resume", "components": [{"type": "Probe", "label": "resume"}]},
    {"name": "gear", "position": [686, 130], "components": [
        {"type": "UiRect", "size": [52, 52]}, {"type": "Image", "order": 20},
        {"type": "Button", "action": "settings",
         "on_click": [{"target": "heard_gear", "behaviour": "Probe", "method": "ping"}]}]},
    {"name": "blue", "position": [52, 246], "components": [
        {"type": "UiRect", "size": [92, 112]}, {"type": "Image", "order": 20},
        {"type": "Button", "action": "shield_blue",
         "on_click": [{"target": "heard_blue", "behaviour": "Probe", "method": "ping"}]}]},
    {"name": "over", "position": [360, 1200], "components": [
        {"type": "UiRect", "size": [100, 60]}, {"type": "Image", "order": 60},
        {"type": "Button", "on_click": [{"target": "heard_over", "behaviour": "Probe", "method": "ping"}]}]},
    {"name": "panel", "position": [360, 640], "components": [
        {"type": "UiRect", "size": [560, 720], "blocks_pointer": true, "modal": true},
        {"type": "Image", "order": 40}],
     "children": [{"name": "resume", "position": [0, -60], "components": [
        {"type": "UiRect", "size": [400, 100]}, {"type": "Image", "order": 42},
        {"type": "Button", "on_click": [{"target": "heard_resume", "behaviour": "Probe", "method": "ping"}]}]}]}
]})";

// The buttons that clicked, each pinging its own probe.
std::vector<std::string> clicks() {
    std::vector<std::string> out;
    for (const char* label : {"gear", "blue", "over", "resume"}) {
        auto events = events_of(label);
        if (std::find(events.begin(), events.end(), "ping") != events.end()) out.push_back(label);
    }
    return out;
}

void tap(TestWorld& t, Vec2 at) {
    InputState& in = t.world->input();
    for (bool down : {true, false}) {
        in.begin_frame();
        in.pointer = at;
        in.pointer_went_down = down;
        in.pointer_held = down;
        in.pointer_went_up = !down;
        t.frames(1);
    }
}

TEST(UiShortcuts, AModalPanelTakesEveryPressBesideIt) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&)> act;
        std::vector<std::string> clicks;
    } cases[] = {
        {"a tap on the settings button", [](TestWorld& t) { tap(t, {686, 130}); }, {}},
        {"the settings key", [](TestWorld& t) { press_key(t, Action::Settings); }, {}},
        {"a tap on the shop", [](TestWorld& t) { tap(t, {52, 246}); }, {}},
        {"the shop's key", [](TestWorld& t) { press_key(t, Action::ShieldBlue); }, {}},
        {"the panel's own button", [](TestWorld& t) { tap(t, {360, 580}); }, {"resume"}},
        {"a button drawn above the panel", [](TestWorld& t) { tap(t, {360, 1200}); }, {"over"}},
        {"the settings key once the panel is gone",
         [](TestWorld& t) {
             t.object("panel").set_active(false);
             press_key(t, Action::Settings);
         },
         {"gear"}},
    };
    for (const Case& c : cases) {
        ProbeScene t(kModal);
        c.act(t);
        EXPECT_EQ(clicks(), c.clicks) << c.what;
    }
}

}  // namespace
}  // namespace zv::test
