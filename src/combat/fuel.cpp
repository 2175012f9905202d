#include "combat/fuel.h"

#include "run/crash.h"
#include "run/lives.h"

namespace zv {

const ClassInfo& fuel_timer::klass() {
    using C = fuel_timer;
    static const ClassInfo info = ClassBuilder<C>("fuel_timer")
                                      .field("timerbar", &C::timerbar)
                                      .class_field("maxtime", &C::maxtime)
                                      .class_field("timeleft", &C::timeleft)
                                      .field("player", &C::player)
                                      .field("player2", &C::player2)
                                      .field("death", &C::death)
                                      .field("death_copy", &C::death_copy)
                                      .class_field("start_time", &C::start_time)
                                      .field("panle_new", &C::panle_new)
                                      .class_field("Run", &C::Run)
                                      .method("stop", &C::stop)
                                      .method("run", &C::run)
                                      .method("Run_Music", &C::Run_Music)
                                      .method("Stop_Music", &C::Stop_Music)
                                      .build();
    return info;
}

void fuel_timer::on_first_tick() {}
void fuel_timer::on_frame() {}
void fuel_timer::stop() {}
void fuel_timer::run() { world().set_time_scale(1); }
void fuel_timer::Run_Music() {}
void fuel_timer::Stop_Music() {}

const ClassInfo& Bar::klass() {
    using C = Bar;
    static const ClassInfo info = ClassBuilder<C>("Bar")
                                      .field("indexSpeed", &C::indexSpeed)
                                      .field("position", &C::position)
                                      .field("fueling", &C::fueling)
                                      .field("barRun", &C::barRun)
                                      .field("plyer", &C::plyer)
                                      .method("fuel", &C::fuel)
                                      .method("unfuel", &C::unfuel)
                                      .method("Index_right_move", &C::Index_right_move)
                                      .method("Index_left_move", &C::Index_left_move)
                                      .build();
    return info;
}

void Bar::on_first_tick() {}
void Bar::on_frame() {}
void Bar::fuel() {}
void Bar::unfuel() {}
void Bar::Index_right_move() {}
void Bar::Index_left_move() {}

const ClassInfo& healing_script::klass() {
    using C = healing_script;
    static const ClassInfo info =
        ClassBuilder<C>("healing_script").method("unmute", &C::unmute).build();
    return info;
}

void healing_script::on_contact_enter(BoxCollider&) {}
Sequence healing_script::heal() { co_return; }
void healing_script::unmute() {}

}  // namespace zv
