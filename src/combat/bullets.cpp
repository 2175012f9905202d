#include "combat/bullets.h"

#include <cmath>

#include "platform/input.h"

#include "run/flight_switches.h"
#include "run/hud.h"
#include "run/run_lives.h"
#include "run/run_score.h"
#include "run/run_state.h"
#include "services/named_sounds.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& pullit::klass() {
    using C = pullit;
    static const ClassInfo info = ClassBuilder<C>("pullit")
                                      .field("speed", &C::speed)
                                      .field("lifetime", &C::lifetime)
                                      .field("ship_distroy_effect", &C::ship_distroy_effect)
                                      .field("wall_level_effect", &C::wall_level_effect)
                                      .field("fuel_death_effect", &C::fuel_death_effect)
                                      .field("covered_top", &C::covered_top)
                                      .method("distroy_pullet", &C::distroy_pullet)
                                      .method("level_2", &C::level_2)
                                      .method("level_3", &C::level_3)
                                      .method("level_4", &C::level_4)
                                      .method("level_5", &C::level_5)
                                      .method("level_6", &C::level_6)
                                      .method("level_7", &C::level_7)
                                      .method("level_8", &C::level_8)
                                      .method("level_9", &C::level_9)
                                      .build();
    return info;
}

namespace {

enum class Wreck { Ship, LevelWall, Fuel };

// What a bullet does to each kind of target, tested in this order.
struct BulletTarget {
    const char* tag;
    Wreck wreck;
    int points;
    int next_level;  // stored for the level banner; 0: none
};

constexpr BulletTarget kTargets[] = {
    {"ship", Wreck::Ship, 180, 0},
    {"levelwall1", Wreck::LevelWall, 2500, 2},
    {"levelwall2", Wreck::LevelWall, 2500, 3},
    {"levelwall3", Wreck::LevelWall, 2500, 4},
    {"levelwall4", Wreck::LevelWall, 2500, 5},
    {"levelwall5", Wreck::LevelWall, 2500, 6},
    {"levelwall6", Wreck::LevelWall, 2500, 7},
    {"levelwall7", Wreck::LevelWall, 2500, 8},
    {"levelwall8", Wreck::LevelWall, 2500, 9},
    {"fuel", Wreck::Fuel, 50, 0},
    {"plan", Wreck::Ship, 250, 0},
};

}  // namespace

void pullit::on_first_tick() { invoke("distroy_pullet", lifetime); }

// On the steps, so a bullet is where it would be at any frame rate when it meets something.
// Past the river's top edge the bullet flies on unseen and touches nothing more.
void pullit::on_physics_step() {
    object().translate_own_axes(Vec3{0, 1, 0} * (speed * delta_time()));
    if (in_sight()) return;
    if (BoxCollider* box = object().get<BoxCollider>()) box->set_enabled(false);
}

void pullit::on_contact_enter(BoxCollider& other) {
    // Judged where the contact happened, within the physics step.
    if (!in_sight()) return;
    // A target that another bullet of the same volley has already taken scores nothing more.
    if (!other.object().active_in_scene()) return;
    // Every row is tested; a target carries one tag, so at most one applies.
    for (const BulletTarget& target : kTargets) {
        if (other.object().tag != target.tag) continue;
        const Template& wreck = target.wreck == Wreck::Ship        ? ship_distroy_effect
                                : target.wreck == Wreck::LevelWall ? wall_level_effect
                                                                   : fuel_death_effect;
        hit(other.object(), wreck, target.points);
        if (target.next_level > 0) break_level_wall(target.next_level);
    }
}

void pullit::hit(GameObject& target, const Template& wreck, int points) {
    AudioManager::of(world()).play_at("explosion_enemy", target.position());
    target.set_active(false);
    world().spawn(wreck, object().position());
    distroy_pullet();
    datacontroler::scoree = saturating_add(datacontroler::scoree, points);
    // The kill shows on the HUD's score (and so in the best score) too.
    if (manager::instance) manager::instance->score = saturating_add(manager::instance->score, points);
    run_tally::add_points(points);
}

// The banner announces the stored level and loads its scene; the wall also gives a life.
void pullit::break_level_wall(int next_level) {
    prefrances::set_level(world().prefs(), next_level);
    flight_switches::announce_level = true;
    change_lives(world(), +1);
}
bool pullit::in_sight() const {
    const Camera* camera = world().main_camera();
    if (!camera) return true;
    const float units_per_pixel = 2 * camera->size / static_cast<float>(kReferenceHeight);
    const float river_top = camera->object().position().y + camera->offset.y + camera->size -
                            covered_top * units_per_pixel;
    float front = object().position().y;
    if (const BoxCollider* box = object().get<BoxCollider>())
        front += (box->offset().y + box->size().y / 2) * std::abs(object().transform.scale().y);
    return front <= river_top;
}

void pullit::distroy_pullet() { world().remove(object()); }
void pullit::level_2() { world().request_load(2); }
void pullit::level_3() { world().request_load(3); }
void pullit::level_4() { world().request_load(4); }
void pullit::level_5() { world().request_load(5); }
void pullit::level_6() { world().request_load(6); }
void pullit::level_7() { world().request_load(7); }
void pullit::level_8() { world().request_load(8); }
void pullit::level_9() { world().request_load(9); }

}  // namespace zv
