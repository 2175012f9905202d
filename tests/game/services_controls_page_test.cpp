// The CONTROLS pages: each box shows its control's keys or pad buttons, a press on it asks for
// the next key or button and shows that it waits; a wait ends when the pages go; without keys
// to change the boxes stay blank and do nothing.
#include "services/controls_page.h"

#include <map>
#include <optional>
#include <utility>

#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr const char* kPage = R"({"objects": [
    {"name": "up_keys", "components": [{"type": "TextLabel"}]},
    {"name": "up_pad", "components": [{"type": "TextLabel"}]},
    {"name": "fire_keys", "components": [{"type": "TextLabel"}]},
    {"name": "video_pad", "components": [{"type": "TextLabel"}]},
    {"name": "shown_page", "components": [{"type": "UiRect"}], "children": [
        {"name": "up_key_box", "components": [{"type": "binding_box", "control": "up", "label": "up_keys"}]},
        {"name": "up_pad_box", "components": [{"type": "binding_box", "control": "up", "pad": true,
            "label": "up_pad"}]},
        {"name": "fire_key_box", "components": [{"type": "binding_box", "control": "fire", "label": "fire_keys"}]}]},
    {"name": "other_page", "components": [{"type": "UiRect"}], "children": [
        {"name": "video_pad_box", "components": [{"type": "binding_box", "control": "video", "pad": true,
            "label": "video_pad"}]}]},
    {"name": "pages", "components": [{"type": "controls_page", "pages": ["shown_page", "other_page"]}]}]})";

// What drives each control; a choice waits until `press` names the key or button.
class FakeChooser final : public KeyChooser {
public:
    using Binding = std::pair<std::string, BindingKind>;
    std::string bound_to(const std::string& control, BindingKind kind) const override {
        auto found = bound.find({control, kind});
        return found == bound.end() ? "" : found->second;
    }
    void choose(const std::string& control, BindingKind kind) override { wait = {{control, kind}}; }
    bool choosing(const std::string& control, BindingKind kind) const override {
        return wait == std::optional<Binding>({control, kind});
    }
    bool waiting() const override { return wait.has_value(); }
    void cancel() override { wait.reset(); }
    void press(const std::string& name) {
        bound[*wait] = name;
        wait.reset();
    }
    std::map<Binding, std::string> bound{{{"up", BindingKind::Key}, "Up, W"},
                                         {{"up", BindingKind::PadButton}, "D-UP"},
                                         {{"fire", BindingKind::Key}, "Space"}};
    std::optional<Binding> wait;
};

class ControlsPage : public ::testing::Test {
protected:
    void SetUp() override {
        t.add_scene(1, "1", kPage);
        t.load(1);
    }
    void TearDown() override { t.world->platform().key_chooser = nullptr; }
    std::string shown(const char* label) { return t.object(label).get<TextLabel>()->text; }
    void choose(const char* box) { t.object(box).get<binding_box>()->choose(); }

    TestWorld t{register_game_classes};
    FakeChooser chooser;
};

TEST_F(ControlsPage, ABoxWaitsForItsKeyOrButtonAndThenShowsIt) {
    t.world->platform().key_chooser = &chooser;
    t.frames(1);
    EXPECT_EQ(shown("up_keys"), "Up, W");
    EXPECT_EQ(shown("up_pad"), "D-UP");
    EXPECT_EQ(shown("fire_keys"), "Space");
    EXPECT_EQ(shown("video_pad"), binding_box::kNothing);
    struct Case {
        const char* box;
        const char* label;
        std::optional<FakeChooser::Binding> asked;
        const char* waiting;
        const char* pressed;
    } cases[] = {
        {"fire_key_box", "fire_keys", {{"fire", BindingKind::Key}}, binding_box::kWaitingKey, "Left Ctrl"},
        {"up_pad_box", "up_pad", {{"up", BindingKind::PadButton}}, binding_box::kWaitingButton, "Y"},
        {"video_pad_box", "video_pad", {{"video", BindingKind::PadButton}}, binding_box::kWaitingButton, "X"},
    };
    for (const Case& c : cases) {
        choose(c.box);
        EXPECT_EQ(chooser.wait, c.asked) << c.box;
        EXPECT_EQ(shown(c.label), c.waiting) << c.box << ": at once, not a frame later";
        EXPECT_EQ(shown("up_keys"), "Up, W") << c.box << ": the keys of up wait for nothing";
        chooser.press(c.pressed);
        t.frames(1);
        EXPECT_EQ(shown(c.label), c.pressed) << c.box;
    }
}

// A box chosen while another waits takes the wait over; the first shows its own again.
TEST_F(ControlsPage, AnotherBoxTakesTheWaitOver) {
    t.world->platform().key_chooser = &chooser;
    choose("up_key_box");
    choose("up_pad_box");
    t.frames(1);
    EXPECT_EQ(shown("up_keys"), "Up, W");
    EXPECT_EQ(shown("up_pad"), binding_box::kWaitingButton);
}

// A box left waiting when a page comes or goes takes no key later (in flight, Space fires as
// ever; a box out of sight under the other page gets none), also while a page still shows;
// while the pages stay as they are, it waits on.
TEST_F(ControlsPage, TheWaitEndsWhenAPageComesOrGoes) {
    t.world->platform().key_chooser = &chooser;
    struct Case {
        const char* page;
        bool shown_before, shown_after;  // the other page stays shown
    } cases[] = {{"shown_page", true, false}, {"other_page", true, false}, {"other_page", false, true}};
    for (const Case& c : cases) {
        t.object("shown_page").set_active(true);
        t.object("other_page").set_active(true);
        t.object(c.page).set_active(c.shown_before);
        t.frames(1);
        choose("up_key_box");
        t.frames(1);
        EXPECT_TRUE(chooser.waiting()) << c.page << ": still waiting while the pages stay";
        t.object(c.page).set_active(c.shown_after);
        t.frames(1);
        EXPECT_FALSE(chooser.waiting()) << c.page << (c.shown_after ? " came" : " went");
    }
    t.object("shown_page").set_active(false);
    t.object("other_page").set_active(false);
    t.frames(1);
    choose("up_key_box");  // a wait asked for with no page shown (not from a box) ends too
    t.frames(1);
    EXPECT_FALSE(chooser.waiting());
}

// A long name goes on two lines, broken nearest its middle at a blank or where a word of its
// own begins; short ones, and long ones with no such place, stay on one.
TEST(BindingBox, ALongNameGoesOnTwoLines) {
    const std::pair<const char*, const char*> cases[] = {
        {"Space", "Space"},
        {"Right, D", "Right, D"},
        {"Keypad Enter", "Keypad Enter"},
        {"Keypad MemSubtract", "Keypad\nMemSubtract"},
        {"Left Shift, Right Shift", "Left Shift,\nRight Shift"},
        {"AudioFastForward", "AudioFast\nForward"},
        {"KBDIllumToggle", "KBDIllum\nToggle"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"D-LEFT, D-RIGHT, A", "D-LEFT,\nD-RIGHT, A"},
    };
    for (auto [names, shown] : cases) EXPECT_EQ(binding_box::fitted(names), shown) << names;
}

TEST_F(ControlsPage, WithoutKeysToChangeTheBoxesAreBlankAndDoNothing) {
    t.frames(1);
    choose("up_key_box");
    t.frames(1);
    EXPECT_EQ(shown("up_keys"), "");
    EXPECT_EQ(shown("up_pad"), "");
}

}  // namespace
}  // namespace zv::test
