// The record of a run: a frame's input written as its changes reads back to the input the game
// saw, edges included (a tap between two frames, a key held from before the run), and a file
// that is not a record is refused with the line that is wrong.
#include <gtest/gtest.h>

#include <functional>

#include "run/run_record.h"

namespace zv {
namespace {

// What the game sees in a frame: the fields a behaviour reads.
bool same_input(const InputState& a, const InputState& b) {
    // The enum's values index the arrays and Action::Count is the bound, so an action placed
    // before Count is compared here without a change to the loop.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i)
        if (a.held[i] != b.held[i] || a.went_down[i] != b.went_down[i] || a.went_up[i] != b.went_up[i] ||
            a.presses[i] != b.presses[i])
            return false;
    // The sizes must match before the loop, which indexes both lists by the size of the first; a
    // shorter second list would be read past its end.
    if (a.other_fingers.size() != b.other_fingers.size()) return false;
    // Fingers are paired by their place in the list, so the same fingers in another order count as
    // a different input.
    for (std::size_t i = 0; i < a.other_fingers.size(); ++i) {
        const Finger &f = a.other_fingers[i], &g = b.other_fingers[i];
        if (f.id != g.id || f.at.x != g.at.x || f.at.y != g.at.y || f.went_down != g.went_down ||
            f.went_up != g.went_up || f.held != g.held)
            return false;
    }
    // Floats are compared with == and no tolerance, so a record passes only if its text carries
    // each coordinate and axis exactly.
    return a.pointer_went_down == b.pointer_went_down && a.pointer_went_up == b.pointer_went_up &&
           a.pointer_held == b.pointer_held && a.pointer.x == b.pointer.x && a.pointer.y == b.pointer.y &&
           a.touch_count == b.touch_count && a.pointer_finger == b.pointer_finger &&
           a.stick_axes.x == b.stick_axes.x && a.stick_axes.y == b.stick_axes.y &&
           a.acceleration.x == b.acceleration.x && a.acceleration.y == b.acceleration.y &&
           a.acceleration.z == b.acceleration.z && a.device == b.device;
}

// One case of the read-back test. Each function runs after begin_frame, and an empty one stands
// for a frame in which nothing arrives.
struct Frames {
    const char* name;
    std::vector<std::function<void(InputState&)>> frames;  // what the backend does in each frame
};

// Three states run side by side: live takes the backend's calls, before is what the next frame
// starts from, and replayed is built from tokens alone. They are carried from frame to frame
// within a case, so a change lost in one frame can also show in a later one.
TEST(RunRecord, EachFramesChangesReadBackToTheInputTheGameSaw) {
    const std::vector<Frames> cases = {
        {"a key pressed, held, let go", {[](InputState& in) { in.press(Action::Fire, true); }, [](InputState&) {},
                                         [](InputState& in) { in.press(Action::Fire, false); }}},
        {"a key tapped between two frames", {[](InputState& in) {
             // The key is up at both ends of the frame, so a comparison of held alone would find
             // no change; the tap has to come through the edges and the press count.
             in.press(Action::Fire, true);
             in.press(Action::Fire, false);
         }}},
        {"a key tapped twice between two frames", {[](InputState& in) {
             // Two whole taps fall in one frame, so a record that noted only that the key had been
             // tapped would lose one of the presses.
             for (int i = 0; i < 2; ++i) {
                 in.press(Action::Settings, true);
                 in.press(Action::Settings, false);
             }
         }}},
        {"let go and pressed again in one frame", {[](InputState& in) { in.press(Action::Left, true); },
                                                   [](InputState& in) {
                                                       // The reverse of a tap: the key is down at both ends
                                                       // of the frame, with the release coming before the
                                                       // press.
                                                       in.press(Action::Left, false);
                                                       in.press(Action::Left, true);
                                                   }}},
        {"a click between two frames", {[](InputState& in) {
             // Down and up come at the same point, so the click is known by its edges and not by a
             // movement.
             in.mouse_down({100.25f, 200});
             in.mouse_up({100.25f, 200});
         }}},
        {"a drag", {[](InputState& in) { in.finger_down(7, {10, 20}); },
                    [](InputState& in) { in.finger_move(7, {11.125f, 19.5f}); },
                    [](InputState& in) { in.finger_up(7, {12, 19}); }}},
        {"a second finger", {[](InputState& in) { in.finger_down(1, {10, 20}); },
                             [](InputState& in) { in.finger_down(2, {500, 900}); },
                             [](InputState& in) { in.finger_up(2, {501, 901}); },
                             [](InputState& in) { in.finger_up(1, {10, 20}); }}},
        {"stick, tilt and device", {[](InputState& in) {
             // These fields are assigned directly, with no press or finger call. The third and the
             // 1e-7 need the float's full precision in the text: 0.333333 would read back as
             // another float and fail the exact comparison.
             in.stick_axes = {-1, 0.333333343f};
             in.acceleration = {0.5f, -0.25f, 1e-7f};
             in.device = InputDevice::Gamepad;
         }}},
    };
    for (const Frames& c : cases) {
        // All three start as default input, so the first frame's changes are taken against a state
        // where nothing has happened yet.
        InputState live, before, replayed;
        int reward = 0;
        // A case of three frames runs four times. In the last one f equals the size, so the check
        // below skips the call, and an edge left over from the frame before would show as a
        // difference.
        for (std::size_t f = 0; f < c.frames.size() + 1; ++f) {  // and one frame of nothing after
            live.begin_frame();
            if (f < c.frames.size()) c.frames[f](live);
            // The tokens are made once the frame's calls are done, so they describe the frame's
            // outcome as the game would see it.
            std::vector<std::string> tokens = input_changes(before, live);
            // The replayed side starts its frame before the tokens are applied, in the same order
            // as live did with its calls; otherwise the last frame's edges would mix with this
            // one's.
            replayed.begin_frame();
            // A refused token ends the test here, since comparing a half-applied frame would say
            // little. The reward is a required output that this test does not check.
            ASSERT_TRUE(apply_input_changes(tokens, replayed, reward)) << c.name;
            EXPECT_TRUE(same_input(live, replayed)) << c.name << ", frame " << f;
            // The finished frame is copied and then moved on by begin_frame, which is just what
            // live goes through at the top of the loop. The next input_changes therefore sees only
            // what the next frame's calls did.
            before = live;
            before.begin_frame();
        }
    }
}

// A valid record with something in each part. The refusal test edits its text by searching for
// pieces such as "start 2", "pref mode" and "bridges 7", so a value changed here must be changed
// there too.
RunRecord small_record() {
    RunRecord r;
    r.build = "0.1 scenes 00000000000000ff";
    r.first_level = 2;
    // Negative on purpose: the sign has to survive being written and read.
    r.cash = -3;
    r.prefs = {{"mode", 1}};
    // Field values are strings, so the long decimal is compared digit by digit and no rounding can
    // hide a loss.
    r.fields = {{"moveupautomatic.speed", "3.5"}, {"time.step_backlog", "0.0033333333333333335"}};
    // A stamp is a pair, and two entries may share its first number: {31, 0} is written "31" and
    // {31, 2} is written "31/2". Stamps must rise from line to line.
    r.input = {{{0, 0}, {"dev=1", "at=360,600"}}, {{31, 0}, {"fire=1"}}, {{31, 2}, {"fire=0", "stick=1,0"}}};
    r.events = {{412, "life 2"}, {1990, "scene 3"}};
    r.end = RunEnd{3456, 12840, 4, 7, 1};
    return r;
}

TEST(RunRecord, AFileReadsBackToTheRecordItWasWrittenFrom) {
    const RunRecord r = small_record();
    std::string problem;
    // Writing and reading are tested as a pair; parse_run_record puts its reason in problem, which
    // the assertion prints if nothing comes back.
    std::optional<RunRecord> back = parse_run_record(run_record_text(r), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->build, r.build);
    EXPECT_EQ(back->first_level, 2);
    EXPECT_EQ(back->cash, -3);
    EXPECT_EQ(back->prefs, r.prefs);
    EXPECT_EQ(back->fields, r.fields);
    EXPECT_EQ(back->input, r.input);
    EXPECT_EQ(back->events, r.events);
    EXPECT_EQ(back->end, r.end);
}

// Each case spoils the good text in one place, or replaces it, and expects both a refusal and a
// message that points to the cause.
TEST(RunRecord, TextThatIsNotARecordIsRefusedWithItsLine) {
    const std::string good = run_record_text(small_record());
    // Only the first match is replaced. If the piece is not in the text, find gives npos and
    // replace throws std::out_of_range, so a case that no longer fits the format fails instead of
    // testing undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The problem is a part of the expected message, not the whole of it.
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // Some cases differ by very little: "31/2" turned into "30" goes back behind 31, while "31"
    // repeats the stamp before it. The twenty nines are above the largest 64-bit integer, so that
    // number cannot simply be read into one.
    const std::vector<Case> cases = {
        {"empty", "", "cut short"},
        {"cut short in a line", good.substr(0, good.size() - 5), "cut short"},
        {"cut short before the events", good.substr(0, good.find("events\n")), "cut short"},
        {"another file", "zorvatel best runs 1\n", "line 1: it is not a run record"},
        {"no build", replaced("build ", "built "), "line 2"},
        {"a start level of 0", replaced("start 2", "start 0"), "line 3"},
        {"stamps out of order", replaced("31/2 ", "30 "), "not a frame of input"},
        {"the same stamp twice", replaced("31/2 ", "31 "), "not a frame of input"},
        {"an unknown token", replaced("fire=1", "jump=1"), "not a frame of input"},
        {"a token without a value", replaced("fire=1", "fire="), "not a frame of input"},
        {"a number that is not finite", replaced("stick=1,0", "stick=nan,0"), "not a frame of input"},
        {"a huge number", replaced("fire=1", "fire=1,99999999999999999999,0"), "not a frame of input"},
        {"a frame without tokens", replaced("31 fire=1", "31"), "not a frame of input"},
        {"a blank line", replaced("events\n", "\nevents\n"), "not a frame of input"},
        {"an unknown event", replaced("life 2", "jump 2"), "not an event"},
        {"events out of order", replaced("1990 scene", "1 scene"), "not an event"},
        {"a broken end", replaced("bridges 7", "bridges x"), "not the run's end"},
        {"a line after the end", good + "0 fire=1\n", "a line after the end"},
        {"a field with a blank value", replaced("speed 3.5", "speed 3.5 4"), "not a preference key or a field"},
        {"a bad pref name", replaced("pref mode", "pref mo/de"), "not a preference key or a field"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // search.
        std::string problem;
        EXPECT_FALSE(parse_run_record(c.text, problem)) << c.name;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

// A scene event may come on another step, as 198 for 200, but a life must be lost on the very same
// step. The texts, their number and their order must match for both kinds.
TEST(RunRecord, AReplayIsTheRunWhenItLosesEachLifeOnItsStepWhereverAScenesLoadingEnds) {
    const std::vector<RunEvent> run = {{100, "life 2"}, {200, "scene 2"}, {300, "life 1"}};
    struct Case {
        const char* what;
        std::vector<RunEvent> replay;
        bool same;
    };
    const Case cases[] = {
        {"as played", run, true},
        {"the scene shown two steps sooner", {{100, "life 2"}, {198, "scene 2"}, {300, "life 1"}}, true},
        {"a life lost a step later", {{101, "life 2"}, {200, "scene 2"}, {300, "life 1"}}, false},
        {"another scene", {{100, "life 2"}, {200, "scene 3"}, {300, "life 1"}}, false},
        {"a life fewer", {{100, "life 2"}, {200, "scene 2"}}, false},
        {"in another order", {{100, "life 2"}, {300, "life 1"}, {200, "scene 2"}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_events(run, c.replay), c.same) << c.what;
}

}  // namespace
}  // namespace zv
