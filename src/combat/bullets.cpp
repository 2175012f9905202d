#include "combat/bullets.h"

namespace zv {

const ClassInfo& pullit::klass() {
    using C = pullit;
    static const ClassInfo info = ClassBuilder<C>("pullit")
                                      .field("speed", &C::speed)
                                      .field("lifetime", &C::lifetime)
                                      .field("ship_distroy_effect", &C::ship_distroy_effect)
                                      .field("wall_level_effect", &C::wall_level_effect)
                                      .field("fuel_death_effect", &C::fuel_death_effect)
                                      .method("distroy_pullet", &C::distroy_pullet)
                                      .method("level_2", &C::level_2)
                                      .method("level_3", &C::level_3)
                                      .method("level_4", &C::level_4)
                                      .method("level_5", &C::level_5)
                                      .method("level_6", &C::level_6)
                                      .method("level_7", &C::level_7)
                                      .method("level_8", &C::level_8)
                                      .method("level_9", &C::level_9)
                                      .build();
    return info;
}

void pullit::on_first_tick() {}
void pullit::on_frame() {}
void pullit::on_contact_enter(BoxCollider&) {}
void pullit::distroy_pullet() { world().remove(object()); }
void pullit::level_2() { world().request_load(2); }
void pullit::level_3() { world().request_load(3); }
void pullit::level_4() { world().request_load(4); }
void pullit::level_5() { world().request_load(5); }
void pullit::level_6() { world().request_load(6); }
void pullit::level_7() { world().request_load(7); }
void pullit::level_8() { world().request_load(8); }
void pullit::level_9() { world().request_load(9); }

}  // namespace zv
