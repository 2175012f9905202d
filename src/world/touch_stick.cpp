#include "world/touch_stick.h"

#include <cmath>

#include "platform/world.h"
#include "run/steering.h"
#include "world/camera_view.h"
#include "world/level_flow.h"

namespace zv {

const ClassInfo& joystick::klass() {
    static const ClassInfo info = ClassBuilder<joystick>("joystick")
                                      .field("player", &joystick::player)
                                      .field("speed", &joystick::speed)
                                      .field("slowSpeed", &joystick::slowSpeed)
                                      .field("touchstart", &joystick::touchstart)
                                      .field("pointA", &joystick::pointA)
                                      .field("pointB", &joystick::pointB)
                                      .field("circle", &joystick::circle)
                                      .field("big_circle", &joystick::big_circle)
                                      .field("circle_postion", &joystick::circle_postion)
                                      .field("playerlastposition", &joystick::playerlastposition)
                                      .build();
    return info;
}

void joystick::on_first_tick() {
    Vec3 knob = circle->position();
    circle_postion = {knob.x, knob.y};
}

// A paused game shows no stick.
void joystick::on_frame() {
    if (world().time().time_scale == 0) show_stick(false);
}

// The finger is read on the step that moves the aircraft by it (World::step_input).
void joystick::read_finger() {
    const InputState& input = world().step_input();
    if (input.pointer_went_down) take_press(input);
    if (!input.pointer_held || !gripped) {
        gripped = false;
        touchstart = false;
        log("not pressed");
        return;
    }
    log("pressed");
    touchstart = true;
    drag_screen = {input.pointer.x - press_screen.x, input.pointer.y - press_screen.y};
    // Both points as the camera sees them now: only the finger's travel on the screen counts.
    pointA = screen_to_world(press_screen);
    pointB = screen_to_world(input.pointer);
}

// A press on a button or another control is that control's, not the stick's.
void joystick::take_press(const InputState& input) {
    for (const PointerPress& press : world().step_presses())
        if (press.primary && press.control) return;
    gripped = true;
    press_screen = input.pointer;
    drag_screen = {};
    pointA = pointB = screen_to_world(press_screen);
    log("1");
    show_stick(true);
}

void joystick::on_physics_step() {
    read_finger();
    if (!touchstart) {
        show_stick(false);
        return;
    }
    show_stick(true);
    Vec2 d{pointB.x - pointA.x, pointB.y - pointA.y};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    float clamp = length > kMaxDrag ? kMaxDrag / length : 1.0f;
    d = {d.x * clamp, d.y * clamp};
    if (aircraft_in_flight()) MOveThePlayer(d);
    place_knob(clamp);
}

// A UI knob moves by the finger's clamped travel in reference pixels; a knob in the world by
// the clamped drag in world units.
void joystick::place_knob(float clamp) {
    Vec2 offset = circle->get<UiRect>()
                      ? Vec2{drag_screen.x * clamp, drag_screen.y * clamp}
                      : Vec2{(pointB.x - pointA.x) * clamp, (pointB.y - pointA.y) * clamp};
    circle->set_position({circle_postion.x + offset.x, circle_postion.y + offset.y, 0});
}

void joystick::MOveThePlayer(Vec2 direction) {
    float dt = delta_time();
    // Both rules apply at y = 0 exactly: the second reads the position after the first move.
    if (player->position().y >= 0)
        player->translate_own_axes({direction.x * speed * dt, direction.y * speed * dt, 0});
    if (player->position().y <= 0)
        player->translate_own_axes({direction.x * slowSpeed * dt, direction.y * slowSpeed * dt, 0});
}

// The stick leaves alone an aircraft that is switched off, crashed (its flight stopped) or
// waiting for the start button.
bool joystick::aircraft_in_flight() const {
    if (!player->active_in_scene()) return false;
    if (const playermovement* flight = player->get<playermovement>(); flight && !flight->start_game)
        return false;
    const start* waiting = world().find<start>();
    return !(waiting && waiting->start_button && waiting->start_button->active_in_scene());
}

Vec2 joystick::screen_to_world(Vec2 screen_point) const {
    Camera* camera = world().main_camera();
    Ref<Camera> main(camera);  // an empty link when the scene has no main camera
    float depth = main->object().position().z;
    Vec3 point = CameraView::of(*main).screen_to_world(screen_point, depth);
    return {point.x, point.y};
}

void joystick::show_stick(bool shown) {
    circle->require<SpriteRenderer>().set_enabled(shown);
    big_circle->require<SpriteRenderer>().set_enabled(shown);
}

}  // namespace zv
