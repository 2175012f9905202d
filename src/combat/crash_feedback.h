// What a crash does to the whole screen besides its explosion: the flash picture it shows and a
// short shake of the view. A player who asked for a calm screen (the setting "flash_and_shake"
// off) gets neither: the flash stays clear and the view still.
// Holds `crash_feedback`, our own behaviour (not one of the game's design). It sits on the
// camera, which is always there, so the shake ends even when the flash goes early.
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class crash_feedback : public Behaviour {
public:
    ZV_CLASS(crash_feedback)

    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeUnits = 0.12f;  // at its start; it dies away to nothing

    Ref<Image> flash;    // the full-screen flash a crash switches on
    Ref<Camera> camera;  // the view that shakes

    void on_first_tick() override;
    void on_frame() override;

    // The view's shake `seconds` after the flash came on, world units.
    static Vec2 shake_at(float seconds);

private:
    void tint_flash(bool lively);

    Color flash_color;  // the scene's tint, shown when flashes are allowed
    bool was_showing = false;
    float shown_for = 0;
};

}  // namespace zv
