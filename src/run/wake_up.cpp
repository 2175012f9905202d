#include "run/wake_up.h"

namespace zv {

const ClassInfo& wakeUp::klass() {
    static const ClassInfo info = ClassBuilder<wakeUp>("wakeUp")
                                      .method("wake_up_all", &wakeUp::wake_up_all)
                                      .build();
    return info;
}

void wakeUp::on_create() { world().claim_instance(instance, *this, InstanceRule::SceneFirstWins); }
void wakeUp::on_first_tick() {}
void wakeUp::wake_up_all() {}

}  // namespace zv
