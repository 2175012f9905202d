// The CONTROLS page: each row shows its control's keys, a press on it asks for the next key
// and shows that it waits; without a keyboard to change the rows stay blank and do nothing.
#include "services/controls_page.h"

#include <map>

#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr const char* kPage = R"({"objects": [
    {"name": "up_keys", "components": [{"type": "TextLabel"}]},
    {"name": "fire_keys", "components": [{"type": "TextLabel"}]},
    {"name": "shown_page", "components": [{"type": "UiRect"}]},
    {"name": "page", "components": [{"type": "controls_page", "page": "shown_page", "up_keys": "up_keys",
        "fire_keys": "fire_keys"}]}]})";

// Keys by control; a choice waits until `press` names the key.
class FakeChooser final : public KeyChooser {
public:
    std::string keys_of(const std::string& control) const override {
        auto found = keys.find(control);
        return found == keys.end() ? "" : found->second;
    }
    void choose(const std::string& control) override { waiting = control; }
    bool choosing(const std::string& control) const override { return waiting == control; }
    void cancel() override { waiting.clear(); }
    void press(const std::string& key) {
        keys[waiting] = key;
        waiting.clear();
    }
    std::map<std::string, std::string> keys{{"up", "Up, W"}, {"fire", "Space"}};
    std::string waiting;
};

class ControlsPage : public ::testing::Test {
protected:
    void SetUp() override {
        t.add_scene(1, "1", kPage);
        t.load(1);
        page = t.object("page").get<controls_page>();
    }
    std::string shown(const char* label) { return t.object(label).get<TextLabel>()->text; }

    TestWorld t{register_game_classes};
    controls_page* page = nullptr;
};

TEST_F(ControlsPage, ARowWaitsForItsKeyAndThenShowsIt) {
    FakeChooser chooser;
    t.world->platform().key_chooser = &chooser;
    t.frames(1);
    EXPECT_EQ(shown("up_keys"), "Up, W");
    EXPECT_EQ(shown("fire_keys"), "Space");
    page->choose_fire();
    EXPECT_EQ(chooser.waiting, "fire");
    EXPECT_EQ(shown("fire_keys"), controls_page::kWaiting) << "at once, not a frame later";
    EXPECT_EQ(shown("up_keys"), "Up, W");
    chooser.press("Left Ctrl");
    t.frames(1);
    EXPECT_EQ(shown("fire_keys"), "Left Ctrl");
    t.world->platform().key_chooser = nullptr;
}

// A row left waiting when the page goes takes no key later (in flight, Space fires as ever).
TEST_F(ControlsPage, TheWaitEndsWhenThePageGoes) {
    FakeChooser chooser;
    t.world->platform().key_chooser = &chooser;
    page->choose_left();
    t.frames(1);
    EXPECT_EQ(chooser.waiting, "left") << "still waiting while the page shows";
    t.object("shown_page").set_active(false);
    t.frames(1);
    EXPECT_EQ(chooser.waiting, "");
    t.world->platform().key_chooser = nullptr;
}

TEST_F(ControlsPage, WithoutAKeyboardToChangeTheRowsAreBlankAndDoNothing) {
    t.frames(1);
    page->choose_up();
    t.frames(1);
    EXPECT_EQ(shown("up_keys"), "");
}

}  // namespace
}  // namespace zv::test
