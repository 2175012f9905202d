// What the awake band buys: the test pilot flies level 9 (ZORVATEL_ROOT may name a longer map)
// headless for SECONDS of 1/60 s frames, with the band on (as the game runs) or off (the whole
// level built at load and every object awake in every frame), and each frame's step of the
// world is timed (bench/machinery.py compares the two in interleaved rounds).
//
//     zorvatel_band_frames on|off SECONDS
//
// Prints the objects after the load, the frames, the mean, 99th percentile and longest step's ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/test_pilot.h"
#include "harness/automation.h"
#include "platform/world.h"

namespace {

constexpr double kFrame = 1.0 / 60;

int fail(const std::string& why) {
    std::fprintf(stderr, "zorvatel_band_frames: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string band = argc > 1 ? argv[1] : "";
    double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    if ((band != "on" && band != "off") || seconds <= 0) return fail("usage: zorvatel_band_frames on|off SECONDS");
    zv::GameApp app;
    zv::GameSetup setup;
    setup.headless = true;
    setup.data_dir = "/tmp/zorvatel_band_frames";
    if (std::string error = app.start(setup); !error.empty()) return fail(error);
    zv::World& world = app.world();
    world.set_awake_band(band == "on");
    if (std::string error = app.enter("9"); !error.empty()) return fail(error);
    std::size_t objects = world.objects().size();
    zv::TestPilot pilot(kFrame);
    std::vector<zv::ScriptEvent> releases;
    std::vector<double> steps;
    int frames = static_cast<int>(seconds / kFrame);
    for (int frame = 0; frame < frames && !world.quit_requested(); ++frame) {
        std::vector<zv::ScriptEvent> due;
        due.swap(releases);
        for (auto& e : due) zv::apply_event(e, world, releases);
        std::vector<zv::ScriptEvent> events = pilot.act(world);
        if (frame == 30) events.push_back({0, 0, "click", {"start_button"}});
        if (frame == 42) events.push_back({0, 0, "tap", {"360", "600"}});
        for (auto& e : events) zv::apply_event(e, world, releases);
        auto start = std::chrono::steady_clock::now();
        world.step(kFrame);
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (steps.empty()) return fail("no frames");
    double total = 0;
    for (double ms : steps) total += ms;
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("objects=%zu frames=%zu mean_ms=%.3f p99_ms=%.3f longest_ms=%.3f\n", objects, steps.size(),
                total / static_cast<double>(steps.size()), sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)],
                sorted.back());
    return 0;
}
