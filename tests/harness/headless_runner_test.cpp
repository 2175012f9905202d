// The headless runner draws and sounds nothing itself: the program lends it a screenshot
// function and an audio clock, and the runner calls them in step with its frames.
#include "harness/headless_runner.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace zv::test {
namespace {

const char* kEmptyScene = R"({"objects": []})";

// A world with one empty scene loaded.
struct RunnerWorld {
    RunnerWorld() {
        t.add_scene(0, "a", kEmptyScene);
        t.load(0);
    }
    TestWorld t;
};

TEST(HeadlessRunner, AdvancesTheLentAudioOnceAFrameByTheFrameTime) {
    RunnerWorld w;
    HeadlessRun run;
    run.frames = 30;
    run.frame_time = 1.0 / 30;
    std::vector<double> steps;
    run.advance_audio = [&](double seconds) { steps.push_back(seconds); };
    ASSERT_EQ(run_headless(*w.t.world, run), 0);
    EXPECT_EQ(steps, std::vector<double>(30, 1.0 / 30));
}

TEST(HeadlessRunner, TakesScriptAndEndScreenshotsWithTheLentFunction) {
    RunnerWorld w;
    HeadlessRun run;
    run.frames = 10;
    run.script = {{0.05, 1, "screenshot", {"during.png"}}};
    run.screenshot_at_end = "end.png";
    std::vector<std::string> paths;
    run.screenshot = [&](World& world, const std::string& path, std::string&) {
        EXPECT_EQ(&world, w.t.world.get());
        paths.push_back(path);
        return true;
    };
    ASSERT_EQ(run_headless(*w.t.world, run), 0);
    EXPECT_EQ(paths, (std::vector<std::string>{"during.png", "end.png"}));
}

TEST(HeadlessRunner, AScreenshotThatCannotBeWrittenEndsTheRunWithItsReason) {
    struct Case {
        bool lent;            // whether the program lent a screenshot function
        const char* message;  // what the run says on standard error
    };
    for (const Case& c : {Case{true, "zorvatel: cannot write screenshot end.png: disk full\n"},
                          Case{false, "zorvatel: cannot write screenshot end.png: this run cannot draw\n"}}) {
        RunnerWorld w;
        HeadlessRun run;
        run.frames = 2;
        run.screenshot_at_end = "end.png";
        if (c.lent)
            run.screenshot = [](World&, const std::string&, std::string& reason) {
                reason = "disk full";
                return false;
            };
        ::testing::internal::CaptureStderr();
        int code = run_headless(*w.t.world, run);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(code, 2);
    }
}

}  // namespace
}  // namespace zv::test
