// Tilt steering: the phone's sideways tilt becomes the sideways velocity of the aircraft's
// rigid body, while the flight runs and control mode 2 is chosen.
// Holds `accelermeter`, the tilt steering (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"
#include "run/flight_switches.h"
#include "services/settings_menu.h"

namespace zv {

class accelermeter : public Behaviour {
public:
    ZV_CLASS(accelermeter)

    float movespeed = 13;             // units per second per g of sideways acceleration
    static inline bool& mode2 = control_switches::tilt_chosen;  // tilt steering chosen (control mode 2)
    static inline bool& run = flight_switches::tilt_steering;    // the flight has been started

    void on_first_tick() override;
    void on_physics_step() override;

private:
    Ref<RigidBody> rb;
    float X_move = 0;
    float y_move = 0;
};

}  // namespace zv
