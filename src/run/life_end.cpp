#include "run/life_end.h"

#include "run/camera_follow.h"
#include "run/crash.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "services/low_fuel_warning.h"
#include "services/settings_menu.h"

namespace zv {

void stop_camera_and_steering(followtheplayer& camera, playermovement& move) {
    camera.enabled = false;
    move.isready = false;
    move.start_game = false;
    camera.camiramove = false;
    move.canshoot = false;
}

void die_to_respawn(player& aircraft) {
    aircraft.lifedown = true;
    aircraft.playerdead();
}

void show_death_panel(World& world, player_collider_death& crash) {
    low_fuel_warning::silence_fuel_sounds(world);
    const bool lives_left = datacontroler::life > 0;
    crash.resumebutton->object().set_active(lives_left);
    if (!lives_left) {
        crash.gameover->set_active(true);
        crash.gameovertxt->set_active(true);
    }
    crash.panle->set_active(true);
    if (settings_menu_controler::mode2_ok) crash.settings->fire_mode2->set_active(false);
}

}  // namespace zv
