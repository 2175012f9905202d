// The aircraft's crash handler (crash-and-panel flow): banks, walls, level walls and enemies
// switch the aircraft off, halt the fuel countdown and show the death panel. A level wall also
// stores the next level and loads its scene.
// Holds `player_collider_death`, the crash handler on the aircraft (the names are the game's own:
// see "Names" in scenes/README.md).
#pragma once

#include <string>

#include "platform/components.h"
#include "platform/world.h"
#include "run/life_end.h"

namespace zv {

class fuel_timer;
class settings_menu_controler;

class player_collider_death : public Behaviour {
public:
    ZV_CLASS(player_collider_death)

    static constexpr const char* kInitializedKey = "Game Initialized";
    static constexpr int kInitializedMarker = 123;
    static constexpr int kFirstLevel = 1;

    static inline bool resumepanle = false;  // not used

    Ref<GameObject> player_death_effect;  // the explosion, switched on at most crashes
    // The explosion copied at each crash (the engine copies templates, not live objects).
    Template player_death_effect_copy;
    Ref<GameObject> player_position;  // where the copy is spawned
    Ref<GameObject> panle;            // the death panel
    Ref<Button> resumebutton;
    Ref<GameObject> gameover;
    Ref<GameObject> gameovertxt;
    Ref<fuel_timer> bar;
    Ref<settings_menu_controler> settings;

    void on_first_tick() override;
    void on_contact_enter(BoxCollider& other) override;

    void level_2();
    void level_3();
    void level_4();
    void level_5();
    void level_6();
    void level_7();
    void level_8();
    void level_9();
    // Stores level 1 as the level to announce.
    void reset();

private:
    bool shielded_from(const std::string& tag) const;
    void hit_wall(Vec3 new_position, int life_change);
    void hit_level_wall(GameObject& wall, int next_level, const std::string& load_call,
                        double delay);
    void hit_enemy(GameObject& enemy, int points);
    void lose_life();
    void explode();
    void spawn_explosion_copy();
    void end_in_death_panel(Death death);
};

}  // namespace zv
