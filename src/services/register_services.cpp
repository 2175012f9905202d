#include "platform/class_info.h"

namespace zv {

// The services behaviours the scene files may name.
void register_services_classes(ClassRegistry& registry) {
    (void)registry;
}

}  // namespace zv
