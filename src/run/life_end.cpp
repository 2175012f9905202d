#include "run/life_end.h"

#include "run/camera_follow.h"
#include "run/crash.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "services/low_fuel_warning.h"
#include "services/settings_menu.h"

namespace zv {

namespace {

// The respawn flow: the aircraft's death routine, armed for this death.
void die_to_respawn(player& aircraft) {
    aircraft.lifedown = true;
    aircraft.playerdead();
}

// The crash-and-panel flow's end, once the tank's countdown is halted: every fuel sound off,
// the death panel with RESUME while lives are left or GAME OVER, and the second control
// mode's fire button gone with the flight.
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

}  // namespace

LifeFlow flow_of(Death death) {
    switch (death) {
        case Death::RiverBlock:
        case Death::BlackJet:
        case Death::Ship:
        case Death::BridgeFlownInto:
        case Death::GaugeEmpty: return LifeFlow::Respawn;
        case Death::Bank:
        case Death::LevelWall:
        case Death::Enemy:
        case Death::TankDry: return LifeFlow::DeathPanel;
    }
    return LifeFlow::DeathPanel;
}

void end_life(World& world, Death death, player* aircraft, player_collider_death* crash) {
    if (flow_of(death) == LifeFlow::Respawn) {
        if (aircraft) die_to_respawn(*aircraft);
    } else if (crash) {
        show_death_panel(world, *crash);
    }
}

void stop_camera_and_steering(followtheplayer& camera, playermovement& move) {
    camera.set_enabled(false);
    move.isready = false;
    move.start_game = false;
    camera.camiramove = false;
    move.canshoot = false;
}

}  // namespace zv
