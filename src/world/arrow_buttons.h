// Arrow-button steering: the six arrow buttons turn presses into class-wide flags, NormalMove
// moves the aircraft sideways from them, and Movement_mode1 keeps the button set shown.
// Holds `joystic_handler` (on each arrow button), `NormalMove`, `Movement_mode1` (the names are the
// game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"
#include "run/flight_switches.h"

namespace zv {

// On each arrow button; acts by the name of its own object ("left", "right_big", "down", ...).
class joystic_handler : public Behaviour {
public:
    ZV_CLASS(joystic_handler)

    void on_pointer_down() override;
    void on_pointer_up() override;
};

class NormalMove : public Behaviour {
public:
    ZV_CLASS(NormalMove)

    static constexpr float kSidewaysSpeed = 2;     // units per second
    static constexpr float kTurnRight = -40;       // y angle while going right
    static constexpr float kTurnLeft = -136;       // y angle while going left

    float speed = 300;
    float low_speed = 150;
    static inline bool& start = flight_switches::arrows_started;
    Ref<GameObject> player;       // the aircraft moved by the buttons
    static inline bool going_right = false;
    static inline bool going_left = false;
    static inline bool going_down = false;

    void on_first_tick() override;
    void on_physics_step() override;
    void go_right();
    void go_left();
    void go_down();
    void playerMove();

private:
    Ref<RigidBody> rd;
    bool rightbool = false;
};

// Shows the six arrow-button objects on every frame once its first tick has run.
class Movement_mode1 : public Behaviour {
public:
    ZV_CLASS(Movement_mode1)

    Ref<GameObject> right_small;
    Ref<GameObject> left_small;
    Ref<GameObject> down_small;
    Ref<GameObject> right_big;
    Ref<GameObject> left_big;
    Ref<GameObject> down_big;
    static inline bool mode1 = false;

    void on_first_tick() override;
    void on_frame() override;
};

}  // namespace zv
