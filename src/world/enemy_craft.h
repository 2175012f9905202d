// Enemy craft: ships and helicopters patrolling across the river between two borders, one move
// on each physics step (so a run plays out the same at any display rate). A craft
// hidden by a short-range bullet (sprite or collider off) comes back 8 s later by itself.
// Holds `ship` and `hilokoptar` (a helicopter) (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"

namespace zv {

class ship : public Behaviour {
public:
    ZV_CLASS(ship)

    static constexpr float kFacingRight = 1.75558f;   // x scale while going right
    static constexpr float kFacingLeft = -1.75558f;   // x scale while going left

    float rightBorder = 0;
    float leftBorder = 0;
    float ObjectSpeed = 0;
    bool goingright = false;
    bool run = false;

    void on_frame() override;
    void on_physics_step() override;
    void goright();
    void goleft();
    Sequence player_back();
};

class hilokoptar : public Behaviour {
public:
    ZV_CLASS(hilokoptar)

    static constexpr float kFacingRight = -2.013853f;
    static constexpr float kFacingLeft = 2.013853f;

    Ref<GameObject> fan;     // the rotor, drawn by its own sprite
    bool fanRun = false;
    float fanSpeed = 5;      // degrees per frame tick
    float rightBorder = 0;
    float leftBorder = 0;
    float ObjectSpeed = 0;
    bool goingright = false;
    bool run = false;

    void on_frame() override;
    void on_physics_step() override;
    void goright();
    void goleft();
    Sequence player_back();

private:
    void spin_rotor();
};

}  // namespace zv
