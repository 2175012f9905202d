// The game and its scenes keep the level contract that the scene tool and the flight planner
// plan the levels by: a change on either side shows here first.
#include <gtest/gtest.h>

#include "combat/fuel.h"
#include "platform/input.h"
#include "platform/world.h"
#include "run/climb.h"
#include "support/level_contract.h"

namespace zv::test {
namespace {

// Built from the source directory, so the test reads the source tree's scenes whatever folder it
// is started in. The closing slash matters: scene names are appended as they are.
const std::string kScenes = std::string(ZORVATEL_SOURCE_DIR) + "/scenes/";

// A file that is not valid JSON makes the parse throw, which fails the test that asked for it.
nlohmann::json scene_file(const std::string& name) { return nlohmann::json::parse(read_text(kScenes + name)); }

// The first component of `type` on the object named `name` among `objects` (children included).
const nlohmann::json* find_component(const nlohmann::json& objects, const std::string& name,
                                     const std::string& type) {
    // Depth first: an object's own components, then its children, then the next sibling. The
    // result points into `objects`, so the caller has to keep that JSON alive while using it.
    for (const auto& o : objects) {
        // A matching name without the wanted component does not end the search; a child or a later
        // object of the same name can still supply it.
        if (o.value("name", "") == name && o.contains("components"))
            for (const auto& c : o["components"])
                if (c.value("type", "") == type) return &c;
        if (o.contains("children"))
            if (auto* found = find_component(o["children"], name, type)) return found;
    }
    return nullptr;
}

TEST(LevelContract, TheGameRunsByTheContractsTimesAndSpeeds) {
    const auto& c = level_contract();
    EXPECT_EQ(c["canvas"]["width"].get<int>(), kReferenceWidth);
    EXPECT_EQ(c["canvas"]["height"].get<int>(), kReferenceHeight);
    EXPECT_DOUBLE_EQ(c["physics_step"].get<double>(), TimeState::kPhysicsStep);
    // The contract's decimal is rounded to float before the comparison, as the game's constant
    // was, so the two can agree although JSON holds doubles.
    EXPECT_FLOAT_EQ(c["tank"]["seconds"].get<float>(), fuel_timer::maxtime);
    EXPECT_FLOAT_EQ(c["climb"]["slow"].get<float>(), moveupautomatic::kLowSpeed);
    EXPECT_FLOAT_EQ(c["climb"]["automatic"].get<float>(), moveupautomatic::kHighSpeed);
}

TEST(LevelContract, TheSharedScenesHoldTheContractsAircraftCameraAndBullet) {
    const auto& c = level_contract();
    // `auto` makes a copy here. A reference would dangle, because the parsed file is a temporary
    // that is gone after this line, and `box`, `camera` and `steering` all point into `world`.
    auto world = scene_file("shared/flight_world.json")["objects"];
    const auto* box = find_component(world, "player", "BoxCollider");
    ASSERT_NE(box, nullptr);
    // JSON values are compared whole and without tolerance: each number of the size has to be
    // equal, though 1 and 1.0 count as the same.
    EXPECT_EQ((*box)["size"], c["aircraft"]["box"]);
    const auto* camera = find_component(world, "Main Camera", "Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ((*camera)["size"], c["camera"]["size"]);
    const auto* steering = find_component(world, "player", "playermovement");
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ((*steering)["Normal_Move"], c["climb"]["own"]);
    EXPECT_EQ((*steering)["X_runspeed"], c["climb"]["side"]);

    // The template is a single object, while the search walks a list of objects, so it is wrapped
    // in an array of one.
    auto bullets = nlohmann::json::array({scene_file("shared/effects.json")["templates"]["bullet"]});
    const auto* gun = find_component(bullets, "bullet", "pullit");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ((*gun)["lifetime"], c["main_bullet"]["lifetime"]);
    EXPECT_EQ((*gun)["speed"], c["main_bullet"]["speed"]);

    auto run_state = scene_file("shared/run_state.json")["objects"];
    const auto* manager = find_component(run_state, "levelmanager", "levelmanager");
    ASSERT_NE(manager, nullptr);
    // The scene holds one entry per checkpoint and the contract only their number, so a checkpoint
    // added on one side alone fails here.
    EXPECT_EQ((*manager)["bridge_opened"].size(), c["checkpoints"].get<std::size_t>());
}

}  // namespace
}  // namespace zv::test
