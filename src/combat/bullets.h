// The player's bullets: they climb along their own up direction, remove themselves after their
// lifetime, and on entering a target destroy it, leave a wreck and score into the run's
// points counter. A level wall also stores the next level, starts the banner and gives a life.
// Holds `pullit`, the main gun's bullet (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include <string>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class pullit : public Behaviour {
public:
    ZV_CLASS(pullit)

    float speed = 0;     // world units per second
    float lifetime = 0;  // seconds before the bullet removes itself
    Template ship_distroy_effect;  // wreck for ships and "plan" targets
    Template wall_level_effect;    // explosion for level walls
    Template fuel_death_effect;    // explosion for fuel depots
    // Reference pixels at the top of the screen that cover the river (the advert banner and
    // the HUD row): a bullet that has passed under them hits nothing.
    float covered_top = 0;

    void on_first_tick() override;
    void on_physics_step() override;
    void on_contact_enter(BoxCollider& other) override;

    void distroy_pullet();
    // Whether the bullet's front is still in the river the player sees (below the main
    // camera's view top less `covered_top`); without a main camera, always.
    bool in_sight() const;
    void level_2();
    void level_3();
    void level_4();
    void level_5();
    void level_6();
    void level_7();
    void level_8();
    void level_9();

private:
    void hit(GameObject& target, const Template& wreck, int points);
    void break_level_wall(int next_level);
};

}  // namespace zv
