/*
 * Turns the stick into sideways motion, bank and climb on each physics step while start_game is
 * set. A step steers first, then looks for a tap, levels the aircraft if its player is down, and
 * climbs last. Steering and climbing both write the position through move_to, each keeping the
 * other's coordinate. The climb also brings the background music back when it has stopped, and
 * clears isready on the first flying step.
 */
#include "run/steering.h"

#include "combat/fuel.h"
#include "run/camera_follow.h"
#include "run/lives.h"
#include "run/optional_services.h"

namespace zv {

const ClassInfo& playermovement::klass() {
    static const ClassInfo info = ClassBuilder<playermovement>("playermovement")
                                      .field("joystick", &playermovement::joystick)
                                      .field("horizontal_move", &playermovement::horizontal_move)
                                      .field("X_runspeed", &playermovement::X_runspeed)
                                      .field("Vertical_move", &playermovement::Vertical_move)
                                      .field("y_runspeed", &playermovement::y_runspeed)
                                      .field("Normal_Move", &playermovement::Normal_Move)
                                      .field("slow_move", &playermovement::slow_move)
                                      .field("start_game", &playermovement::start_game)
                                      .field("canshoot", &playermovement::canshoot)
                                      .field("pullet", &playermovement::pullet)
                                      .field("pulletPosition", &playermovement::pulletPosition)
                                      .field("camira", &playermovement::camira)
                                      .field("bar", &playermovement::bar)
                                      .field("isready", &playermovement::isready)
                                      .field("zabt", &playermovement::zabt)
                                      .build();
    return info;
}

void playermovement::on_first_tick() {
    isready = true;
    canshoot = false;
    Vec3 angles = object().transform.euler();
    x = angles.x;
    Y = angles.y;
    z = angles.z;
    v3 = {x, Y, z};
    object().transform.set_euler(v3);
    // take_tap relies on both of these being found in the scene.
    camira = world().find<followtheplayer>();
    bar = world().find<Bar>();
}

void playermovement::take_off() {
    start_game = true;
    canshoot = false;  // the press that started the flight fires nothing
    took_off_in_frame_ = world().time().frame;
}

bool playermovement::fires_for_press(std::uint64_t press_frame) const {
    // The comparison is strict: if the flight started in frame 120, a press of frame 120 does not
    // fire and one of frame 121 may.
    return start_game && press_frame > took_off_in_frame_;
}

void playermovement::on_physics_step() {
    if (start_game) {
        steer_sideways();
        take_tap();
    }
    // Runs after the steering so that its level yaw replaces the bank just written, and runs even
    // when the flight is stopped.
    hold_level_while_dead();
    if (!start_game) return;
    climb();
}

void playermovement::steer_sideways() {
    float h = joystick->horizontal();
    if (h >= kStickThreshold) {
        // Read back in [0, 360): from the left bank (305) this jumps to the full right bank.
        float yaw = object().transform.euler().y;
        // From level flight the right bank takes eleven steps of 5 degrees to reach 55 and then
        // holds; the left bank is set in one step.
        set_yaw(yaw < kBankAngle ? yaw + kBankStep : kBankAngle);
        horizontal_move = X_runspeed;
    } else if (h <= -kStickThreshold) {
        log("press going left");
        set_yaw(-kBankAngle);
        horizontal_move = -X_runspeed;
    } else {
        set_yaw(0);
        // A centred stick ends the step here, so the aircraft does not drift sideways.
        return;
    }
    Vec3 at = object().position();
    move_to(at.x + horizontal_move * delta_time(), at.y);
}

void playermovement::take_tap() {
    const InputState& input = world().step_input();
    if (input.touch_count < 1 && !input.pointer_went_down) return;
    camira->camiramove = true;
    // climb clears isready later in the same step, so a tap gets through only on the first flying
    // step, unless isready is set again.
    if (isready && zabt <= 1) {
        bar->barRun = true;
        start_game = true;
        zabt += 1;
    }
}

// Between a death and the respawn the aircraft flies level.
void playermovement::hold_level_while_dead() {
    Ref<player> aircraft = world().find<player>();
    // lifedown is false, not true, during the time between death and respawn.
    if (!aircraft->lifedown) {
        log("reset play to be reseted");
        set_yaw(0);
    }
}

void playermovement::climb() {
    const float dt = delta_time();
    // The change for one step: at a step of 0.02 s it is 0.01.
    const float nudge = kPitchNudge * dt;
    if (joystick->vertical() >= kStickThreshold) {
        restart_music(+nudge);
        Vertical_move = y_runspeed;
        climb_by(Vertical_move * dt);
    } else {
        climb_by(Normal_Move * dt);
        restart_music(-nudge);
    }
    // This comes on top of the Normal_Move climb above: with Normal_Move 3 and slow_move -1 the
    // aircraft rises 2 units per second. If the music was restarted above, the second
    // restart_music finds it playing and leaves the pitch alone.
    if (joystick->vertical() <= -kStickThreshold) {
        restart_music(-nudge);
        Vertical_move = slow_move;
        climb_by(slow_move * dt);
        log(" slow Move ");
    }
    if (isready) {
        // The first flying step after a start climbs once more and starts the music.
        climb_by(Normal_Move * dt);
        isready = false;
        AudioSource* bg = music();
        if (bg && !bg->is_playing()) bg->play();
    }
}

void playermovement::set_yaw(float yaw) {
    Vec3 angles = object().transform.euler();
    angles.y = yaw;
    object().transform.set_euler(angles);
}

// Every position the steering writes lies in the plane z = 0.
void playermovement::move_to(float new_x, float new_y) { object().set_position({new_x, new_y, 0}); }

void playermovement::climb_by(float dy) {
    Vec3 at = object().position();
    move_to(at.x, at.y + dy);
}

// The result can be null, so callers test it before use.
AudioSource* playermovement::music() const { return sound_manager_source(&soundManger::bgMusic); }

// Restarts the background music after a death stopped it, nudging its pitch as it starts.
void playermovement::restart_music(float pitch_change) {
    AudioSource* bg = music();
    // Music that is already playing is left alone, so the pitch shifts once per restart and not on
    // every step. The shifts add up over several restarts.
    if (!bg || bg->is_playing()) return;
    bg->play();
    bg->pitch = bg->pitch + pitch_change;
}

}  // namespace zv
