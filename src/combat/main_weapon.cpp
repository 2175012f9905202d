#include "combat/main_weapon.h"

#include <vector>

#include "platform/log.h"
#include "run/steering.h"
#include "services/menu_buttons.h"
#include "services/sound_manager.h"

namespace zv {

namespace {

// One volley of an aircraft type: the bullets' velocities in spawn order and their tint. The
// tint numbers are set as they are on the 0-to-1 scale, so every non-zero part is full.
struct Volley {
    std::vector<Vec2> velocities;
    bool tinted;
    Color tint;
};

const Volley& volley_of(int flight) {
    static const Volley volleys[] = {
        {{{0, 10}}, false, {255, 255, 255, 255}},
        {{{2, 10}, {-2, 10}}, true, {255, 0, 0, 255}},
        {{{5, 10}, {0, 10}, {-5, 10}}, true, {254, 255, 0, 255}},
        {{{5, 10}, {-2, 10}, {2, 10}, {-5, 10}}, true, {255, 0, 200, 255}},
        {{{6, 10}, {3, 10}, {0, 10}, {-3, 10}, {-6, 10}}, true, {0, 255, 0, 255}},
    };
    return volleys[flight];
}

bool is_aircraft_type(int flight) { return flight >= 0 && flight <= 4; }
bool is_bought_type(int flight) { return flight >= 1 && flight <= 4; }

}  // namespace

const ClassInfo& shoot::klass() {
    using C = shoot;
    static const ClassInfo info = ClassBuilder<C>("shoot")
                                      .class_field("instance", &C::instance)
                                      .field("p_m", &C::p_m)
                                      .field("btn", &C::btn)
                                      .field("pullet", &C::pullet)
                                      .field("pulletPosition", &C::pulletPosition)
                                      .field("flight", &C::flight)
                                      .field("aircraft", &C::aircraft)
                                      .field("sp", &C::sp)
                                      .field("time", &C::time)
                                      .field("zabttime", &C::zabttime)
                                      .field("numofpullet", &C::numofpullet)
                                      .build();
    return info;
}

void shoot::on_create() {
    world().claim_instance(instance, *this, InstanceRule::SceneFirstWins);
    p_m = world().find<playermovement>();
    sp = object().get<SpriteRenderer>();
    btn = world().find<buttons>();
}

// Every load of the game scene starts with the standard aircraft.
void shoot::on_first_tick() {
    flight = 0;
    zabttime = true;
}

// A press lasts until a step has seen it: one let go before the next step (a quick tap at a
// high frame rate, where most frames run no step) still fires on that step.
void shoot::on_pointer_down() {
    p_m->canshoot = true;
    press_unseen_ = true;
    release_waiting_ = false;
}

void shoot::on_pointer_up() {
    if (press_unseen_)
        release_waiting_ = true;
    else
        p_m->canshoot = false;
}

// On the steps, so volleys leave and the bought aircraft's time runs alike at any frame rate:
// a press of the fire control (handed out before the frame's steps) fires on the next step.
// Nothing is fired while the game is held or the aircraft is away (crashed, behind a panel):
// the bullets would wait, frozen, for the game to carry them on. Nor while the aircraft waits
// to start: the press that starts it is spent on the start (the start clears canshoot).
void shoot::on_physics_step() {
    if (p_m->canshoot && p_m->start_game && !world().game_held() && p_m->object().active_in_scene())
        fire_volley();
    press_unseen_ = false;
    if (release_waiting_) {
        p_m->canshoot = false;
        release_waiting_ = false;
    }
    if (flight >= 1 && !zabttime) run_bought_timer();
}

void shoot::on_frame() { change_flight_color(flight); }

// The very first press after creation fires on two ticks in a row; later presses fire once.
void shoot::fire_volley() {
    numofpullet += 1;
    if (numofpullet > 1) p_m->canshoot = false;
    log(" KAKA");
    AudioSource& shot = *soundManger::instance->shoot;
    if (!shot.is_playing()) shot.play();
    // A bought aircraft's time starts with its first volley.
    if (is_bought_type(flight) && zabttime) {
        time = kBoughtAircraftSeconds;
        zabttime = false;
    }
    if (is_aircraft_type(flight)) spawn_volley();
}

void shoot::spawn_volley() {
    const Volley& volley = volley_of(flight);
    Vec3 muzzle = pulletPosition->position();
    for (Vec2 velocity : volley.velocities) {
        GameObject* bullet = world().spawn(pullet, muzzle);
        if (!bullet) continue;
        if (auto* body = bullet->get<RigidBody>()) body->velocity = velocity;
        if (auto* picture = bullet->get<SpriteRenderer>(); picture && volley.tinted)
            picture->color = volley.tint;
        world().remove(*bullet, kBulletLifetime);
    }
}

void shoot::change_flight_color(int type) {
    if (!is_aircraft_type(type)) return;
    sp->color = volley_of(type).tint;
    // A bought aircraft is seen in the river, not only on the button: the jet wears its colour.
    if (aircraft) aircraft->color = volley_of(type).tint;
    if (is_bought_type(type)) log("switch num is " + std::to_string(type) + " ");
}

void shoot::run_bought_timer() {
    time -= delta_time();
    log(" the time is  = " + print_float(time));
    if (time <= 0) fall_back_to_standard();
}

// The bought aircraft has run out: every aircraft may be picked again.
void shoot::fall_back_to_standard() {
    flight = 0;
    change_flight_color(0);
    zabttime = true;
    btn->can_pick_F1 = true;
    btn->can_pick_F2 = true;
    btn->can_pick_F3 = true;
    btn->can_pick_F4 = true;
}

}  // namespace zv
