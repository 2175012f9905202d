#include "game_registry.h"

// Class-wide fields initialised at run time (texts) must be ready before the tables below are
// built: a header included here is initialised first.
#include "services/save_data.h"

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

namespace {

// The class tables are built before main, so each class-wide field's reset value is the one
// its declaration gives, whatever a program or a test does before it registers its classes.
[[maybe_unused]] const bool kDeclaredDefaultsRecorded = [] {
    ClassRegistry registry;
    register_game_classes(registry);
    return true;
}();

}  // namespace

}  // namespace zv
