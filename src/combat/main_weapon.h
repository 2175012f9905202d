// The main weapon: each press of its fire control fires one volley, on the next physics step,
// whose pattern and tint depend on the aircraft type. A bought aircraft (types 1 to 4) lasts
// 20 seconds of steps from its first volley and then falls back to the standard one.
// Holds `shoot`, the main gun (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class playermovement;
class buttons;

class shoot : public Behaviour {
public:
    ZV_CLASS(shoot)

    static constexpr float kBoughtAircraftSeconds = 20;
    static constexpr double kBulletLifetime = 3.5;

    static inline Ref<shoot> instance;

    Template pullet;                 // the bullet
    Ref<GameObject> pulletPosition;  // the muzzle
    int flight = 0;                  // aircraft type 0 (standard) to 4
    Ref<SpriteRenderer> aircraft;    // the jet flown: it takes the type's colour too (optional)
    float time = 0;                  // seconds left of the bought aircraft
    bool zabttime = true;            // the bought-aircraft timer has not started
    int numofpullet = 0;             // volleys fired since creation; never reset

    void on_create() override;
    void on_first_tick() override;
    void on_frame() override;
    void on_physics_step() override;
    void on_pointer_down() override;
    void on_pointer_up() override;

    // Tints its own sprite and the jet flown for the aircraft type; types outside 0 to 4 change
    // nothing.
    void change_flight_color(int type);

private:
    void fire_volley();
    void spawn_volley();
    void run_bought_timer();
    void fall_back_to_standard();

    Ref<playermovement> p_m;
    Ref<buttons> btn;
    Ref<SpriteRenderer> sp;
    bool press_unseen_ = false;    // pressed since the last step
    bool release_waiting_ = false; // let go before a step saw the press
};

}  // namespace zv
