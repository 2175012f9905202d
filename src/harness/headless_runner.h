// Runs the world without a window: a fixed frame time, input from a script, prints and
// screenshots on request. Runs repeat exactly.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harness/automation.h"

namespace zv {

class World;
class LoopbackAudio;

struct HeadlessRun {
    double frame_time = 1.0 / 60;
    long long frames = -1;  // -1: until the script quits (or the default bound)
    std::vector<ScriptEvent> script;
    std::vector<std::string> prints_at_end;
    std::string screenshot_at_end;
    int screenshot_width = 720;
    int screenshot_height = 1280;
    LoopbackAudio* audio = nullptr;  // advanced in step with the frames, if there is one
    std::string trace_file;           // a frame-by-frame record of the run (world_trace.h)
    std::vector<std::string> watches;  // expressions the record follows
    // Input decided frame by frame (a test pilot), applied after the script's events.
    std::function<std::vector<ScriptEvent>(World&)> pilot;
};

// Runs the frames; prints to standard output. Returns the exit code (0, or 2 after printing
// one clear message on standard error).
int run_headless(World& world, const HeadlessRun& run);

}  // namespace zv
