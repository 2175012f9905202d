// The death panel's two ways on: resume (back into the flight with a full tank while lives
// remain) and restart (the game scene anew with 3 lives).
// Holds `panle`, the death panel's behaviour (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/behaviour.h"

namespace zv {

class fuel_timer;
class settings_menu_controler;
class player_collider_death;

class panle : public Behaviour {
public:
    ZV_CLASS(panle)

    Ref<GameObject> player;   // the aircraft's object, switched on again by resume
    Ref<fuel_timer> BAR;
    Ref<settings_menu_controler> set;
    Ref<GameObject> mode1;    // the four entries of the settings menu
    Ref<GameObject> mode2;
    Ref<GameObject> Resume;
    Ref<GameObject> Quit;
    Ref<settings_menu_controler> settings;
    Ref<player_collider_death> allthepanle;

    void on_first_tick() override;
    void resume();
    void restart();
    void disappear_1();
    void disappear_2();
    void disappear_3();
    void disappear_4();
    void WAIT();

private:
    void bring_aircraft_back();  // while lives remain: back into the flight, tank full
    void hide_entry(GameObject& entry);

    int restartednum = 0;
};

}  // namespace zv
