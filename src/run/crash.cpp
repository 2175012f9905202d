/*
 * Turns what the aircraft runs into into the end of a life. The other object's tag is looked up in
 * three tables, for banks and walls, level walls and enemies, and the matching rule feeds one
 * handler. Each handler settles the shared life count first and ends in the death panel, which
 * reads that count to offer RESUME or GAME OVER, so the count must be changed before the panel is
 * asked for. A level wall also stores the next level and, while lives are left, queues the load of
 * its scene.
 */
#include "run/crash.h"

#include "combat/fuel.h"
#include "platform/prefs.h"
#include "run/flight_switches.h"
#include "run/hud.h"
#include "run/life_end.h"
#include "run/optional_services.h"
#include "run/run_lives.h"
#include "run/run_state.h"
#include "combat/shields.h"
#include "services/save_data.h"
#include "services/settings_menu.h"

namespace zv {

// The level calls registered here must keep the names written in kLevelWalls, since hit_level_wall
// hands them to invoke as strings.
const ClassInfo& player_collider_death::klass() {
    using C = player_collider_death;
    static const ClassInfo info = ClassBuilder<C>("player_collider_death")
                                      .field("player_death_effect", &C::player_death_effect)
                                      .field("player_death_effect_copy", &C::player_death_effect_copy)
                                      .field("player_position", &C::player_position)
                                      .field("panle", &C::panle)
                                      .field("resumebutton", &C::resumebutton)
                                      .field("gameover", &C::gameover)
                                      .field("gameovertxt", &C::gameovertxt)
                                      .field("bar", &C::bar)
                                      .class_field("resumepanle", &C::resumepanle)
                                      .field("settings", &C::settings)
                                      .method("level_2", &C::level_2)
                                      .method("level_3", &C::level_3)
                                      .method("level_4", &C::level_4)
                                      .method("level_5", &C::level_5)
                                      .method("level_6", &C::level_6)
                                      .method("level_7", &C::level_7)
                                      .method("level_8", &C::level_8)
                                      .method("level_9", &C::level_9)
                                      .method("reset", &C::reset)
                                      .build();
    return info;
}

namespace {

// Banks and walls: where the aircraft is put and what the contact costs.
struct WallRule {
    const char* tag;
    // Takes the aircraft's position at the contact and returns where it is moved before it
    // explodes.
    Vec3 (*place)(Vec3 at);
    // Added to the life count, so -1 costs a life and 0 costs none.
    int life_change;
};

// A rule with 0 still runs the whole crash, explosion and panel included. For "middle", an
// aircraft at x 4, y 50 is put at x 0, y 40.
constexpr WallRule kWalls[] = {
    {"1", [](Vec3 at) { return at; }, -1},
    {"middle", [](Vec3 at) { return Vec3{0, at.y - 10, at.z}; }, -1},
    {"wall_r", [](Vec3 at) { return Vec3{at.x - 1, at.y, at.z}; }, -1},
    {"wall", [](Vec3 at) { return Vec3{at.x + 1, at.y, at.z}; }, -1},
    {"rightthin", [](Vec3 at) { return Vec3{0, at.y - 3, at.z}; }, 0},
    {"M_R", [](Vec3 at) { return Vec3{at.x - 0.5f, at.y, at.z}; }, 0},
    {"leftthin", [](Vec3 at) { return Vec3{1, at.y - 3, at.z}; }, 0},
};

// The walls closing levels 1 to 8: the level stored next and the delayed call that loads it.
struct LevelWallRule {
    const char* tag;
    int next_level;
    const char* load_call;
    double delay;
};

// In each row the stored level and the load call must name the same level: the first is what the
// banner announces, the second the scene that opens.
constexpr LevelWallRule kLevelWalls[] = {
    {"levelwall1", 2, "level_2", 1.5}, {"levelwall2", 3, "level_3", 1.1},
    {"levelwall3", 4, "level_4", 1.4}, {"levelwall4", 5, "level_5", 1.4},
    {"levelwall5", 6, "level_6", 1.4}, {"levelwall6", 7, "level_7", 1.4},
    {"levelwall7", 8, "level_8", 1.4}, {"levelwall8", 9, "level_9", 1.4},
};

struct EnemyRule {
    const char* tag;
    int points;
};

constexpr EnemyRule kEnemies[] = {{"ship", 180}, {"plan", 250}};

}  // namespace

void player_collider_death::on_first_tick() {
    // Only the key's presence counts, not its value. Without this test each new scene would set
    // the stored level back to 1 and lose what a level wall had stored.
    if (!world().prefs().has_key(kInitializedKey)) {
        prefrances::set_level(world().prefs(), kFirstLevel);
        world().prefs().set_int(kInitializedKey, kInitializedMarker);
    }
    settings = world().find_on<settings_menu_controler>("settings_menu_controler");
    bar = world().find_on<fuel_timer>("bar");
    // The explosion and the game-over pieces stay hidden until a crash switches them on.
    player_death_effect->set_active(false);
    gameover->set_active(false);
    gameovertxt->set_active(false);
}

// Every comparison is made; the tags are distinct, so one contact runs one block at most.
void player_collider_death::on_contact_enter(BoxCollider& other) {
    const std::string tag = other.object().tag;
    for (const WallRule& rule : kWalls)
        if (tag == rule.tag) hit_wall(rule.place(object().position()), rule.life_change);
    for (const LevelWallRule& rule : kLevelWalls)
        if (tag == rule.tag) hit_level_wall(other.object(), rule.next_level, rule.load_call, rule.delay);
    for (const EnemyRule& rule : kEnemies)
        if (tag == rule.tag && !shielded_from(tag)) hit_enemy(other.object(), rule.points);
}

// The red shield is bought to protect from ships: with it on, a ship costs nothing.
bool player_collider_death::shielded_from(const std::string& tag) const {
    // Other tags leave here, so the "plan" enemy costs a life whatever shield is on.
    if (tag != "ship") return false;
    const shild* shields = world().find<shild>();
    // With no shield behaviour in the scene, or no red shield set on it, the answer is unshielded.
    return shields && shields->red_shiled && shields->red_shiled->active_in_scene();
}

// The move comes first, so that the explosion's sound, played at the aircraft's position, is heard
// at the new place.
void player_collider_death::hit_wall(Vec3 new_position, int life_change) {
    object().set_position(new_position);
    change_lives(world(), life_change);  // also when nothing is lost: the label shows the count
    explode();
    end_in_death_panel(Death::Bank);
}

// Unlike explode(), this leaves player_death_effect off and spawns the copy alone.
void player_collider_death::hit_level_wall(GameObject& wall, int next_level,
                                           const std::string& load_call, double delay) {
    // Must come before the game-over test: with 1 life the count drops to 0 and the next level is
    // neither stored nor loaded; with 2 lives, 1 is left and the run goes on.
    lose_life();
    // On the last life the crash ends the game: the next level would start with none.
    const bool game_over = datacontroler::life <= 0;
    spawn_explosion_copy();
    object().set_active(false);
    wall.set_active(false);
    play_named_sound_at(world(), "explosion", object().position());
    end_in_death_panel(Death::LevelWall);
    // Adverts are optional; without them the level change goes on the same way.
    if (ADS* ads = adverts()) {
        ads->ShowInterstitial();
        ads->RequestInterstitial();
    }
    if (game_over) return;
    // Stored before the delayed load, so that the banner released on the next line finds the new
    // level.
    prefrances::set_level(world().prefs(), next_level);
    flight_switches::announce_level = true;
    // Runs although the aircraft is off: delayed calls keep running on switched-off objects.
    invoke(load_call, delay);
}

// The points count even when the crash takes the last life, and the sum stops at its limit instead
// of overflowing.
void player_collider_death::hit_enemy(GameObject& enemy, int points) {
    lose_life();
    explode();
    enemy.set_active(false);
    datacontroler::scoree = saturating_add(datacontroler::scoree, points);
    end_in_death_panel(Death::Enemy);
}

// The countdown is halted at half a second before the panel shows.
void player_collider_death::end_in_death_panel(Death death) {
    fuel_timer::timeleft = fuel_timer::kHaltedLevel;
    bar->stop();
    // No aircraft is passed because the deaths used here, Bank, LevelWall and Enemy, all take the
    // panel flow in flow_of. A death of the respawn flow would do nothing here without one.
    end_life(world(), death, nullptr, this);
}

void player_collider_death::lose_life() { change_lives(world(), -1); }

void player_collider_death::spawn_explosion_copy() {
    // An empty template spawns nothing, but player_position must be set whenever there is one.
    if (player_death_effect_copy) world().spawn(player_death_effect_copy, player_position->position());
}

// The aircraft is switched off last, once the effect, the copy and the sound have been started.
void player_collider_death::explode() {
    player_death_effect->set_active(true);
    spawn_explosion_copy();
    play_named_sound_at(world(), "explosion", object().position());
    object().set_active(false);
}

// These loaders take no arguments so that invoke can call them by name; each asks for the scene
// whose number it bears.
void player_collider_death::level_2() { world().request_load(2); }
void player_collider_death::level_3() { world().request_load(3); }
void player_collider_death::level_4() { world().request_load(4); }
void player_collider_death::level_5() { world().request_load(5); }
void player_collider_death::level_6() { world().request_load(6); }
void player_collider_death::level_7() { world().request_load(7); }
void player_collider_death::level_8() { world().request_load(8); }
void player_collider_death::level_9() { world().request_load(9); }
// Leaves the initialized key in place and loads nothing.
void player_collider_death::reset() { prefrances::set_level(world().prefs(), kFirstLevel); }

}  // namespace zv
