// Explosions and wrecks: short-lived objects that end themselves after a fixed game time,
// either by switching their object off or by removing it.
// Holds `deatheffect`, `effect` and `removing_effect` (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// Switched off 1 s after its first frame tick.
class deatheffect : public Behaviour {
public:
    ZV_CLASS(deatheffect)
    static constexpr double kDelay = 1.0;
    void on_frame() override;
    void distroyeffect();
};

// Switched off 0.2 s after its first tick.
class effect : public Behaviour {
public:
    ZV_CLASS(effect)
    static constexpr double kDelay = 0.2;
    void on_first_tick() override;
    Sequence distroy_disappear();
};

// Removes itself 0.5 s after its first frame tick.
class removing_effect : public Behaviour {
public:
    static constexpr double kDelay = 0.5;
    void on_frame() override;
    void distroy_me();
};

class fuel_death_effect : public removing_effect {
public:
    ZV_CLASS(fuel_death_effect)
};

class ship_death_effect : public removing_effect {
public:
    ZV_CLASS(ship_death_effect)
};

class wall_level_death_effect : public removing_effect {
public:
    ZV_CLASS(wall_level_death_effect)
};

}  // namespace zv
