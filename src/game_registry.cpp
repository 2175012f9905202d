#include "game_registry.h"

namespace zv {

void register_game_classes(ClassRegistry& registry) {
    register_engine_classes(registry);
}

}  // namespace zv
