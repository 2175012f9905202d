#include "combat/guns.h"

#include "run/crash.h"
#include "run/steering.h"
#include "services/named_sounds.h"

namespace zv {

bool press_may_fire(const playermovement* aircraft, std::uint64_t press_frame) {
    return !aircraft || aircraft->fires_for_press(press_frame);
}

const ClassInfo& FireControler::klass() {
    using C = FireControler;
    static const ClassInfo info = ClassBuilder<C>("FireControler")
                                      .field("fire_position", &C::fire_position)
                                      .field("pullet", &C::pullet)
                                      .field("time_between_shots", &C::time_between_shots)
                                      .field("time_b_shots", &C::time_b_shots)
                                      .field("player", &C::player)
                                      .field("the_main_fire", &C::the_main_fire)
                                      .field("isfire", &C::isfire)
                                      .field("panle", &C::panle)
                                      .method("fire_down", &C::fire_down)
                                      .method("fire_up", &C::fire_up)
                                      .method("fire_close_waiting", &C::fire_close_waiting)
                                      .build();
    return info;
}

void FireControler::on_first_tick() {
    panle = world().find_on<player_collider_death>("player");
    steering_ = world().find<playermovement>();
}

void FireControler::on_frame() { follow_aircraft(); }

// The cool-down and the shots go by physics steps: the same cadence at any frame rate.
void FireControler::on_physics_step() {
    follow_aircraft();
    if (time_b_shots > 0) {
        time_b_shots -= delta_time();
        return;
    }
    if (isfire && the_main_fire && !world().game_held() &&
        press_may_fire(steering_.get(), pressed_in_frame_))
        shoot_once();
}

// While the aircraft is off the death panel is forced on at every tick.
void FireControler::follow_aircraft() {
    GameObject& death_panel = *panle->panle;
    if (!player->active_in_scene() || death_panel.active_in_scene()) {
        the_main_fire = false;
        death_panel.set_active(true);
    }
    if (player->active_in_scene()) the_main_fire = true;
}

// The bullet moves by its own behaviour; it gets no velocity here.
void FireControler::shoot_once() {
    AudioManager::of(world()).play("fire");
    world().spawn(pullet, fire_position->position(), object().transform.euler());
    time_b_shots = time_between_shots;
}
void FireControler::fire_down() {
    isfire = true;
    pressed_in_frame_ = world().time().frame;
}
void FireControler::fire_up() { invoke("fire_close_waiting", kReleaseDelay); }
void FireControler::fire_close_waiting() { isfire = false; }

const ClassInfo& fire::klass() {
    using C = fire;
    static const ClassInfo info = ClassBuilder<C>("fire")
                                      .field("bullet", &C::bullet)
                                      .field("position", &C::position)
                                      .field("pulletspeed", &C::pulletspeed)
                                      .build();
    return info;
}

// "launcher_2" becomes "launcher".
void fire::on_first_tick() {
    std::string& name = object().name;
    name = name.substr(0, name.find('_'));
    steering_ = world().find<playermovement>();
}

// Every press of any finger on the screen while the flight goes on, except a press that
// belongs to another control (START, a shop button, the settings button, a panel); none while
// the game is held or the launcher is away with the aircraft. Launched on the step that sees
// the press (World::step_presses), the force acting on that step.
void fire::on_physics_step() {
    if (world().game_held() || !position->active_in_scene()) return;
    if (!press_may_fire(steering_.get(), world().time().frame)) return;
    for (const PointerPress& press : world().step_presses()) {
        if (press.control && !is_own_button(*press.control)) continue;
        launch(kSideForce);
        launch(0);
        launch(-kSideForce);
    }
}

// The button the launcher sits on (or in).
bool fire::is_own_button(const GameObject& control) const {
    for (const GameObject* o = &object(); o; o = o->parent())
        if (o == &control) return true;
    return false;
}

void fire::launch(float side_force) {
    GameObject* copy = world().spawn(bullet, position->position(), position->transform.euler());
    if (!copy) return;
    Vec3 push = position->up() * pulletspeed;
    if (auto* body = copy->get<RigidBody>()) body->add_force({push.x + side_force, push.y});
}

const ClassInfo& shooooot::klass() {
    using C = shooooot;
    static const ClassInfo info = ClassBuilder<C>("shooooot")
                                      .field("waiting", &C::waiting)
                                      .field("canshoot", &C::canshoot)
                                      .build();
    return info;
}

void shooooot::on_first_tick() { canshoot = true; }
void shooooot::on_pointer_down() {
    canshoot = true;
    log(std::string(" button down") + (canshoot ? "True" : "False"));
}

void shooooot::on_pointer_up() {
    canshoot = false;
    log(std::string(" button up") + (canshoot ? "True" : "False"));
}

}  // namespace zv
