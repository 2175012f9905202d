/*
 * Keeps an object at a place taken from its target: one class follows the target's height on
 * physics steps, the other copies its whole position each frame. Both need target assigned, as
 * they use it untested.
 */
#include "world/followers.h"

#include "platform/world.h"

namespace zv {

const ClassInfo& Camiramove::klass() {
    static const ClassInfo info = ClassBuilder<Camiramove>("Camiramove")
                                      .field("speed", &Camiramove::speed)
                                      .field("target", &Camiramove::target)
                                      .method("move", &Camiramove::move)
                                      .build();
    return info;
}

void Camiramove::on_physics_step() { move(); }

// x and z are held at 0, so sideways movement of the target is not followed.
void Camiramove::move() { object().set_position({0, target->position().y - kBelowTarget, 0}); }

const ClassInfo& Follow_THE_Player::klass() {
    static const ClassInfo info = ClassBuilder<Follow_THE_Player>("Follow_THE_Player")
                                      .field("target", &Follow_THE_Player::target)
                                      .build();
    return info;
}

void Follow_THE_Player::on_frame() { object().set_position(target->position()); }

}  // namespace zv
