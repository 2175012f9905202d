#include "run/camera_follow.h"

#include "run/lives.h"
#include "world/bridges.h"

namespace zv {

const ClassInfo& followtheplayer::klass() {
    static const ClassInfo info = ClassBuilder<followtheplayer>("followtheplayer")
                                      .field("player", &followtheplayer::player)
                                      .field("camiramove", &followtheplayer::camiramove)
                                      .field("bridge_num", &followtheplayer::bridge_num)
                                      .field("position", &followtheplayer::position)
                                      .field("plyer", &followtheplayer::plyer)
                                      .field("b", &followtheplayer::b)
                                      .build();
    return info;
}

void followtheplayer::on_create() {
    // The member `player` hides the class of the same name in here, so the type needs its full
    // `::zv::` qualification.
    plyer = world().find<::zv::player>();
    b = world().find<::zv::bridge>();
}

void followtheplayer::on_first_tick() { camiramove = true; }

// Above the aircraft as it stands after each frame's steps, as drawn; and at the start of every
// physics step too, so what the step's bullets see of the river is where the aircraft was
// after the step before, whichever frame that step falls in.
void followtheplayer::on_frame() { follow(); }
void followtheplayer::on_physics_step() { follow(); }

void followtheplayer::follow() {
    Vec3 at = object().position();
    at.y = player->position().y + kHeightAbovePlayer;
    object().set_position(at);
}

}  // namespace zv
