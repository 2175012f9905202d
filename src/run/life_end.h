// The end of a life, in one place. Whatever finds it calls end_life with the kind of death:
// the aircraft's own contacts, the crash handler's, the fuel gauge and the tank's countdown, a
// bridge flown into, a level wall. flow_of decides which of the two flows it takes:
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

// Every way a life ends.
enum class Death {
    RiverBlock, BlackJet, Ship, BridgeFlownInto, GaugeEmpty,  // caught by the aircraft, a bridge, the gauge
    Bank, LevelWall, Enemy, TankDry,                          // caught by the crash handler, the countdown
};

// The two flows a death can take.
enum class LifeFlow { Respawn, DeathPanel };

// Which flow each death takes: the one table of it. A ship is caught first by the crash
// handler (it is listed first on the aircraft and switches it off), so in the game a ship
// ends in the death panel as an Enemy; the aircraft's own ship crash takes the respawn flow
// where no crash handler is listed before it.
LifeFlow flow_of(Death death);

// Ends the life the way its death takes: the respawn flow through `aircraft`'s death routine,
// or the death panel of `crash`. The caller has already done its own steps (the explosion,
// the aircraft switched off, the tank halted); the partner the flow needs must be given.
void end_life(World& world, Death death, player* aircraft, player_collider_death* crash);

// The flight stops: the camera no longer follows, the steering lets go, the guns are silent.
void stop_camera_and_steering(followtheplayer& camera, playermovement& move);

}  // namespace zv
