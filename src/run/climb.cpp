#include "run/climb.h"

namespace zv {

const ClassInfo& moveupautomatic::klass() {
    static const ClassInfo info = ClassBuilder<moveupautomatic>("moveupautomatic")
                                      .class_field("speed", &moveupautomatic::speed)
                                      .class_field("max_speed", &moveupautomatic::max_speed)
                                      .class_field("slow_speed", &moveupautomatic::slow_speed)
                                      .class_field("fast_speed", &moveupautomatic::fast_speed)
                                      .class_field("run", &moveupautomatic::run)
                                      .build();
    return info;
}

void moveupautomatic::on_first_tick() { fast_speed = true; }

void moveupautomatic::on_physics_step() {}

const ClassInfo& playerAnimate::klass() {
    static const ClassInfo info = ClassBuilder<playerAnimate>("playerAnimate")
                                      .class_field("anim", &playerAnimate::anim)
                                      .field("speed", &playerAnimate::speed)
                                      .method("animat", &playerAnimate::animat)
                                      .build();
    return info;
}

void playerAnimate::on_first_tick() {}
void playerAnimate::on_frame() { animat(); }
void playerAnimate::animat() {}

const ClassInfo& marwa7a::klass() {
    static const ClassInfo info = ClassBuilder<marwa7a>("marwa7a")
                                      .field("rotat_y", &marwa7a::rotat_y)
                                      .field("speed", &marwa7a::speed)
                                      .class_field("isRunning", &marwa7a::isRunning)
                                      .class_field("is_not_running", &marwa7a::is_not_running)
                                      .build();
    return info;
}

void marwa7a::on_physics_step() {}
void marwa7a::spin(float) {}

}  // namespace zv
