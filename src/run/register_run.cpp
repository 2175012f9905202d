#include "platform/class_info.h"

namespace zv {

// The run behaviours the scene files may name.
void register_run_classes(ClassRegistry& registry) {
    (void)registry;
}

}  // namespace zv
