/*
 * Describes and sets up the two holders of run state. Level and opened bridges belong to the
 * levelmanager object, while lives and points are class-wide in datacontroler. Both claim their
 * slot under the persistent rule, unlike the HUD classes, which use the scene rule.
 */
#include "run/run_state.h"

namespace zv {

// Neither field carries the kRunState mark, so start_new_run sets both back by hand.
const ClassInfo& levelmanager::klass() {
    static const ClassInfo info = ClassBuilder<levelmanager>("levelmanager")
                                      .class_field("instance", &levelmanager::instance)
                                      .field("level", &levelmanager::level)
                                      .field("bridge_opened", &levelmanager::bridge_opened)
                                      .build();
    return info;
}

void levelmanager::on_create() {
    world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

// The kRunState mark on scoree and life singles them out for reset_run_state; instance goes
// without it and keeps its slot.
const ClassInfo& datacontroler::klass() {
    static const ClassInfo info = ClassBuilder<datacontroler>("datacontroler")
                                      .class_field("instance", &datacontroler::instance)
                                      .class_field("scoree", &datacontroler::scoree, kRunState)
                                      .class_field("life", &datacontroler::life, kRunState)
                                      .field("score", &datacontroler::score)
                                      .field("prent", &datacontroler::prent)
                                      .field("faketxt", &datacontroler::faketxt)
                                      .field("print", &datacontroler::print)
                                      .build();
    return info;
}

void datacontroler::on_create() {
    world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

}  // namespace zv
