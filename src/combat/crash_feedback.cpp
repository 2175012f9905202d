#include "combat/crash_feedback.h"

#include <cmath>

namespace zv {

const ClassInfo& crash_feedback::klass() {
    using S = crash_feedback;
    static const ClassInfo info =
        ClassBuilder<S>("crash_feedback").field("flash", &S::flash).field("camera", &S::camera).build();
    return info;
}

void crash_feedback::on_first_tick() {
    if (flash) flash_color = flash->color;
    tint_flash(world().platform().flash_and_shake);
}

// Two wobbles of unrelated speeds across and along the river, fading out over the shake.
Vec2 crash_feedback::shake_at(float seconds) {
    if (seconds < 0 || seconds >= kShakeSeconds) return {};
    float left = kShakeUnits * (1 - seconds / kShakeSeconds);
    return {left * std::sin(seconds * 71.0f), left * std::cos(seconds * 53.0f)};
}

void crash_feedback::on_frame() {
    bool lively = world().platform().flash_and_shake;
    // Tinted also while it is off: a crash later in this frame shows it as the player asked.
    tint_flash(lively);
    bool showing = flash && flash->object().active_in_scene();
    if (showing && !was_showing) shown_for = 0;
    was_showing = showing;
    if (camera) camera->shake = showing && lively ? shake_at(shown_for) : Vec2{};
    shown_for += delta_time();
}

void crash_feedback::tint_flash(bool lively) {
    if (!flash) return;
    flash->color = flash_color;
    if (!lively) flash->color.a = 0;
}

}  // namespace zv
