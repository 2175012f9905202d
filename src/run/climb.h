// The automatic climb up the river, the opening slide that holds it back, and the propellers
// that spin with it.
// Holds `moveupautomatic` (the climb), `playerAnimate` (the opening slide), `marwa7a` (a propeller)
// (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// Moves its object up the river at the low or the high class-wide speed while `run` is on.
class moveupautomatic : public Behaviour {
public:
    ZV_CLASS(moveupautomatic)

    static constexpr float kLowSpeed = 3.5f;
    static constexpr float kHighSpeed = 6.5f;

    static inline float speed = kLowSpeed;      // low climb speed
    static inline float max_speed = kHighSpeed;  // high climb speed
    static inline bool slow_speed = false;
    static inline bool fast_speed = false;
    static inline bool run = false;

    void on_first_tick() override;
    void on_physics_step() override;
};

// The opening slide: the object slides left to x = 0 and holds the climb speeds at 0 until then.
// The slide ends by its course, not only by its place: once it has slid as far as it stood
// from x = 0 (or it was stopped), the climb gets its speeds even if the player has steered the
// aircraft to the right meanwhile.
class playerAnimate : public Behaviour {
public:
    ZV_CLASS(playerAnimate)

    static constexpr float kLowClimbSpeed = moveupautomatic::kLowSpeed;
    static constexpr float kHighClimbSpeed = moveupautomatic::kHighSpeed;

    static inline bool anim = false;  // the slide is running
    float speed = 0;                  // slide speed

    void on_first_tick() override;
    void on_physics_step() override;
    void animat();

private:
    bool slide_over(float x) const;
    void release_climb();

    float slide_left_ = 0;  // how far the slide still has to go
};

// A propeller: spins fast once the high-speed climb has run, slowly while only the low one has.
class marwa7a : public Behaviour {
public:
    ZV_CLASS(marwa7a)

    static constexpr float kFastSpin = 1700;  // degrees per second
    static constexpr float kSlowSpin = 2;

    static inline bool isRunning = false;
    static inline bool is_not_running = false;

    void on_physics_step() override;

private:
    void spin(float degrees_per_second);

    float rotat_y = 0;
    float speed = 0;
};

}  // namespace zv
