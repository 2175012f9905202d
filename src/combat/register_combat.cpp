/*
 * Adds the class descriptions of the combat behaviours to the registry it is given, one call per
 * class. A new behaviour needs both its header included here and its own line below.
 */
#include "platform/class_info.h"

#include "combat/bullets.h"
#include "combat/crash_feedback.h"
#include "combat/effects.h"
#include "combat/fuel.h"
#include "combat/guns.h"
#include "combat/main_weapon.h"
#include "combat/shields.h"
#include "combat/short_bullets.h"

namespace zv {

// The combat behaviours the scene files may name.
void register_combat_classes(ClassRegistry& registry) {
    registry.add(fuel_timer::klass());
    registry.add(Bar::klass());
    registry.add(healing_script::klass());
    registry.add(shoot::klass());
    registry.add(FireControler::klass());
    registry.add(fire::klass());
    registry.add(shooooot::klass());
    registry.add(pullit::klass());
    // pullet and pullet1 each list the fields they inherit from short_range_bullet in their own
    // klass(), so a field added there has to be described twice.
    registry.add(pullet::klass());
    registry.add(pullet1::klass());
    registry.add(shild::klass());
    registry.add(deatheffect::klass());
    registry.add(crash_feedback::klass());
    registry.add(effect::klass());
    registry.add(fuel_death_effect::klass());
    registry.add(ship_death_effect::klass());
    registry.add(wall_level_death_effect::klass());
}

}  // namespace zv
