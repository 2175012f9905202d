// The aircraft's steering: on every physics step the on-screen stick moves it sideways and up
// and banks it; the flags here start and stop the flight and allow firing.
// Holds `playermovement`: the steering and the flight's flags (the names are the game's own: see
// "Names" in scenes/README.md).
#pragma once

#include <cstdint>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class followtheplayer;
class Bar;

class playermovement : public Behaviour {
public:
    ZV_CLASS(playermovement)

    static constexpr float kStickThreshold = 0.05f;  // smaller deflections count as centred
    static constexpr float kBankAngle = 55;           // yaw of a full bank, degrees
    static constexpr float kBankStep = 5;             // right bank eases in by this per step
    static constexpr float kPitchNudge = 0.5f;        // music pitch change per second

    Ref<Stick> joystick;
    float X_runspeed = 2;   // sideways speed
    float y_runspeed = 2;   // climb speed while the stick is pushed up
    float Normal_Move = 0;  // climb speed while the stick is not pushed up
    float slow_move = 0;    // added on top of Normal_Move while the stick is pulled down
    bool start_game = false;  // the flight runs
    bool canshoot = false;    // firing permission
    Ref<GameObject> pullet;          // held for the scene
    Ref<GameObject> pulletPosition;  // held for the scene
    bool isready = false;  // ready to start: cleared by the first flying step

    void on_first_tick() override;
    void on_physics_step() override;

    // Starts the flight: the press (a tap, a key, a pad button) that the waiting aircraft took.
    // That press is spent on the start; no weapon fires for it.
    void take_off();
    // Whether a press that began in frame `press_frame` may fire: the aircraft flies, and the
    // press came after the one that started it.
    bool fires_for_press(std::uint64_t press_frame) const;

private:
    void steer_sideways();
    void take_tap();
    void hold_level_while_dead();
    void climb();
    void set_yaw(float yaw);
    void move_to(float new_x, float new_y);
    void climb_by(float dy);
    AudioSource* music() const;
    void restart_music(float pitch_change);

    float horizontal_move = 0;
    float Vertical_move = 0;
    float x = 0, Y = 0, z = 0;
    Vec3 v3;
    Ref<followtheplayer> camira;
    Ref<Bar> bar;
    int zabt = 1;  // the tap test's start block runs once in the behaviour's life
    std::uint64_t took_off_in_frame_ = 0;
};

}  // namespace zv
