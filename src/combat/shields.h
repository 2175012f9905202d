// The three timed shields bought with cash (two each): while one is on, all three shield
// buttons are disabled. What each shield protects from is the aircraft's business.
// Holds `shild`, the shield shop and its three shields (the names are the game's own: see "Names"
// in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class shild : public Behaviour {
public:
    ZV_CLASS(shild)

    static constexpr int kPrice = 2;

    Ref<Button> blue_btn;
    Ref<Button> red_btn;
    Ref<Button> yellow_btn;
    Ref<GameObject> bule_shiled;    // blue: holds the fuel needle
    Ref<GameObject> red_shiled;     // red: ship contacts do not kill
    Ref<GameObject> yellow_shiled;  // yellow: "blackplane" contacts do not kill
    float shield_time = 0;          // seconds left of the shield that is on
    float shild_time_store = 0;     // the shield duration

    void on_first_tick() override;
    void on_physics_step() override;

    void buleShild();
    void redShild();
    void yellowShild();

private:
    void buy(GameObject& chosen);
    bool any_shield_on() const;
    void end_shields();
    void set_buttons(bool on);
};

}  // namespace zv
