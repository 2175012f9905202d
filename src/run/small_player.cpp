/*
 * Raises its object by kClimbSpeed units per second, scaled by the frame time, while move is set;
 * the first tick clears the flag, so the object starts at rest.
 */
#include "run/small_player.h"

namespace zv {

const ClassInfo& SmallPlayer::klass() {
    static const ClassInfo info = ClassBuilder<SmallPlayer>("SmallPlayer")
                                      .field("move", &SmallPlayer::move)
                                      .build();
    return info;
}

void SmallPlayer::on_first_tick() { move = false; }

void SmallPlayer::on_frame() {
    if (!move) return;
    Vec3 at = object().transform.position();
    at.y += kClimbSpeed * delta_time();
    object().transform.set_position(at);
}

}  // namespace zv
