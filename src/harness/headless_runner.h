// Runs the world without a window: a fixed frame time, input from a script, prints and
// screenshots on request. Runs repeat exactly.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "harness/automation.h"

namespace zv {

class World;

struct HeadlessRun {
    double frame_time = 1.0 / 60;
    long long frames = -1;  // -1: until the script quits (or the default bound)
    std::vector<ScriptEvent> script;
    // A script that goes on as it is read (standard input): called whenever `script` and the
    // pieces before have run out, for the next piece in time order. Empty at the end of the
    // input; an error text ends the run.
    std::function<std::vector<ScriptEvent>(std::string& error)> more_script;
    std::vector<std::string> prints_at_end;
    std::string screenshot_at_end;
    // What the program around the runner lends it from the backends (the runner draws and
    // sounds nothing itself):
    // writes a picture of the world to a file; false with a reason when it cannot.
    std::function<bool(World& world, const std::string& path, std::string& reason)> screenshot;
    // mixes the sound of `seconds` more (a loopback device kept in step with the frames).
    std::function<void(double seconds)> advance_audio;
    std::string trace_file;           // a frame-by-frame record of the run (world_trace.h)
    std::vector<std::string> watches;  // expressions the record follows
    // Input decided frame by frame (a test pilot), applied after the script's events.
    std::function<std::vector<ScriptEvent>(World&)> pilot;
};

// Runs the frames; prints to standard output. Returns the exit code (0, or 2 after printing
// one clear message on standard error).
int run_headless(World& world, const HeadlessRun& run);

}  // namespace zv
