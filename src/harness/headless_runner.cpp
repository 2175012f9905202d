/*
 * Drives a world through scripted frames and reports by standard output, standard error and an
 * exit code. Each frame delivers the releases left by the one before, applies the script events
 * now due, then steps the world, advances the audio, records the trace and writes screenshots.
 * While the focus is away, frames are counted and events read, but nothing from the pilot onward
 * runs. An error inside the loop returns 2 at once, without the quit callbacks.
 */
#include "harness/headless_runner.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "harness/world_trace.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

namespace {

bool take_screenshot(World& world, const HeadlessRun& run, const std::string& path) {
    // Stands as the message when no screenshot function is lent; otherwise that function may
    // replace it.
    std::string reason = "this run cannot draw";
    if (run.screenshot && run.screenshot(world, path, reason)) return true;
    std::fprintf(stderr, "zorvatel: cannot write screenshot %s: %s\n", printable(path).c_str(),
                 printable(reason).c_str());
    return false;
}

// The window loses the focus as a desktop's does: everything held lets go, in one frame of no
// time that delivers the releases, and the game is told; nothing is stepped until it is back.
void go_away(World& world) {
    InputState& in = world.input();
    in.release_pointers();
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) in.press(static_cast<Action>(i), false);
    in.stick_axes = {};
    in.acceleration.x = 0;
    world.step(0);
    world.application_paused(true);
}

bool print_line(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    // Flushed line by line, so a tool feeding the script through a pipe sees each answer without
    // waiting for the buffer to fill.
    std::fflush(stdout);
    return true;
}

}  // namespace

int run_headless(World& world, const HeadlessRun& run) {
    // Declared before the trace, which holds the bare pointer, so the file is closed after the
    // trace is destroyed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace_file(nullptr, &std::fclose);
    std::optional<WorldTrace> trace;
    if (!run.trace_file.empty()) {
        trace_file.reset(std::fopen(run.trace_file.c_str(), "w"));
        if (!trace_file) {
            std::fprintf(stderr, "zorvatel: cannot write the trace %s\n", run.trace_file.c_str());
            return 2;
        }
        trace.emplace(trace_file.get(), run.watches);
    }
    const std::vector<ScriptEvent>* script = &run.script;
    std::vector<ScriptEvent> piece;  // of a script read as it goes
    bool more = static_cast<bool>(run.more_script);
    std::size_t next_event = 0;
    // The next event of the script, reading the next piece when one is due; false at its end.
    auto has_next = [&](std::string& error) {
        // A new piece replaces the old only once every event of it is used. An empty piece or an
        // error ends the reading for good.
        if (next_event == script->size() && more) {
            piece = run.more_script(error);
            more = !piece.empty() && error.empty();
            script = &piece;
            next_event = 0;
        }
        return error.empty() && next_event < script->size();
    };
    std::vector<ScriptEvent> releases;  // second halves of clicks and taps
    bool quit = false;
    bool away = false;  // the window out of focus: the engine's pause, no frames stepped
    for (long long frame = 0; (run.frames < 0 || frame < run.frames) && !quit; ++frame) {
        double now = static_cast<double>(frame) * run.frame_time;
        world.input().begin_frame();
        // Moved out first, because apply_event may append to `releases` during the loop; what it
        // adds waits for the next frame.
        std::vector<ScriptEvent> due = std::move(releases);
        releases.clear();
        for (auto& e : due) apply_event(e, world, releases);
        std::vector<std::string> shots;
        std::string read_error;
        // Events must be in time order, as a later one at the front holds back those behind it. At
        // 1/60 s a frame, an event at 0.02 misses frame 1 (0.0167) and is applied in frame 2
        // (0.0333). The small margin absorbs rounding in the product.
        while (has_next(read_error) && (*script)[next_event].time <= now + 1e-9) {
            EventOutcome out = apply_event((*script)[next_event++], world, releases);
            if (!out.error.empty()) {
                std::fprintf(stderr, "zorvatel: input script %s\n", printable(out.error).c_str());
                return 2;
            }
            if (!out.printed.empty()) print_line(out.printed);
            if (!out.screenshot.empty()) shots.push_back(out.screenshot);
            quit = quit || out.quit;
            // Only a change counts: a second loss in a row does not pause the game again.
            if (out.away && *out.away != away) {
                away = *out.away;
                if (away) go_away(world);
                else world.application_paused(false);
            }
        }
        if (!read_error.empty()) {
            std::fprintf(stderr, "zorvatel: input script %s\n", printable(read_error).c_str());
            return 2;
        }
        if (quit) break;
        if (away) continue;
        if (run.pilot)
            for (auto& e : run.pilot(world)) apply_event(e, world, releases);
        world.step(run.frame_time);
        if (run.advance_audio) run.advance_audio(run.frame_time);
        if (!world.load_error().empty()) {
            std::fprintf(stderr, "zorvatel: %s\n", printable(world.load_error()).c_str());
            return 2;
        }
        if (trace) trace->record(frame, world);
        for (auto& path : shots)
            if (!take_screenshot(world, run, path)) return 2;
        // Checked after the step, so the frame in which the game asks to quit is still traced and
        // its screenshots written.
        if (world.quit_requested()) break;
    }
    // Runs before the closing prints, so they show the state the callbacks leave.
    world.run_quit_callbacks();
    for (auto& expr : run.prints_at_end) {
        std::string error;
        auto line = evaluate_expression(expr, world, error);
        if (!line) {
            std::fprintf(stderr, "zorvatel: --print %s\n", printable(error).c_str());
            return 2;
        }
        print_line(*line);
    }
    if (!run.screenshot_at_end.empty() && !take_screenshot(world, run, run.screenshot_at_end)) return 2;
    return 0;
}

}  // namespace zv
