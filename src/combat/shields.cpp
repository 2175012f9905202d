/*
 * Sells timed shields for cash and runs their clock. The three purchase methods share one path,
 * which charges the HUD's dollars, saves the new balance, switches the chosen shield on and
 * disables the buttons. Physics steps then count shield_time down, and at zero all shields go off
 * and the buttons come back. The first tick has to run before a purchase, because it stores the
 * duration that a purchase restores.
 */
#include "combat/shields.h"

#include "run/hud.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& shild::klass() {
    using C = shild;
    static const ClassInfo info = ClassBuilder<C>("shild")
                                      .field("blue_btn", &C::blue_btn)
                                      .field("red_btn", &C::red_btn)
                                      .field("yellow_btn", &C::yellow_btn)
                                      .field("bule_shiled", &C::bule_shiled)
                                      .field("red_shiled", &C::red_shiled)
                                      .field("yellow_shiled", &C::yellow_shiled)
                                      .field("shield_time", &C::shield_time)
                                      .field("shild_time_store", &C::shild_time_store)
                                      .method("buleShild", &C::buleShild)
                                      .method("redShild", &C::redShild)
                                      .method("yellowShild", &C::yellowShild)
                                      .build();
    return info;
}

void shild::on_first_tick() {
    // Kept apart because shield_time is used up by the countdown: starting at 10, it ends at or
    // just below 0 while the store still holds 10.
    shild_time_store = shield_time;
    bule_shiled->set_active(false);
    red_shiled->set_active(false);
    yellow_shiled->set_active(false);
    set_buttons(true);
}

// On the steps: a shield lasts as long at any frame rate.
void shild::on_physics_step() {
    if (any_shield_on()) shield_time -= delta_time();
    // Once run out this repeats every tick without further effect until the next purchase.
    if (shield_time <= 0) end_shields();
}

void shild::buleShild() { buy(*bule_shiled); }
void shild::redShild() { buy(*red_shiled); }
void shild::yellowShild() { buy(*yellow_shiled); }

void shild::buy(GameObject& chosen) {
    manager& hud = *manager::instance;
    // Exactly 2 dollars is enough and leaves 0; with 1, nothing is charged or switched on.
    if (hud.dollar < kPrice) {
        hud.showpanle_1();
        return;
    }
    hud.dollar -= kPrice;
    data::instance->cash = hud.dollar;
    data::instance->save();
    chosen.set_active(true);
    // Set, not added, so a remainder slightly below zero from the last shield is dropped.
    shield_time = shild_time_store;
    set_buttons(false);
}

bool shild::any_shield_on() const {
    return bule_shiled->active_in_scene() || red_shiled->active_in_scene() ||
           yellow_shiled->active_in_scene();
}

void shild::end_shields() {
    bule_shiled->set_active(false);
    red_shiled->set_active(false);
    yellow_shiled->set_active(false);
    set_buttons(true);
}

// The button components themselves are switched: a disabled button takes no presses.
void shild::set_buttons(bool on) {
    blue_btn->set_enabled(on);
    red_btn->set_enabled(on);
    yellow_btn->set_enabled(on);
}

}  // namespace zv
