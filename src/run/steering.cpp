#include "run/steering.h"

namespace zv {

const ClassInfo& playermovement::klass() {
    static const ClassInfo info = ClassBuilder<playermovement>("playermovement")
                                      .field("joystick", &playermovement::joystick)
                                      .field("horizontal_move", &playermovement::horizontal_move)
                                      .field("X_runspeed", &playermovement::X_runspeed)
                                      .field("Vertical_move", &playermovement::Vertical_move)
                                      .field("y_runspeed", &playermovement::y_runspeed)
                                      .field("Normal_Move", &playermovement::Normal_Move)
                                      .field("slow_move", &playermovement::slow_move)
                                      .field("start_game", &playermovement::start_game)
                                      .field("canshoot", &playermovement::canshoot)
                                      .field("pullet", &playermovement::pullet)
                                      .field("pulletPosition", &playermovement::pulletPosition)
                                      .field("isready", &playermovement::isready)
                                      .field("zabt", &playermovement::zabt)
                                      .build();
    return info;
}

void playermovement::on_first_tick() {}
void playermovement::on_physics_step() {}
void playermovement::steer_sideways() {}
void playermovement::take_tap() {}
void playermovement::hold_level_while_dead() {}
void playermovement::climb() {}
void playermovement::set_yaw(float) {}
void playermovement::move_to(float, float) {}
void playermovement::restart_music(float) {}

}  // namespace zv
