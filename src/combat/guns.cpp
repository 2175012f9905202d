#include "combat/guns.h"

#include "run/crash.h"

namespace zv {

const ClassInfo& FireControler::klass() {
    using C = FireControler;
    static const ClassInfo info = ClassBuilder<C>("FireControler")
                                      .field("fire_position", &C::fire_position)
                                      .field("pullet", &C::pullet)
                                      .field("time_between_shots", &C::time_between_shots)
                                      .field("time_b_shots", &C::time_b_shots)
                                      .field("player", &C::player)
                                      .field("the_main_fire", &C::the_main_fire)
                                      .field("isfire", &C::isfire)
                                      .field("panle", &C::panle)
                                      .method("fire_down", &C::fire_down)
                                      .method("fire_up", &C::fire_up)
                                      .method("fire_close_waiting", &C::fire_close_waiting)
                                      .build();
    return info;
}

void FireControler::on_first_tick() {}
void FireControler::on_frame() {}
void FireControler::fire_down() { isfire = true; }
void FireControler::fire_up() { invoke("fire_close_waiting", kReleaseDelay); }
void FireControler::fire_close_waiting() { isfire = false; }

const ClassInfo& fire::klass() {
    using C = fire;
    static const ClassInfo info = ClassBuilder<C>("fire")
                                      .field("bullet", &C::bullet)
                                      .field("position", &C::position)
                                      .field("pulletspeed", &C::pulletspeed)
                                      .build();
    return info;
}

void fire::on_first_tick() {}
void fire::on_frame() {}

const ClassInfo& shooooot::klass() {
    using C = shooooot;
    static const ClassInfo info = ClassBuilder<C>("shooooot")
                                      .field("waiting", &C::waiting)
                                      .field("canshoot", &C::canshoot)
                                      .build();
    return info;
}

void shooooot::on_first_tick() { canshoot = true; }
void shooooot::on_pointer_down() {}
void shooooot::on_pointer_up() {}

}  // namespace zv
