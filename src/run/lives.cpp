#include "run/lives.h"

#include <array>
#include <string_view>

#include "combat/fuel.h"
#include "combat/shields.h"
#include "run/camera_follow.h"
#include "run/climb.h"
#include "run/flight_switches.h"
#include "run/hud.h"
#include "run/life_end.h"
#include "run/optional_services.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "run/wake_up.h"
#include "services/low_fuel_warning.h"
#include "world/bridges.h"
#include "world/level_flow.h"

namespace zv {

const ClassInfo& player::klass() {
    static const ClassInfo info = ClassBuilder<player>("player")
                                      .field("effect", &player::effect)
                                      .field("life", &player::life)
                                      .field("position", &player::position)
                                      .field("position_num", &player::position_num)
                                      .field("sr", &player::sr)
                                      .field("box", &player::box)
                                      .field("camira", &player::camira)
                                      .field("move", &player::move)
                                      .field("sheld", &player::sheld)
                                      .field("b", &player::b)
                                      .field("bar", &player::bar)
                                      .field("wp", &player::wp)
                                      .field("isready", &player::isready)
                                      .field("lifedown", &player::lifedown)
                                      .field("gamestarted", &player::gamestarted)
                                      .field("GameOver", &player::GameOver)
                                      .field("Game_over", &player::Game_over)
                                      .field("fuel_is_closed", &player::fuel_is_closed)
                                      .field("CAN_GO", &player::CAN_GO)
                                      .method("playerdead", &player::playerdead)
                                      .method("restart", &player::restart)
                                      .method("gameover", &player::gameover)
                                      .method("wait_for_start", &player::wait_for_start)
                                      .method("make_ready", &player::make_ready)
                                      .build();
    return info;
}

void player::on_create() {
    b = world().find<::zv::bridge>();
    camira = world().find<followtheplayer>();
    move = world().find<playermovement>();
    sheld = world().find<shild>();
    wp = world().find<wakeUp>();
    Game_over->set_active(false);
}

// The hearts are the run's lives, which outlive the scene (see run_lives.h).
void player::on_first_tick() {
    life = datacontroler::life;
    box = object().get<BoxCollider>();
    bar = world().find<Bar>();
    bar->fueling = false;
    isready = false;
    lifedown = true;
    gamestarted = false;
    GameOver = false;
    CAN_GO = true;
}

// On the steps: a tap starts the flight from the step that sees it (the input of the frames
// before, see World::step_input), at any frame rate.
void player::on_physics_step() {
    if (start_pressed() && CAN_GO) take_tap();
    follow_blue_shield();
}

// A tap, or on a desktop the fire or confirm key (Space, Enter, a pad's A). Keys count once
// the start button is gone, and taps elsewhere than on it too: until then they would start
// the aircraft behind it.
bool player::start_pressed() const {
    if (world().step_input_frame() < taps_from_frame_) return false;
    const InputState& input = world().step_input();
    if (input.pointer_went_down) return start::press_may_start(world(), input);
    const bool key = input.went_down[static_cast<int>(Action::Fire)] ||
                     input.went_down[static_cast<int>(Action::Confirm)];
    return key && start_button_done();
}

bool player::start_button_done() const {
    const start* button = world().find<start>();
    return !button || button->start_ok;
}

void player::take_tap() {
    if (life >= 1 && move->isready) start_flight();
    gamestarted = true;
}

// A life starts with both fuel displays full, the climb and the tilt steering released (while
// the start button shows, it holds them itself) and no fuel alarm left over.
void player::start_flight() {
    bar->fuel();
    bar->barRun = true;
    move->take_off();
    fuel_timer::fill_for_new_life();
    low_fuel_warning::silence_fuel_sounds(world());
    if (start_button_done()) {
        moveupautomatic::run = true;
        flight_switches::tilt_steering = true;
        fuel_timer::Run = true;
    }
    log(" 16 ");
}

// Until the next start nothing of the aircraft moves and no fuel burns.
void player::hold_flight() {
    moveupautomatic::run = false;
    flight_switches::tilt_steering = false;
    fuel_timer::Run = false;
    bar->barRun = false;
    low_fuel_warning::silence_fuel_sounds(world());
}

// Nothing of the aircraft flies or shoots, and the tap that started it is forgotten.
void player::halt_aircraft() {
    move->start_game = false;
    move->canshoot = false;
    gamestarted = false;
    hold_flight();
}

void player::wait_for_start() {
    move->isready = true;
    lifedown = true;
    CAN_GO = true;
    taps_from_frame_ = world().time().frame + 1;
    halt_aircraft();
    bar->fuel();  // it waits with the full tank it will start with, not the gauge of the crash
}

void player::stop_at_finish() {
    move->isready = false;
    CAN_GO = false;
    halt_aircraft();
}

bool player::waits_for_press() const {
    return CAN_GO && life >= 1 && move && move->isready && !move->start_game &&
           object().active_in_scene() && start_button_done();
}

void player::start_from_button() {
    if (CAN_GO) take_tap();
}

void player::make_ready() {
    CAN_GO = true;
    move->isready = true;
}

// Once a tap has been taken, the blue shield holds the fuel, needle and countdown alike, and
// its end releases them. It holds the draining only: over a depot the needle fills as ever,
// so the gauge shows the tank the depot gave the countdown.
void player::follow_blue_shield() {
    if (!gamestarted) return;
    const bool blue_on = sheld->bule_shiled->active_in_scene();
    bar->barRun = !blue_on || bar->fueling;
    if (start_button_done()) fuel_timer::Run = !blue_on;
}

static bool is_river_block(std::string_view tag) {
    static constexpr std::array<std::string_view, 4> blocks = {"rightblock", "leftblock",
                                                               "smallblock", "midleblock"};
    for (std::string_view block : blocks)
        if (tag == block) return true;
    return false;
}

// Every test is made: a contact that matches one goes on to the next ones.
void player::on_contact_enter(BoxCollider& other) {
    const std::string tag = other.object().tag;
    if (tag == "ship") {
        CAN_GO = false;  // whatever the shields
        if (!sheld->red_shiled->active_in_scene()) crash_into(other, Death::Ship);
    }
    if (tag == "blackplane" && !sheld->yellow_shiled->active_in_scene()) {
        CAN_GO = false;
        crash_into(other, Death::BlackJet);
    }
    if (is_river_block(tag)) crash_into_block();
    if (tag == "fuel") start_refuelling();
}

// Leaving any trigger, not only a depot, sets the needle back to draining.
void player::on_contact_exit(BoxCollider&) {
    bar->fueling = false;
    bar->indexSpeed = kDrainSpeed;
    stop_source(&soundManger::fuel);
}

// The numbered lines mark the steps of the crash, as they always have.
void player::crash_into(BoxCollider& other, Death death) {
    log(" 3 ");
    stop_camera_and_steering(*camira, *move);
    log(" 4 ");
    log(" 5 ");
    log(" 6 ");
    log(" 7 ");
    other.object().set_active(false);
    log(" 8 ");
    Ref<BoxCollider> others_box = other.object().get<BoxCollider>();
    others_box->set_trigger(false);
    log(" 9 ");
    log(" 10 ");
    end_life(world(), death, this, nullptr);
    log(" 11 ");
}

// A block stays where it is; no shield helps against it.
void player::crash_into_block() {
    CAN_GO = false;
    log(" 101 ");
    stop_camera_and_steering(*camira, *move);
    for (const char* line : {" 102 ", " 103 ", " 104 ", " 105 ", " 106 ", " 107 "}) log(line);
    end_life(world(), Death::RiverBlock, this, nullptr);
}

void player::start_refuelling() {
    low_fuel_warning::stop_gauge_alarm();
    play_source(&soundManger::fuel);
    bar->fueling = true;
    if (bar->fueling) bar->indexSpeed = kFillSpeed;
}

}  // namespace zv
