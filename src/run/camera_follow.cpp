#include "run/camera_follow.h"

namespace zv {

const ClassInfo& followtheplayer::klass() {
    static const ClassInfo info = ClassBuilder<followtheplayer>("followtheplayer")
                                      .field("player", &followtheplayer::player)
                                      .field("camiramove", &followtheplayer::camiramove)
                                      .field("bridge_num", &followtheplayer::bridge_num)
                                      .field("position", &followtheplayer::position)
                                      .build();
    return info;
}

void followtheplayer::on_create() {}
void followtheplayer::on_first_tick() { camiramove = true; }
void followtheplayer::on_frame() {}

}  // namespace zv
