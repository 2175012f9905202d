// The real game in this process, for the tests that drive whole screens frame by frame: its
// start, and a finger's tap as the platform gives it.
#pragma once

#include <stdexcept>
#include <string>

#include "app/game_app.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace zv::test {

// Starts the game headless with its data in `folder` and enters `scene`; throws on failure.
inline void start_game_in_process(GameApp& app, const TempFolder& folder, const std::string& scene) {
    GameSetup setup;
    setup.data_dir = folder.file("data");
    setup.headless = true;
    std::string error = app.start(setup);
    if (error.empty()) error = app.enter(scene);
    if (!error.empty()) throw std::runtime_error(error);
}

// Frames of 1/60 s of game time with no input, as a steady loop gives them.
inline void frames_in_process(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.input().begin_frame();
        world.step(1.0 / 60);
    }
}

// A finger down for one frame of 1/60 s, then up for another.
inline void tap_in_process(World& world, Vec2 at) {
    world.input().begin_frame();
    world.input().finger_down(1, at);
    world.step(1.0 / 60);
    world.input().begin_frame();
    world.input().finger_up(1, at);
    world.step(1.0 / 60);
}

}  // namespace zv::test
