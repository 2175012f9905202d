// The aircraft's lives (respawn flow): a tap starts the flight, a ship, a "blackplane" enemy or
// a river block kills it, and with lives left it comes back after 1.5 s at the checkpoint of
// the last bridge passed; with none left the game-over display is shown.
// Holds `player`: the aircraft itself, its lives, death and respawn (the names are the game's own:
// see "Names" in scenes/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"
#include "run/life_end.h"

namespace zv {

class followtheplayer;
class playermovement;
class shild;
class bridge;
class Bar;
class wakeUp;

class player : public Behaviour {
public:
    ZV_CLASS(player)

    static constexpr float kRespawnHeight = 0.9f;  // above the checkpoint
    static constexpr double kRespawnDelay = 1.5;   // seconds dead before coming back
    static constexpr double kReadyDelay = 0.5;     // seconds after coming back before a tap counts
    static constexpr float kFillSpeed = 2;         // fuel needle speed over a depot
    static constexpr float kDrainSpeed = 0.13f;    // fuel needle speed elsewhere

    Template effect;  // the explosion of a death
    int life = 0;     // lives left, from manager at the first tick
    std::vector<Ref<GameObject>> position;  // element i: respawn point of checkpoint i
    int position_num = 0;                   // held for the scene
    Ref<SpriteRenderer> sr;                 // the aircraft's picture
    bool lifedown = false;  // armed for a death: playerdead works only while it is true
    bool GameOver = false;
    Ref<GameObject> Game_over;     // the game-over display
    bool fuel_is_closed = false;   // a death leaves the music on and plays no death sound

    void on_create() override;
    void on_first_tick() override;
    void on_physics_step() override;
    void on_contact_enter(BoxCollider& other) override;
    void on_contact_exit(BoxCollider& other) override;

    // The death routine; also called by the bridge crash and the empty fuel needle.
    void playerdead();
    // The respawn: waits, puts the aircraft at its checkpoint, then makes it ready again.
    Sequence player_back();
    // Back to checkpoint 0 (before the restart button reloads the game scene).
    void restart();
    void gameover();
    // Ready where the aircraft stands, still, until the next tap starts it with a full tank:
    // the end of a respawn, and the death panel's resume.
    void wait_for_start();
    // The delayed end of a respawn (a delayed call, so that a crash in the meantime, which
    // switches the aircraft off and would end a sequence, cannot leave it unable to start).
    void make_ready();
    // The end of the game's last level: the aircraft stops for good, no tap starts it again.
    void stop_at_finish();
    // START pressed by any device (a key, a pad, a tap): the aircraft starts as a tap on the
    // button starts it, so the steering of every device works from that press on.
    void start_from_button();
    // The aircraft stands ready and waits for the press that starts it (after RESUME, after
    // a respawn): a prompt says what to press.
    bool waits_for_press() const;

private:
    bool start_pressed() const;
    bool start_button_done() const;
    void take_tap();
    void start_flight();
    void hold_flight();
    void halt_aircraft();
    void hide_aircraft();
    void show_aircraft();
    void follow_blue_shield();
    void crash_into(BoxCollider& other, Death death);
    void crash_into_block();
    void start_refuelling();
    void play_death_sounds();
    void lose_life();
    void place_at_checkpoint();
    void place_above(GameObject* target);
    GameObject* choose_checkpoint(int level);
    GameObject* checkpoint(int index);

    Ref<BoxCollider> box;
    Ref<followtheplayer> camira;
    Ref<playermovement> move;
    Ref<shild> sheld;
    Ref<::zv::bridge> b;
    Ref<Bar> bar;
    Ref<wakeUp> wp;
    bool isready = false;
    bool gamestarted = false;  // a tap was taken since the last death
    bool CAN_GO = false;       // taps may start the flight
    std::vector<Ref<SpriteRenderer>> hidden_;  // the pictures of the aircraft hidden while it is away
    // Taps count from this frame on: the press that brought the aircraft back (a quick click on
    // RESUME presses and releases in one frame) must not also start it.
    std::uint64_t taps_from_frame_ = 0;
};

}  // namespace zv
