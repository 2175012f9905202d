// The other fire controls: a hold-to-fire gun (FireControler), a triple-shot launcher that fires
// on every screen press away from other controls (fire), and a fire button that only records its state (shooooot).
#pragma once

#include <cstdint>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player_collider_death;
class playermovement;

// Whether a press made in `press_frame` may fire: not the press that started the aircraft,
// nor one made while it waits. Without an aircraft in the scene every press may.
bool press_may_fire(const playermovement* aircraft, std::uint64_t press_frame);

class FireControler : public Behaviour {
public:
    ZV_CLASS(FireControler)

    static constexpr double kReleaseDelay = 0.1;  // the gun keeps firing this long after release

    Ref<GameObject> fire_position;  // where bullets are spawned
    Template pullet;                // the bullet
    float time_between_shots = 0;   // seconds between shots
    float time_b_shots = 0;         // cool-down left
    Ref<GameObject> player;         // the aircraft
    bool the_main_fire = true;      // the aircraft is in play
    bool isfire = false;            // the fire button is held

    void on_first_tick() override;
    void on_frame() override;
    void on_physics_step() override;

    void fire_down();
    void fire_up();
    void fire_close_waiting();

private:
    void follow_aircraft();
    void shoot_once();

    Ref<player_collider_death> panle;
    Ref<playermovement> steering_;
    std::uint64_t pressed_in_frame_ = 0;
};

class fire : public Behaviour {
public:
    ZV_CLASS(fire)

    static constexpr float kSideForce = 120;  // extra x push of the outer bullets

    Template bullet;           // a bullet with a rigid body
    Ref<GameObject> position;  // the launch point
    float pulletspeed = 500;   // force along the launch point's up direction

    void on_first_tick() override;
    void on_physics_step() override;

private:
    void launch(float side_force);
    bool is_own_button(const GameObject& control) const;

    Ref<playermovement> steering_;
};

class shooooot : public Behaviour {
public:
    ZV_CLASS(shooooot)

    float waiting = 0.2f;  // not used further
    bool canshoot = false;

    void on_first_tick() override;
    void on_pointer_down() override;
    void on_pointer_up() override;
};

}  // namespace zv
