// Buttons without a mouse: the focus of keys and pads moves between the buttons of a screen
// that take it, Enter, Space or A press the focused one, Escape or B the back button, and a
// shown panel is the screen.
#include "engine/ui_focus.h"
#include "engine/ui_input.h"

#include "platform/components.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// A column of three buttons that take the focus (the middle one is the way back), one beside
// them that does not (the fire button of a flight), and a panel, hidden, with two more.
std::string button(const std::string& name, int x, int y, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "components": [{"type": "UiRect", "size": [200, 100]},
        {"type": "Button")" + extra + R"(, "on_click": [{"target": "clicks", "behaviour": "Probe",
         "method": "ping"}]}, {"type": "Probe", "label": ")" + name + R"("}]})";
}

const std::string kScene = R"({"objects": [
    {"name": "clicks", "components": [{"type": "Probe", "label": "clicks"}]},)" +
    button("top", 360, 300, R"(, "focus": true)") + "," +
    button("middle", 360, 500, R"(, "focus": true, "back": true)") + "," +
    button("bottom", 360, 700, R"(, "focus": true)") + "," +
    button("fire", 600, 500, R"(, "action": "fire")") + R"(,
    {"name": "panel", "active": false, "position": [360, 640], "components": [
        {"type": "UiRect", "size": [600, 800], "blocks_pointer": true}], "children": [)" +
    button("yes", 0, -100, R"(, "focus": true)") + "," +
    button("no", 0, 100, R"(, "focus": true, "back": true)") + R"(]}
]})";

class KeyFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.add_scene(0, "a", kScene);
        t.load(0);
        Probe::events().clear();
    }
    // One frame with the stick at `axes` and these actions tapped (down now, up next frame).
    void frame(Vec2 axes = {}, std::initializer_list<Action> taps = {}) {
        InputState& in = t.world->input();
        in.begin_frame();
        in.stick_axes = axes;
        for (Action a : taps) in.press(a, true);
        t.frames(1);
        in.begin_frame();
        for (Action a : taps) in.press(a, false);
        in.stick_axes = {};
        t.frames(1);
    }
    std::string focused() {
        GameObject* f = ui_input(*t.world).key_focus.focused.get();
        return f ? f->name : "";
    }
    // The buttons that were pressed, in order ("label:down" of the probes).
    std::vector<std::string> pressed() {
        std::vector<std::string> out;
        for (const std::string& e : Probe::events())
            if (e.size() > 5 && e.substr(e.size() - 5) == ":down") out.push_back(e.substr(0, e.size() - 5));
        return out;
    }

    TestWorld t{register_probe};
};

TEST_F(KeyFocusTest, TheStickMovesTheFocusAlongTheButtonsThatTakeIt) {
    frame();
    EXPECT_EQ(focused(), "top") << "the first button of the screen";
    EXPECT_FALSE(ui_input(*t.world).key_focus.visible) << "not shown before a key is used";
    struct Step {
        Vec2 axes;
        const char* focused;
    } steps[] = {
        {{0, -1}, "top"},     // the first push shows where the focus is
        {{0, -1}, "middle"},  // down
        {{1, 0}, "middle"},   // right: the fire button does not take the focus
        {{0, -1}, "bottom"},
        {{0, -1}, "bottom"},  // nothing further down
        {{0, 1}, "middle"},   // up
    };
    for (const Step& s : steps) {
        frame(s.axes);
        EXPECT_EQ(focused(), s.focused) << s.axes.x << "," << s.axes.y;
    }
    EXPECT_TRUE(ui_input(*t.world).key_focus.visible);
}

TEST_F(KeyFocusTest, AHeldStickMovesTheFocusOnce) {
    frame({0, -1});
    InputState& in = t.world->input();
    for (int i = 0; i < 10; ++i) {
        in.begin_frame();
        in.stick_axes = {0, -1};
        t.frames(1);
    }
    EXPECT_EQ(focused(), "middle");
}

TEST_F(KeyFocusTest, ConfirmOrFirePressesTheFocusedButtonAndNothingElse) {
    for (Action key : {Action::Confirm, Action::Fire}) {
        Probe::events().clear();
        frame({}, {key});
        EXPECT_EQ(pressed(), std::vector<std::string>{"top"}) << "the fire key does not fire";
        auto clicks = events_of("clicks");
        EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "ping"), 1) << "and it clicks";
    }
}

TEST_F(KeyFocusTest, BackOrEscapePressesTheBackButton) {
    for (Action key : {Action::Back, Action::Settings}) {
        Probe::events().clear();
        frame({}, {key});
        EXPECT_EQ(pressed(), std::vector<std::string>{"middle"});
    }
}

TEST_F(KeyFocusTest, AShownPanelIsTheScreen) {
    frame({0, -1});
    frame({0, -1});
    ASSERT_EQ(focused(), "middle");
    t.object("panel").set_active(true);
    frame();
    EXPECT_EQ(focused(), "yes");
    frame({0, 1});
    frame({0, 1});
    EXPECT_EQ(focused(), "yes") << "nothing above it on the panel";
    frame({}, {Action::Back});
    frame({}, {Action::Confirm});
    EXPECT_EQ(pressed(), (std::vector<std::string>{"no", "yes"}));
}

// The button that a panel covered gets the focus back when the panel goes (NO of a question
// returns to the button that asked); a button hidden meanwhile does not.
TEST_F(KeyFocusTest, APanelThatGoesGivesTheFocusBack) {
    frame({0, -1});
    frame({0, -1});
    ASSERT_EQ(focused(), "middle");
    t.object("panel").set_active(true);
    frame();
    ASSERT_EQ(focused(), "yes");
    t.object("panel").set_active(false);
    frame();
    EXPECT_EQ(focused(), "middle");
    t.object("panel").set_active(true);
    frame();
    t.object("middle").set_active(false);
    t.object("panel").set_active(false);
    frame();
    EXPECT_EQ(focused(), "top") << "the screen's first button";
}

TEST_F(KeyFocusTest, WithoutButtonsToFocusTheKeysGoToTheFlight) {
    for (const char* name : {"top", "middle", "bottom"}) t.object(name).set_active(false);
    frame({}, {Action::Fire});
    EXPECT_EQ(pressed(), std::vector<std::string>{"fire"});
    EXPECT_EQ(focused(), "");
}

TEST_F(KeyFocusTest, APointerPressHidesTheFocus) {
    frame({0, -1});
    ASSERT_TRUE(ui_input(*t.world).key_focus.visible);
    InputState& in = t.world->input();
    in.begin_frame();
    in.pointer = {50, 50};
    in.pointer_went_down = in.pointer_held = true;
    t.frames(1);
    EXPECT_FALSE(ui_input(*t.world).key_focus.visible);
}

// A direction key is a press: one that goes down and up between two frames still moves the
// focus, two such presses move it twice, and a key (which moves the stick too) moves it once.
TEST_F(KeyFocusTest, EachPressOfADirectionKeyMovesTheFocusOnce) {
    frame({0, -1});  // shows the focus on "top"
    InputState& in = t.world->input();
    in.begin_frame();
    in.press(Action::Down, true);
    in.press(Action::Down, false);
    t.frames(1);
    EXPECT_EQ(focused(), "middle");
    in.begin_frame();
    for (int i = 0; i < 2; ++i) {
        in.press(Action::Up, true);
        in.press(Action::Up, false);
    }
    in.press(Action::Down, true);
    in.stick_axes = {0, -1};  // the key moves the stick as well
    t.frames(1);
    EXPECT_EQ(focused(), "middle") << "up twice from middle stops at top, then down once";
    for (int i = 0; i < 5; ++i) {
        in.begin_frame();
        t.frames(1);  // held
    }
    in.begin_frame();
    in.press(Action::Down, false);
    in.stick_axes = {};
    t.frames(1);
    EXPECT_EQ(focused(), "middle");
}

// Sideways the focus goes to a neighbour of its row, and stays put where the row has none:
// it does not jump to the nearest button of another row.
TEST(KeyFocusRows, ASidewaysPushKeepsToTheRow) {
    TestWorld t{register_probe};
    t.add_scene(0, "rows", R"({"objects": [
        {"name": "clicks", "components": [{"type": "Probe", "label": "clicks"}]},)" + button("left", 200, 300, R"(, "focus": true)") + "," +
                               button("right", 500, 320, R"(, "focus": true)") + "," +
                               button("below", 350, 600, R"(, "focus": true)") + "]}");
    t.load(0);
    InputState& in = t.world->input();
    auto push = [&](Vec2 axes) {
        in.begin_frame();
        in.stick_axes = axes;
        t.frames(1);
        in.begin_frame();
        in.stick_axes = {};
        t.frames(1);
        GameObject* f = ui_input(*t.world).key_focus.focused.get();
        return f ? f->name : "";
    };
    push({1, 0});  // shows the focus on "left"
    EXPECT_EQ(push({1, 0}), "right") << "the row's neighbour, a little lower";
    EXPECT_EQ(push({0, -1}), "below");
    EXPECT_EQ(push({1, 0}), "below") << "no neighbour in its row";
    EXPECT_EQ(push({-1, 0}), "below");
    EXPECT_EQ(push({0, 1}), "right") << "up goes on to the nearest above";
}

}  // namespace
}  // namespace zv::test
