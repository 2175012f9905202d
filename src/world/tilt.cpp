#include "world/tilt.h"

#include "platform/world.h"
#include "run/climb.h"

namespace zv {

const ClassInfo& accelermeter::klass() {
    static const ClassInfo info = ClassBuilder<accelermeter>("accelermeter")
                                      .field("rb", &accelermeter::rb)
                                      .field("X_move", &accelermeter::X_move)
                                      .field("y_move", &accelermeter::y_move)
                                      .field("movespeed", &accelermeter::movespeed)
                                      .class_field("mode2", &accelermeter::mode2)
                                      .class_field("run", &accelermeter::run)
                                      .build();
    return info;
}

void accelermeter::on_first_tick() {
    rb = object().get<RigidBody>();
    // Static, so a choice made in an earlier scene would otherwise carry over.
    mode2 = false;
    moveupautomatic::fast_speed = true;
}

// The tilt is read on the step it steers, as the stick is.
void accelermeter::on_physics_step() {
    if (run) X_move = world().step_input().acceleration.x * movespeed;
    if (!run || !mode2) return;
    // The sideways speed adds to the vertical speed the body had; the vertical speed goes to 0.
    rb->velocity = {rb->velocity.y + X_move, 0};
}

}  // namespace zv
