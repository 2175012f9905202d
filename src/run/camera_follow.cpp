/*
 * Each frame the object's y is set to the followed object's height plus a fixed 2.66, while x and
 * z stay as they were; a followed height of 10 gives 12.66.
 */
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

void followtheplayer::on_frame() {
    Vec3 at = object().position();
    at.y = player->position().y + kHeightAbovePlayer;
    object().set_position(at);
}

}  // namespace zv
