// Objects that keep their place relative to a target.
// Holds `Camiramove` and `Follow_THE_Player` (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/behaviour.h"

namespace zv {

// Keeps its object centred across the river, 2 units below the target.
class Camiramove : public Behaviour {
public:
    ZV_CLASS(Camiramove)

    static constexpr float kBelowTarget = 2;

    Ref<GameObject> target;

    void on_physics_step() override;
    void move();

private:
    float speed = 0;
};

// Puts its object exactly where the target is.
class Follow_THE_Player : public Behaviour {
public:
    ZV_CLASS(Follow_THE_Player)

    Ref<GameObject> target;

    void on_frame() override;
};

}  // namespace zv
