/*
 * Carries out the taps on menu and panel buttons: choosing an aircraft for cash, switching scenes,
 * pausing behind a panel and quitting. The handlers work through the shared instances of manager,
 * data, shoot, soundManger and ADS, so those must exist before a button that uses them is pressed.
 * Cash is changed in manager first, then copied to data and saved. Scene loads and quitting are
 * requests to the world, so the code after a load request still runs in the old scene.
 */
#include "services/menu_buttons.h"

#include "combat/main_weapon.h"
#include "run/hud.h"
#include "run/lives.h"
#include "run/run_lives.h"
#include "run/small_player.h"
#include "services/adverts.h"
#include "services/save_data.h"
#include "services/sound_manager.h"

namespace zv {

namespace {
constexpr int kMenuScene = 0;
constexpr int kGameScene = 1;
}  // namespace

const ClassInfo& buttons::klass() {
    static const ClassInfo info = ClassBuilder<buttons>("buttons")
                                      .field("plyr", &buttons::plyr)
                                      .field("sm", &buttons::sm)
                                      .field("can_pick_F1", &buttons::can_pick_F1)
                                      .field("can_pick_F2", &buttons::can_pick_F2)
                                      .field("can_pick_F3", &buttons::can_pick_F3)
                                      .field("can_pick_F4", &buttons::can_pick_F4)
                                      .method("flight_1", &buttons::flight_1)
                                      .method("flight_2", &buttons::flight_2)
                                      .method("flight_3", &buttons::flight_3)
                                      .method("flight_4", &buttons::flight_4)
                                      .method("exit", &buttons::exit)
                                      .method("scene0", &buttons::scene0)
                                      .method("scene1", &buttons::scene1)
                                      .method("restart", &buttons::restart)
                                      .method("yes", &buttons::yes)
                                      .method("no", &buttons::no)
                                      .build();
    return info;
}

void buttons::on_first_tick() {
    sm = world().find<SmallPlayer>();
    plyr = world().find<::zv::player>();
    // All four are open until the first choice, after which choose_flight keeps the chosen one
    // closed.
    can_pick_F1 = can_pick_F2 = can_pick_F3 = can_pick_F4 = true;
}

void buttons::flight_1() { choose_flight(1); }
void buttons::flight_2() { choose_flight(2); }
void buttons::flight_3() { choose_flight(3); }
void buttons::flight_4() { choose_flight(4); }

bool& buttons::can_pick(int number) {
    // Maps 1 to 4 onto indexes 0 to 3; another number would read outside the array. The reference
    // lets choose_flight write the flag as well.
    bool* flags[] = {&can_pick_F1, &can_pick_F2, &can_pick_F3, &can_pick_F4};
    return *flags[number - 1];
}

// Without cash the cash panel shows first, even for the aircraft already chosen; choosing the
// current aircraft again charges nothing.
void buttons::choose_flight(int number) {
    manager& run = *manager::instance;
    if (run.dollar <= 0) {
        run.showpanle_1();
        return;
    }
    if (!can_pick(number)) return;
    run.dollar -= kAircraftPrice;
    data::instance->cash = run.dollar;
    data::instance->save();
    shoot::instance->flight = number;
    // After choosing 3 just can_pick_F3 is false, so going back to an earlier aircraft costs the
    // price again.
    for (int n = 1; n <= 4; ++n) can_pick(n) = n != number;
}

void buttons::exit() {
    soundManger::instance->click->play();
    ADS::instance->ShowInterstitial();
    world().request_quit();
}

void buttons::scene0() {
    soundManger::instance->bgMusic->stop();
    soundManger::instance->click->play();
    world().request_load(kMenuScene);
}

// QUICK: a new game straight into the flight.
void buttons::scene1() {
    start_new_run(world());
    soundManger::instance->click->play();
    // The small aircraft climbs in the time until the menu scene is replaced.
    sm->move = true;
    world().request_load(kGameScene);
}

// The load happens after this frame, so the values reset here still belong to the scene
// being left.
void buttons::restart() {
    plyr->restart();
    world().request_load(kGameScene);
    manager::instance->level = 0;
    manager::instance->score = 0;
}

void buttons::yes() {
    manager::instance->panle_1->set_active(false);
    manager::instance->panle_2->set_active(true);
    // Game time stands still while the second panel is open; no() sets it running again.
    world().set_time_scale(0);
}

void buttons::no() {
    // Closes both panels, so it serves from either one.
    manager::instance->panle_1->set_active(false);
    manager::instance->panle_2->set_active(false);
    world().set_time_scale(1);
}

Sequence buttons::delay() {
    // wait_seconds counts game time, so at time scale 0, as yes() sets it, this wait does not end
    // before the scale is raised again. The same holds for wait() below.
    co_await wait_seconds(kDelayBeforeGame);
    ADS::instance->ShowBanner();
    world().request_load(kGameScene);
}

Sequence buttons::wait() {
    co_await wait_seconds(kWaitBeforeQuit);
    world().request_quit();
}

// ---- NewBehaviourScript ------------------------------------------------------------------

const ClassInfo& NewBehaviourScript::klass() {
    static const ClassInfo info = ClassBuilder<NewBehaviourScript>("NewBehaviourScript")
                                      .method("addcash", &NewBehaviourScript::addcash)
                                      .build();
    return info;
}

void NewBehaviourScript::addcash() {
    // The same order as for a purchase: change dollar, copy it to cash, then save, so that the
    // stored amount is the new one.
    manager::instance->dollar = saturating_add(manager::instance->dollar, 1);
    data::instance->cash = manager::instance->dollar;
    data::instance->save();
}

}  // namespace zv
