#include "combat/fuel.h"

#include <algorithm>

#include "run/crash.h"
#include "run/hud.h"
#include "run/life_end.h"
#include "run/lives.h"
#include "run/run_lives.h"
#include "run/run_state.h"
#include "services/low_fuel_warning.h"
#include "services/named_sounds.h"
#include "services/settings_menu.h"

namespace zv {

namespace {
// The low-fuel warning starts while the countdown is between these shares of a full tank.
constexpr float kWarnFromPercent = 30.0f;
constexpr float kWarnToPercent = 31.0f;
}  // namespace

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
                                      .field("settings", &C::settings)
                                      .class_field("Run", &C::Run)
                                      .method("stop", &C::stop)
                                      .method("run", &C::run)
                                      .method("Run_Music", &C::Run_Music)
                                      .method("Stop_Music", &C::Stop_Music)
                                      .build();
    return info;
}

// Every load of the game scene starts with a full tank, held until the start button.
void fuel_timer::on_first_tick() {
    start_time = true;
    timerbar = object().get<Image>();
    timeleft = maxtime;
    panle_new = world().find_on<player_collider_death>("player");
    settings = world().find_on<settings_menu_controler>("settings_menu_controler");
    Run = false;
}

// The tank and the needle drain on the steps: they run dry at the same moment at any frame rate.
void fuel_timer::on_physics_step() {
    if (!Run) return;
    // While halted, every tick mutes the warning again and pins the level.
    if (!start_time) stop();
    if (timeleft >= 0 && start_time) count_down();
    check_low_fuel_window();
}

void fuel_timer::count_down() {
    timeleft -= delta_time();
    show_level();
    if (timeleft <= 0) run_dry();
}

void fuel_timer::run_dry() {
    death->set_active(true);
    world().spawn(death_copy, player2->position());
    AudioManager::of(world()).play_at("explosion", player2->position());
    change_lives(world(), -1);
    player->set_active(false);
    stop();
    end_life(world(), Death::TankDry, nullptr, panle_new.get());
    if (datacontroler::life > 0) world().set_time_scale(1);
}

// From 30 % to 31 % of a full tank (3.0 to 3.1 s of a 10 s tank), both ends included; the
// warning restarts on every tick inside the window.
void fuel_timer::check_low_fuel_window() {
    float low = maxtime * kWarnFromPercent / 100.0f;
    float high = maxtime * kWarnToPercent / 100.0f;
    if (low <= timeleft && timeleft <= high) Run_Music();
}

void fuel_timer::show_level() { timerbar->fill_amount = timeleft / maxtime; }

void fuel_timer::stop() {
    low_fuel_warning::mute(world());
    timeleft = kHaltedLevel;
    show_level();
    start_time = false;
}

void fuel_timer::run() { world().set_time_scale(1); }

void fuel_timer::Run_Music() { low_fuel_warning::sound(world()); }

void fuel_timer::Stop_Music() { low_fuel_warning::hold(world()); }

void fuel_timer::fill_for_new_life() {
    timeleft = maxtime + kStartMargin;
    start_time = true;
}

bool fuel_timer::low() { return timeleft <= maxtime * kWarnToPercent / 100.0f; }

// A depot tops the countdown up at its first touch, while the needle fills for the whole pass
// (and may stop a step past full): after a long pass the countdown would run out first.
void fuel_timer::follow_needle(float seconds) {
    if (start_time) timeleft = seconds + kStartMargin;
}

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

void Bar::on_first_tick() {
    fuel();
    plyer = world().find<::zv::player>();
}

void Bar::on_physics_step() {
    // A needle that does not drain (a speed of 0) gives the countdown nothing to follow.
    if (was_fueling_ && !fueling && indexSpeed > 0) fuel_timer::follow_needle(seconds_left());
    was_fueling_ = fueling;
    if (!barRun) return;
    if (fueling)
        Index_right_move();
    else
        Index_left_move();
}

void Bar::fuel() { set_needle_x(mark_x(kFullMark)); }
void Bar::unfuel() { set_needle_x(mark_x(kEmptyMark)); }

// The needle may pass the full mark by one step and then stays.
void Bar::Index_right_move() {
    if (needle_x() <= mark_x(kFullMark)) set_needle_x(needle_x() + indexSpeed * delta_time());
}

void Bar::Index_left_move() {
    if (needle_x() >= mark_x(kEmptyMark)) set_needle_x(needle_x() - indexSpeed * delta_time());
    if (needle_x() <= mark_x(kLowMark)) warn_low_fuel();
    if (needle_x() <= mark_x(kEmptyMark)) {
        log(" player dead");
        end_life(world(), Death::GaugeEmpty, plyer.get(), nullptr);
    }
}

void Bar::warn_low_fuel() {
    log(" fewl low ");
    low_fuel_warning::sound_gauge_alarm();
}

// Seconds until the draining needle reaches the empty mark.
float Bar::seconds_left() const {
    return std::max(0.0f, needle_x() - mark_x(kEmptyMark)) / indexSpeed;
}

float Bar::needle_x() const { return object().position().x; }

void Bar::set_needle_x(float x) {
    Vec3 at = object().position();
    at.x = x;
    object().set_position(at);
}

float Bar::mark_x(std::size_t mark) const { return position.at(mark)->position().x; }

const ClassInfo& healing_script::klass() {
    using C = healing_script;
    static const ClassInfo info =
        ClassBuilder<C>("healing_script").method("unmute", &C::unmute).build();
    return info;
}

// Tops the tank up whatever its level and whatever the countdown's state.
void healing_script::on_contact_enter(BoxCollider& other) {
    if (other.object().tag != "player") return;
    AudioManager::of(world()).play("fuel");
    low_fuel_warning::hold(world());
    fuel_timer::timeleft = kTopUp;
    start_sequence(heal());
    invoke("unmute", kWarningPause);
}

// Raises a nearly empty level in small steps, one per frame, until it passes 1; started right
// after a top-up it finds the tank full and ends at once.
Sequence healing_script::heal() {
    float currnt_h = fuel_timer::timeleft;
    while (currnt_h <= 1.0f) {
        fuel_timer::timeleft = currnt_h;
        co_await wait_seconds(delta_time());
        currnt_h += 0.005f;
    }
    fuel_timer::timeleft = kTopUp;
}

// The warning is armed again for the next low tank.
void healing_script::unmute() { low_fuel_warning::rearm_after_top_up(world(), fuel_timer::low()); }

}  // namespace zv
