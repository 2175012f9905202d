// The game's plain buttons: choosing one of four aircraft for one unit of cash, leaving the
// game, going to the menu or the game scene, restarting and answering the cash panel; and
// NewBehaviourScript, whose one button adds a unit of cash.
// Holds `buttons` (the menu's and the shop's buttons) and `NewBehaviourScript` (the names are the
// game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player;
class SmallPlayer;

class buttons : public Behaviour {
public:
    ZV_CLASS(buttons)

    static constexpr int kAircraftPrice = 1;
    static constexpr double kDelayBeforeGame = 2.1;  // seconds, the `delay` sequence
    static constexpr double kWaitBeforeQuit = 2;     // seconds, the `wait` sequence

    // False exactly for the aircraft chosen last through this object.
    bool can_pick_F1 = true;
    bool can_pick_F2 = true;
    bool can_pick_F3 = true;
    bool can_pick_F4 = true;

    void on_first_tick() override;

    void flight_1();
    void flight_2();
    void flight_3();
    void flight_4();
    void exit();
    void scene0();
    void scene1();
    void restart();
    void yes();
    void no();

    // Defined for the scenes; no code starts them.
    Sequence delay();
    Sequence wait();

private:
    void choose_flight(int number);
    bool& can_pick(int number);

    Ref<::zv::player> plyr;
    Ref<SmallPlayer> sm;
};

class NewBehaviourScript : public Behaviour {
public:
    ZV_CLASS(NewBehaviourScript)

    // One more unit of cash, saved at once.
    void addcash();
};

}  // namespace zv
