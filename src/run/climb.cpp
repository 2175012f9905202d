/*
 * Moves an object upward, slides an object sideways before that climb is released, and spins an
 * object about its y axis, all on the physics steps. The three behaviours work together through
 * class-wide values: the slide holds both climb speeds at 0 until it ends, and the climb raises
 * the flags from which the spin picks its rate. Those flags are raised even while the speeds are
 * 0, so the spin does not wait for the slide.
 */
#include "run/climb.h"

#include <algorithm>

#include "run/flight_switches.h"

namespace zv {

const ClassInfo& moveupautomatic::klass() {
    static const ClassInfo info = ClassBuilder<moveupautomatic>("moveupautomatic")
                                      .class_field("speed", &moveupautomatic::speed)
                                      .class_field("max_speed", &moveupautomatic::max_speed)
                                      .class_field("slow_speed", &moveupautomatic::slow_speed)
                                      .class_field("fast_speed", &moveupautomatic::fast_speed)
                                      .class_field("run", &moveupautomatic::run)
                                      .build();
    return info;
}

void moveupautomatic::on_first_tick() { fast_speed = true; }

void moveupautomatic::on_physics_step() {
    // While run is false the object stays put and the spin flags keep their last values.
    if (!run) return;
    Vec3 at = object().position();
    // Tested first, so slow wins when both flags are set, and fast_speed need not be cleared to
    // slow down.
    if (slow_speed) {
        at.y += speed * delta_time();
        object().set_position(at);
        marwa7a::is_not_running = true;
    } else if (fast_speed) {
        at.y += max_speed * delta_time();
        object().set_position(at);
        marwa7a::isRunning = true;
    }
}

const ClassInfo& playerAnimate::klass() {
    static const ClassInfo info = ClassBuilder<playerAnimate>("playerAnimate")
                                      .class_field("anim", &playerAnimate::anim)
                                      .field("speed", &playerAnimate::speed)
                                      .method("animat", &playerAnimate::animat)
                                      .build();
    return info;
}

// The climb speeds are class-wide and keep their values from an earlier run, so they are zeroed
// here to hold the climb during the slide.
void playerAnimate::on_first_tick() {
    anim = true;
    slide_left_ = std::max(0.0f, object().position().x);
    moveupautomatic::speed = 0;
    moveupautomatic::max_speed = 0;
}

// On the steps: the slide ends, and the climb is released, at the same step at any frame rate.
void playerAnimate::on_physics_step() { animat(); }

// Slides towards x = 0. From x = 3 at speed 1.5, each 0.02 s step takes 0.03 off both x and
// slide_left_, so the slide lasts about 100 steps. Counting the distance separately ends it even
// if something else moves the object in x.
void playerAnimate::animat() {
    Vec3 at = object().position();
    if (anim) {
        at.x -= speed * delta_time();
        slide_left_ -= speed * delta_time();
        object().set_position(at);
    }
    // Tested on every step, also after the slide has ended.
    if (slide_over(at.x)) release_climb();
}

bool playerAnimate::slide_over(float x) const { return x <= 0 || slide_left_ <= 0 || !anim; }

// Runs again on each step after the slide, because a false anim keeps slide_over() true. Climb
// speeds set elsewhere therefore last only until this object's next step.
void playerAnimate::release_climb() {
    anim = false;
    flight_switches::arrows_started = true;
    moveupautomatic::speed = kLowClimbSpeed;
    moveupautomatic::max_speed = kHighClimbSpeed;
}

const ClassInfo& marwa7a::klass() {
    static const ClassInfo info = ClassBuilder<marwa7a>("marwa7a")
                                      .field("rotat_y", &marwa7a::rotat_y)
                                      .field("speed", &marwa7a::speed)
                                      .class_field("isRunning", &marwa7a::isRunning)
                                      .class_field("is_not_running", &marwa7a::is_not_running)
                                      .build();
    return info;
}

void marwa7a::on_physics_step() {
    if (isRunning) {
        spin(kFastSpin);
        is_not_running = false;
    }
    // Only step 1 clears is_not_running, so the slow spin runs only before the first fast one.
    if (is_not_running) {
        isRunning = false;
        spin(kSlowSpin);
        isRunning = false;
    }
}

// Overwrites speed with the rate in use. At 1000 degrees per second a 0.02 s step adds 20, so an
// angle of 350 becomes 10. The x and z angles are set to 0, so a tilt given to the object is lost.
void marwa7a::spin(float degrees_per_second) {
    speed = degrees_per_second;
    // Kept in [0, 360) so the angle never loses precision in a long flight.
    rotat_y = wrap_degrees(rotat_y + degrees_per_second * delta_time());
    object().transform.set_euler({0, rotat_y, 0});
}

}  // namespace zv
