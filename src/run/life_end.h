// The end of a life, in one place. Whatever finds it calls one of these: the aircraft's own
// contacts, the crash handler's, the fuel gauge and the tank's countdown, a bridge flown into,
// a level wall. Each death takes one of two flows:
//
// - respawn (river blocks, black jets, bridges flown into, the gauge at E): the aircraft's
//   death routine takes a heart and brings the aircraft back at its checkpoint 1.5 s later,
//   or shows the game-over screen on the last heart;
// - crash and panel (banks, piers, mines, level walls, ships, helicopters, the tank's countdown
//   run dry): the aircraft is switched off and the death panel offers RESUME while lives are
//   left, or shows GAME OVER.
//
// Both flows spend the run's one count of lives (run_lives.h), which the hearts and the panel
// show.
#pragma once

namespace zv {

class World;
class followtheplayer;
class playermovement;
class player;
class player_collider_death;

// The flight stops: the camera no longer follows, the steering lets go, the guns are silent.
void stop_camera_and_steering(followtheplayer& camera, playermovement& move);

// The respawn flow: the aircraft's death routine, armed for this death.
void die_to_respawn(player& aircraft);

// The crash-and-panel flow's end, once the tank's countdown is halted: every fuel sound off,
// the death panel of the crash handler `crash` with RESUME while lives are left or GAME OVER,
// and the second control mode's fire button gone with the flight.
void show_death_panel(World& world, player_collider_death& crash);

}  // namespace zv
