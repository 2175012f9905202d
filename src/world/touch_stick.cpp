#include "world/touch_stick.h"

#include <cmath>

#include "platform/world.h"
#include "world/camera_view.h"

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

void joystick::on_frame() {
    const InputState& input = world().input();
    if (input.pointer_went_down) {
        pointA = pointer_in_world();
        log("1");
        show_stick(true);
    }
    if (!input.pointer_held) {
        touchstart = false;
        log("not pressed");
        return;
    }
    log("pressed");
    touchstart = true;
    pointB = pointer_in_world();
}

void joystick::on_physics_step() {
    if (!touchstart) {
        show_stick(false);
        return;
    }
    Vec2 d{pointB.x - pointA.x, pointB.y - pointA.y};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > kMaxDrag) d = {d.x * kMaxDrag / length, d.y * kMaxDrag / length};
    MOveThePlayer(d);
    circle->set_position({circle_postion.x + d.x, circle_postion.y + d.y, 0});
}

void joystick::MOveThePlayer(Vec2 direction) {
    float dt = delta_time();
    // Both rules apply at y = 0 exactly: the second reads the position after the first move.
    if (player->position().y >= 0)
        player->translate_own_axes({direction.x * speed * dt, direction.y * speed * dt, 0});
    if (player->position().y <= 0)
        player->translate_own_axes({direction.x * slowSpeed * dt, direction.y * slowSpeed * dt, 0});
}

Vec2 joystick::pointer_in_world() const {
    Camera* camera = world().main_camera();
    Ref<Camera> main(camera);  // an empty link when the scene has no main camera
    float depth = main->object().position().z;
    Vec3 point = CameraView::of(*main).screen_to_world(world().input().pointer, depth);
    return {point.x, point.y};
}

void joystick::show_stick(bool shown) {
    circle->require<SpriteRenderer>().enabled = shown;
    big_circle->require<SpriteRenderer>().enabled = shown;
}

}  // namespace zv
