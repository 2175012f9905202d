// The game's own touch stick: a finger dragged anywhere on the screen moves the aircraft by the
// drag (clamped to 0.2 world units) and draws a knob over a base.
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"

namespace zv {

class joystick : public Behaviour {
public:
    ZV_CLASS(joystick)

    static constexpr float kMaxDrag = 0.2f;

    Ref<GameObject> player;      // the object the stick moves
    float speed = 20;            // move factor while the aircraft is at y >= 0
    float slowSpeed = 5;         // move factor while the aircraft is at y <= 0
    Ref<GameObject> circle;      // the knob
    Ref<GameObject> big_circle;  // the base

    void on_first_tick() override;
    void on_frame() override;
    void on_physics_step() override;
    void MOveThePlayer(Vec2 direction);

private:
    Vec2 pointer_in_world() const;
    void show_stick(bool shown);

    bool touchstart = false;
    Vec2 pointA;
    Vec2 pointB;
    Vec2 circle_postion;
    Vec3 playerlastposition;
};

}  // namespace zv
