// Fixtures for the world behaviours: a test world with every game class registered, scene
// text loaded under a build index, and class-wide flags put back to their starting values.
#pragma once

#include <string>

#include "game_registry.h"
#include "run/climb.h"
#include "support/test_world.h"
#include "world/arrow_buttons.h"
#include "world/level_banner.h"
#include "world/level_flow.h"
#include "world/tilt.h"

namespace zv::test {

// The world subsystem's class-wide fields, as at the start of the game.
inline void reset_world_class_fields() {
    NormalMove::start = false;
    NormalMove::going_right = false;
    NormalMove::going_left = false;
    NormalMove::going_down = false;
    Movement_mode1::mode1 = false;
    accelermeter::mode2 = false;
    accelermeter::run = false;
    fader::start_fader = false;
    Looding_bar::Maxtime = 3;
    Looding_bar::timeleft = 0;
    Looding_bar::starting_game = false;
    moveupautomatic::slow_speed = false;
    moveupautomatic::fast_speed = false;
    moveupautomatic::run = false;
}

class GameWorld : public TestWorld {
public:
    GameWorld() : TestWorld(+[](ClassRegistry& r) { register_game_classes(r); }) {
        reset_world_class_fields();
    }

    // Loads `json_text` as the scene with build index `index` (named "1" for index 1).
    void load_scene(const std::string& json_text, int index = 1) {
        add_scene(index, index == 1 ? "1" : "scene" + std::to_string(index), json_text);
        load(index);
    }

    template <class T>
    T& behaviour(const std::string& object_name) {
        T* found = object(object_name).get<T>();
        if (!found) throw std::runtime_error("no such behaviour on " + object_name);
        return *found;
    }

    // Frames of one physics step each. A hair longer than the step: frames of exactly 0.02 s
    // lose a step now and then to rounding in the engine's step accumulator.
    void steps(int count) { frames(count, TimeState::kPhysicsStep + 1e-5); }

    bool logged(const std::string& line) const {
        for (const auto& l : lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace zv::test
