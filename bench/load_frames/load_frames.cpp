// The frames of a level load during play: enters scene FROM as the player would, asks for
// scene TO, and steps 1/60 s frames until TO is showing. Prints each frame's wall time in ms,
// the longest and their sum, then what spawning the main gun's bullet costs in the new scene
// (bench/levels.py runs it on its longer maps, ZORVATEL_ROOT naming them). With "whole" the
// load is not streamed: the whole scene is built and shown in one frame (bench/machinery.py
// compares the two).
//
//     zorvatel_load_frames [FROM] [TO] [whole]      (8 and 9 unless given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "combat/main_weapon.h"

namespace {

constexpr int kMostFrames = 600;
constexpr int kSpawns = 2000;

// Microseconds per spawn of the main gun's bullet, out of the river's way; each copy goes at the
// frame's end, so the world never holds more than one frame's worth.
double spawn_us(zv::World& world) {
    zv::shoot* gun = world.find<zv::shoot>();
    if (!gun || !gun->pullet) return -1;
    double total = 0;
    for (int i = 0; i < kSpawns; ++i) {
        auto start = std::chrono::steady_clock::now();
        zv::GameObject* copy = world.spawn(gun->pullet, {1000, 0, 0});
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (copy) world.remove(*copy);
        if (i % 100 == 99) world.step(1.0 / 60);
    }
    return total / kSpawns;
}

double frame_ms(zv::World& world) {
    auto start = std::chrono::steady_clock::now();
    world.step(1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string from = argc > 1 ? argv[1] : "8";
    int to = argc > 2 ? std::stoi(argv[2]) : 9;
    zv::GameApp game;
    zv::GameSetup setup;
    setup.headless = true;
    setup.data_dir = "/tmp/zorvatel_load_frames";
    if (std::string error = game.start(setup); !error.empty()) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    if (std::string error = game.enter(from); !error.empty()) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    zv::World& world = game.world();
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);  // the first ticks of the old scene
    std::vector<double> frames;
    if (argc > 3 && std::string(argv[3]) == "whole") {
        auto start = std::chrono::steady_clock::now();
        if (std::string error = world.load_now(to); !error.empty()) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        world.step(1.0 / 60);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    } else if (!world.request_load(to)) {
        return std::fprintf(stderr, "no scene %d\n", to), 1;
    }
    while (world.scene_index() != to && static_cast<int>(frames.size()) < kMostFrames) frames.push_back(frame_ms(world));
    if (world.scene_index() != to) return std::fprintf(stderr, "scene %d never showed: %s\n", to, world.load_error().c_str()), 1;
    frames.push_back(frame_ms(world));  // the new scene's first frame
    for (double ms : frames) std::printf("%.2f ", ms);
    double total = 0;
    for (double ms : frames) total += ms;
    std::printf("\nlongest %.2f ms over %zu frames\n", *std::max_element(frames.begin(), frames.end()), frames.size());
    std::printf("total %.2f ms\n", total);
    std::printf("spawn %.2f us\n", spawn_us(world));
    return 0;
}
