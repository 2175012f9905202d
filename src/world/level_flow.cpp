#include "world/level_flow.h"

#include <algorithm>

#include "combat/fuel.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "run/climb.h"
#include "run/lives.h"
#include "run/run_lives.h"
#include "world/tilt.h"

namespace zv {

// ---- levels_controller -----------------------------------------------------------------------

const ClassInfo& levels_controller::klass() {
    static const ClassInfo info = ClassBuilder<levels_controller>("levels_controller")
                                      .class_field("instance", &levels_controller::instance)
                                      .method("level_1", &levels_controller::level_1)
                                      .method("waiting_level_one", &levels_controller::waiting_level_one)
                                      .build();
    return info;
}

void levels_controller::on_create() { MakeInstarnce(); }

void levels_controller::MakeInstarnce() {
    world().claim_instance(instance, *this, InstanceRule::SceneFirstWins);
}

// PLAY: a new game, from the first checkpoint with every bridge standing and full lives.
void levels_controller::level_1() {
    start_new_run(world());
    invoke("waiting_level_one", kLoadDelay);
    // The bar needs Maxtime, 3 s by default, and the load is asked for after 4 s, so the bar
    // stands full for about the last second.
    Looding_bar::starting_game = true;
}

void levels_controller::waiting_level_one() { world().request_load("1"); }

// ---- Looding_bar -----------------------------------------------------------------------------

const ClassInfo& Looding_bar::klass() {
    static const ClassInfo info = ClassBuilder<Looding_bar>("Looding_bar")
                                      .field("timebar", &Looding_bar::timebar)
                                      .class_field("Maxtime", &Looding_bar::Maxtime)
                                      .class_field("timeleft", &Looding_bar::timeleft)
                                      .class_field("starting_game", &Looding_bar::starting_game)
                                      .build();
    return info;
}

void Looding_bar::on_first_tick() {
    timebar = object().get<Image>();
    // Both values are static and keep what an earlier menu visit left, so without the reset the
    // bar would start out full and running.
    timeleft = 0;
    starting_game = false;
}

void Looding_bar::on_frame() {
    if (!starting_game) return;
    timeleft += delta_time();
    // A fill amount holds 0..1: the bar stays full once the time is up.
    timebar->fill_amount = std::clamp(timeleft / Maxtime, 0.0f, 1.0f);
}

// ---- start -----------------------------------------------------------------------------------

const ClassInfo& start::klass() {
    static const ClassInfo info = ClassBuilder<start>("start")
                                      .field("start_button", &start::start_button)
                                      .field("start_ok", &start::start_ok)
                                      .method("start_", &start::start_)
                                      .build();
    return info;
}

void start::on_frame() {
    // Repeated on each frame, so a flag that other code raises while the button shows does not
    // last.
    if (start_button->active_in_scene()) set_run_flags(false);
}

void start::start_() {
    start_ok = true;
    start_button->set_active(false);
    set_run_flags(true);
    if (Ref<player> aircraft = world().find<player>()) aircraft->start_from_button();
}

bool start::press_may_start(World& world, const InputState& in) {
    GameObject* pressed = in.pointer_went_down ? pressed_control(world, in) : nullptr;
    const start* waiting = world.find<start>();
    if (!waiting || !waiting->start_button || !waiting->start_button->active_in_scene())
        return !keeps_its_press(pressed);
    return in.pointer_went_down && pressed == waiting->start_button.get();
}

// The control the primary press landed on when it came: a step after it the control may be
// gone (RESUME hides its panel), and the press must not start the aircraft too.
GameObject* start::pressed_control(World& world, const InputState& in) {
    for (const PointerPress& press : world.step_presses())
        if (press.primary) return press.control.get();
    return ui_control_at(world, in.pointer);
}

// A button that does something of its own when clicked (the settings button, the shop, the
// video) keeps its press: it does not also start the aircraft. Steering and fire controls,
// which act while held, hand the press on.
bool start::keeps_its_press(const GameObject* control) {
    const Button* button = control ? control->get<Button>() : nullptr;
    return button && !button->on_click.empty();
}

// The climb, the fuel countdown and the tilt change together here, so none of them starts ahead of
// the others.
void start::set_run_flags(bool running) {
    moveupautomatic::run = running;
    fuel_timer::Run = running;
    accelermeter::run = running;
}

}  // namespace zv
