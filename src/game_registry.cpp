/*
 * Fills the class registry with the engine's components first, then the game's four groups of
 * behaviours, so scene files can name them.
 */
#include "game_registry.h"

namespace zv {

void register_run_classes(ClassRegistry& registry);
void register_combat_classes(ClassRegistry& registry);
void register_world_classes(ClassRegistry& registry);
void register_services_classes(ClassRegistry& registry);

void register_game_classes(ClassRegistry& registry) {
    register_engine_classes(registry);
    register_run_classes(registry);
    register_combat_classes(registry);
    register_world_classes(registry);
    register_services_classes(registry);
}

}  // namespace zv
