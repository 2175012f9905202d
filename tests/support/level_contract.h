// The level contract (scenes/level_contract.json): the numbers that the level maps, the scene
// tool, the flight planner and these tests share, read from the one file that holds them.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "support/run_program.h"

namespace zv::test {

inline const nlohmann::json& level_contract() {
    static const nlohmann::json contract =
        nlohmann::json::parse(read_text(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/level_contract.json"));
    return contract;
}

}  // namespace zv::test
