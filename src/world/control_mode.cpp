#include "world/control_mode.h"

#include "platform/world.h"

namespace zv {

const ClassInfo& jotsyick::klass() {
    static const ClassInfo info = ClassBuilder<jotsyick>("jotsyick")
                                      .class_field("instance", &jotsyick::instance)
                                      .build();
    return info;
}

void jotsyick::on_create() { MakeSingleton(); }

void jotsyick::MakeSingleton() {
    world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

void jotsyick::on_first_tick() {}

}  // namespace zv
