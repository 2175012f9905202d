// Input scripts with several fingers: a finger number on down, move, up and tap, the first
// finger down as the primary pointer, and each finger pressing the control under it.
#include "harness/automation.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

const char* kTwoButtons = R"({"objects": [
    {"name": "left", "position": [100, 1000], "components": [
        {"type": "UiRect", "size": [100, 100]}, {"type": "Probe", "label": "left"},
        {"type": "Button"}]},
    {"name": "right", "position": [600, 1000], "components": [
        {"type": "UiRect", "size": [100, 100]}, {"type": "Probe", "label": "right"},
        {"type": "Button"}]}]})";

// Only the pointer downs and ups a probe got.
std::vector<std::string> pointer_events(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& e : events_of(label))
        if (e == "down" || e == "up") out.push_back(e);
    return out;
}

// Runs a script one frame per 1/60 s, as the headless runner does.
void run_script(TestWorld& t, const std::string& text, int frames) {
    std::string error;
    auto events = parse_script(text, "input.txt", error);
    ASSERT_TRUE(events) << error;
    std::vector<ScriptEvent> follow_up;
    std::size_t next = 0;
    for (int frame = 0; frame < frames; ++frame) {
        InputState& in = t.world->input();
        in.begin_frame();
        std::vector<ScriptEvent> due;
        due.swap(follow_up);
        for (auto& e : due) apply_event(e, *t.world, follow_up);
        double now = frame / 60.0;
        while (next < events->size() && (*events)[next].time <= now + 1e-9) {
            EventOutcome out = apply_event((*events)[next++], *t.world, follow_up);
            ASSERT_TRUE(out.error.empty()) << out.error;
        }
        t.frames(1);
    }
}

TEST(ScriptFingers, TwoFingersHoldAndTapTheirOwnControls) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kTwoButtons);
    t.load(0);
    run_script(t,
               "0.0 down 100 1000 1\n"   // finger 1 holds the left button
               "0.1 tap 600 1000 2\n"    // finger 2 taps the right one
               "0.2 move 120 990 1\n",   // finger 1 slides, still on its button
               20);
    EXPECT_EQ(pointer_events("right"), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(pointer_events("left"), (std::vector<std::string>{"down"}));
    const InputState& in = t.world->input();
    EXPECT_TRUE(in.pointer_held) << "finger 1 is the primary pointer";
    EXPECT_FLOAT_EQ(in.pointer.x, 120);
    EXPECT_EQ(in.touch_count, 1);
}

TEST(ScriptFingers, APointerEventWithoutANumberIsFingerOne) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", kTwoButtons);
    t.load(0);
    run_script(t, "0.0 down 100 1000\n0.1 down 600 1000 2\n0.2 up 100 1000 1\n", 20);
    EXPECT_EQ(pointer_events("left"), (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(pointer_events("right"), (std::vector<std::string>{"down"}));
    EXPECT_FALSE(t.world->input().pointer_held) << "finger 2 does not become the pointer";
    EXPECT_EQ(t.world->input().touch_count, 1);
}

TEST(ScriptFingers, AFingerNumberOutOfRangeIsAClearError) {
    for (const char* line : {"0 down 1 2 0\n", "0 tap 1 2 11\n", "0 up 1 2 1.5\n", "0 move 1 2 x\n"}) {
        std::string error;
        EXPECT_FALSE(parse_script(line, "input.txt", error)) << line;
        EXPECT_NE(error.find("input.txt:1:"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(parse_script("0 down 1 2 10\n0 move 3 4\n", "input.txt", error)) << error;
}

}  // namespace
}  // namespace zv::test
