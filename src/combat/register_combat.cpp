#include "platform/class_info.h"

namespace zv {

// The combat behaviours the scene files may name.
void register_combat_classes(ClassRegistry& registry) {
    (void)registry;
}

}  // namespace zv
