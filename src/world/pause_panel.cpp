#include "world/pause_panel.h"

#include "combat/fuel.h"
#include "platform/world.h"
#include "run/climb.h"
#include "run/crash.h"
#include "run/lives.h"
#include "run/run_lives.h"
#include "run/run_score.h"
#include "run/run_state.h"
#include "world/clear_spot.h"
#include "services/adverts.h"
#include "services/settings_menu.h"
#include "world/tilt.h"

namespace zv {

const ClassInfo& panle::klass() {
    static const ClassInfo info = ClassBuilder<panle>("panle")
                                      .field("restartednum", &panle::restartednum)
                                      .field("player", &panle::player)
                                      .field("BAR", &panle::BAR)
                                      .field("set", &panle::set)
                                      .field("mode1", &panle::mode1)
                                      .field("mode2", &panle::mode2)
                                      .field("Resume", &panle::Resume)
                                      .field("Quit", &panle::Quit)
                                      .field("settings", &panle::settings)
                                      .field("allthepanle", &panle::allthepanle)
                                      .method("resume", &panle::resume)
                                      .method("restart", &panle::restart)
                                      .method("disappear_1", &panle::disappear_1)
                                      .method("disappear_2", &panle::disappear_2)
                                      .method("disappear_3", &panle::disappear_3)
                                      .method("disappear_4", &panle::disappear_4)
                                      .method("WAIT", &panle::WAIT)
                                      .build();
    return info;
}

namespace {

// The first component of type T on the object of that name; an empty link if there is none.
template <class T>
T* on_object_named(World& world, const char* name) {
    Ref<GameObject> found = world.find_object(name);
    return found->get<T>();
}

}  // namespace

void panle::on_first_tick() {
    restartednum = 0;
    BAR = on_object_named<fuel_timer>(world(), "bar");
    set = on_object_named<settings_menu_controler>(world(), "settings_menu_controler");
    settings = on_object_named<settings_menu_controler>(world(), "settings_menu_controler");
}

void panle::resume() {
    world().set_time_scale(1);
    if (settings_menu_controler::mode2_ok) settings->fire_mode2->set_active(true);
    // The entries go from the last to the first.
    invoke("disappear_4", 0.1);
    invoke("disappear_3", 0.2);
    invoke("disappear_2", 0.3);
    invoke("disappear_1", 0.4);
    if (datacontroler::life >= 1) bring_aircraft_back();
}

// After a crash the aircraft comes back with a full tank at the nearest clear spot to where the
// crash put it, and waits there for a tap. Resuming from the settings menu, with the aircraft
// still flying, leaves the flight and its tank as they are.
void panle::bring_aircraft_back() {
    const bool crashed = !player->active_self();
    if (crashed) {
        fuel_timer::start_time = true;
        player->set_position(nearest_clear_spot(world(), *player, player->position()));
        player->set_active(true);
        if (auto* aircraft = player->get<zv::player>()) aircraft->wait_for_start();
    }
    playerAnimate::anim = false;  // the opening slide does not run again
    object().set_active(false);
    if (crashed) fuel_timer::timeleft = fuel_timer::maxtime;
    BAR->run();
}

void panle::restart() {
    ADS::instance->ShowInterstitial();
    ADS::instance->RequestInterstitial();
    world().request_load("1");
    BAR->run();
    // The reloaded game scene waits for its start button.
    moveupautomatic::run = false;
    fuel_timer::Run = false;
    accelermeter::run = false;
    datacontroler::life = kStartLives;
    datacontroler::scoree = 0;
    run_tally::start_over();  // RESTART is a new run from level 1
}

// The entries are the settings menu's: it hears that they went.
void panle::hide_entry(GameObject& entry) {
    entry.set_active(false);
    if (settings) settings->forget_hidden_entries();
}

void panle::disappear_1() { hide_entry(*mode1); }
void panle::disappear_2() { hide_entry(*mode2); }
void panle::disappear_3() { hide_entry(*Resume); }
void panle::disappear_4() { hide_entry(*Quit); }

void panle::WAIT() {}

}  // namespace zv
