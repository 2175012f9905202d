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

class GameWorld : public TestWorld {
public:
    GameWorld() : TestWorld(+[](ClassRegistry& r) { register_game_classes(r); }) {}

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
};

}  // namespace zv::test
