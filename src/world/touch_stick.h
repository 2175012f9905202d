// The game's own touch stick: a finger pressed anywhere on the screen away from the controls and
// dragged moves the aircraft by the drag (clamped to 0.2 world units) and draws a knob over a
// base. The drag is measured on the screen, so a climbing camera adds nothing to it.
// Holds `joystick`, the drag-anywhere stick (not the platform's on-screen stick) (the names are the
// game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/input.h"

namespace zv {

class joystick : public Behaviour {
public:
    ZV_CLASS(joystick)

    static constexpr float kMaxDrag = 0.2f;

    Ref<GameObject> player;      // the object the stick moves
    float speed = 20;            // move factor while the aircraft is at y >= 0
    float slowSpeed = 5;         // move factor while the aircraft is at y <= 0
    Ref<GameObject> circle;      // the knob (a UI object moves in reference pixels)
    Ref<GameObject> big_circle;  // the base

    void on_first_tick() override;
    void on_frame() override;
    void on_physics_step() override;
    void MOveThePlayer(Vec2 direction);

private:
    Vec2 screen_to_world(Vec2 screen_point) const;
    bool aircraft_in_flight() const;
    void read_finger();
    void take_press(const InputState& input);
    void place_knob(float clamp);
    void show_stick(bool shown);

    bool touchstart = false;
    Vec2 pointA;  // the press point, as the camera sees it now
    Vec2 pointB;  // the held pointer, as the camera sees it now
    Vec2 circle_postion;
    Vec3 playerlastposition;

    bool gripped = false;  // the primary pointer went down on no control and is held
    Vec2 press_screen;     // where it went down, reference pixels
    Vec2 drag_screen;      // the held pointer's offset from there, reference pixels
};

}  // namespace zv
