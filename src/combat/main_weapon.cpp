#include "combat/main_weapon.h"

#include "run/steering.h"

namespace zv {

const ClassInfo& shoot::klass() {
    using C = shoot;
    static const ClassInfo info = ClassBuilder<C>("shoot")
                                      .field("p_m", &C::p_m)
                                      .field("pullet", &C::pullet)
                                      .field("pulletPosition", &C::pulletPosition)
                                      .field("flight", &C::flight)
                                      .field("sp", &C::sp)
                                      .field("time", &C::time)
                                      .field("zabttime", &C::zabttime)
                                      .field("numofpullet", &C::numofpullet)
                                      .build();
    return info;
}

void shoot::on_create() {}
void shoot::on_first_tick() {}
void shoot::on_frame() {}
void shoot::on_pointer_down() {}
void shoot::on_pointer_up() {}
void shoot::change_flight_color(int) {}

}  // namespace zv
