// Helpers for the services behaviours' tests: a world with every game class, the save files
// on disk, fields as the automation interface prints them, and a reset of class-wide state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/main_weapon.h"
#include "game_registry.h"
#include "platform/files.h"
#include "run/hud.h"
#include "services/adverts.h"
#include "services/save_data.h"
#include "services/save_format.h"
#include "services/settings_menu.h"
#include "services/sound_manager.h"
#include "support/test_world.h"
#include "world/tilt.h"

namespace zv::test {

inline void register_services_test_classes(ClassRegistry& registry) { register_game_classes(registry); }

class ServicesWorld : public TestWorld {
public:
    ServicesWorld() : TestWorld(register_services_test_classes) {}

    std::string gamedata_path() const { return folder.path() + std::string(gamedata_file_name); }
    std::string sound_path() const { return folder.path() + std::string(soundsavedata_file_name); }
    std::vector<std::uint8_t> bytes(const std::string& path) const {
        return read_file(path).value_or(std::vector<std::uint8_t>{});
    }

    // A behaviour added in code, switched off so it gets its creation callback only (it then
    // fills its class's instance slot without needing its scene partners).
    template <class T>
    T& add_quiet(const std::string& object_name) {
        auto behaviour = std::make_unique<T>();
        behaviour->set_enabled(false);
        return static_cast<T&>(world->create_object(object_name).add_component(std::move(behaviour)));
    }
};

}  // namespace zv::test
