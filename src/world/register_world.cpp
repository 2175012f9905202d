#include "platform/class_info.h"

namespace zv {

// The world behaviours the scene files may name.
void register_world_classes(ClassRegistry& registry) {
    (void)registry;
}

}  // namespace zv
