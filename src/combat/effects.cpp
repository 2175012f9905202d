/*
 * Ends explosions and wrecks after a fixed delay. Two behaviours switch their object off, while
 * the removing ones take it out of the world. Delayed calls name their method as a string, so the
 * string in invoke and the one in the class table must stay the same.
 */
#include "combat/effects.h"

namespace zv {

const ClassInfo& deatheffect::klass() {
    static const ClassInfo info = ClassBuilder<deatheffect>("deatheffect")
                                      .method("distroyeffect", &deatheffect::distroyeffect)
                                      .build();
    return info;
}

// Asked for again on every frame; the request from the first frame falls due first, after 1 s.
void deatheffect::on_frame() { invoke("distroyeffect", kDelay); }
void deatheffect::distroyeffect() { object().set_active(false); }

const ClassInfo& effect::klass() {
    // No method is listed because the sequence is started directly, not by name.
    static const ClassInfo info = ClassBuilder<effect>("effect").build();
    return info;
}

void effect::on_first_tick() { start_sequence(distroy_disappear()); }

Sequence effect::distroy_disappear() {
    co_await wait_seconds(kDelay);
    object().set_active(false);
}

void removing_effect::on_frame() { invoke("distroy_me", kDelay); }
void removing_effect::distroy_me() { world().remove(object()); }

// The three removing effects differ only in name: each template names the one it carries.
template <class T>
static ClassInfo removing_effect_table(const char* name) {
    // The base class has no table of its own, so each concrete class lists the inherited method
    // here.
    return ClassBuilder<T>(name).method("distroy_me", &T::distroy_me).build();
}

const ClassInfo& fuel_death_effect::klass() {
    static const ClassInfo info = removing_effect_table<fuel_death_effect>("fuel_death_effect");
    return info;
}

const ClassInfo& ship_death_effect::klass() {
    static const ClassInfo info = removing_effect_table<ship_death_effect>("ship_death_effect");
    return info;
}

const ClassInfo& wall_level_death_effect::klass() {
    static const ClassInfo info =
        removing_effect_table<wall_level_death_effect>("wall_level_death_effect");
    return info;
}

}  // namespace zv
