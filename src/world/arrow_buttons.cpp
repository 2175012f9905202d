/*
 * Turns presses on named button objects into sideways movement of the player object and a choice
 * of climb speed. The pointer handlers write class-wide flags, and NormalMove reads the left and
 * right ones on each physics step, so a held button keeps moving the player between pointer
 * events. The down buttons bypass NormalMove and write the two speed flags of moveupautomatic
 * directly. A separate behaviour switches six button objects on at each frame while its own
 * class-wide flag is set.
 */
#include "world/arrow_buttons.h"

#include "platform/world.h"
#include "run/climb.h"

namespace zv {

// ---- joystic_handler -------------------------------------------------------------------------

const ClassInfo& joystic_handler::klass() {
    static const ClassInfo info = ClassBuilder<joystic_handler>("joystic_handler").build();
    return info;
}

namespace {

// An exact match against either name, so the small and the big variant of a button share one
// branch. An object with another name fails each test and its press changes nothing.
bool named(const GameObject& object, const char* small, const char* big) {
    return object.name == small || object.name == big;
}

// The "down" buttons hold the climb at its low speed; releasing them selects the high speed,
// whatever was selected before.
void set_low_climb(bool low) {
    // The two flags are written as opposites, so exactly one is true after a call: low = true
    // gives fast false and slow true.
    moveupautomatic::fast_speed = !low;
    moveupautomatic::slow_speed = low;
}

}  // namespace

void joystic_handler::on_pointer_down() {
    if (named(object(), "left", "left_big")) {
        NormalMove::going_left = true;
        log("left button pressed");
    }
    if (named(object(), "right", "right_big")) {
        NormalMove::going_right = true;
        log("right button pressed");
    }
    if (named(object(), "down", "down_big")) {
        set_low_climb(true);
        log("down button pressed");
    }
}

// Clears what on_pointer_down set. The flags are static and hold no count of presses, so releasing
// either variant of a button ends the movement for both.
void joystic_handler::on_pointer_up() {
    if (named(object(), "left", "left_big")) {
        NormalMove::going_left = false;
        log("left button released");
    }
    if (named(object(), "right", "right_big")) {
        NormalMove::going_right = false;
        log("right button released");
    }
    if (named(object(), "down", "down_big")) {
        set_low_climb(false);
        log("down button released");
    }
}

// ---- NormalMove ------------------------------------------------------------------------------

const ClassInfo& NormalMove::klass() {
    // Static members go through class_field and per-object members through field; keep that split
    // when adding one.
    static const ClassInfo info = ClassBuilder<NormalMove>("NormalMove")
                                      .field("speed", &NormalMove::speed)
                                      .field("low_speed", &NormalMove::low_speed)
                                      .field("rd", &NormalMove::rd)
                                      .class_field("start", &NormalMove::start)
                                      .field("player", &NormalMove::player)
                                      .field("rightbool", &NormalMove::rightbool)
                                      .class_field("going_right", &NormalMove::going_right)
                                      .class_field("going_left", &NormalMove::going_left)
                                      .class_field("going_down", &NormalMove::going_down)
                                      .method("go_right", &NormalMove::go_right)
                                      .method("go_left", &NormalMove::go_left)
                                      .method("go_down", &NormalMove::go_down)
                                      .method("playerMove", &NormalMove::playerMove)
                                      .build();
    return info;
}

void NormalMove::on_first_tick() {
    rightbool = false;
    rd = object().get<RigidBody>();
}

void NormalMove::on_physics_step() {
    // Right is tested first, so with both flags set the player moves right. playerMove tests in
    // the same order, which keeps the turn in agreement with the movement.
    if (going_right)
        go_right();
    else if (going_left)
        go_left();
    // Runs without a press too, because that is what brings the angle back to 0 after a release.
    playerMove();
}

void NormalMove::go_right() {
    Vec3 p = player->position();
    // Scaled by the elapsed time so that the speed does not depend on the step rate: 2 units per
    // second over 0.02 s shifts x by 0.04.
    p.x += kSidewaysSpeed * delta_time();
    player->set_position(p);
    log(" pressed");
}

void NormalMove::go_left() {
    Vec3 p = player->position();
    p.x -= kSidewaysSpeed * delta_time();
    player->set_position(p);
    log(" pressed");
}

void NormalMove::go_down() { moveupautomatic::slow_speed = true; }

void NormalMove::playerMove() {
    float turn = going_right ? kTurnRight : going_left ? kTurnLeft : 0.0f;
    // Turns this component's own object, while go_right and go_left shift player. The angle is set
    // outright and not added, so repeated steps do not accumulate.
    object().transform.set_euler({0, turn, 0});
}

// ---- Movement_mode1 --------------------------------------------------------------------------

const ClassInfo& Movement_mode1::klass() {
    static const ClassInfo info = ClassBuilder<Movement_mode1>("Movement_mode1")
                                      .field("right_small", &Movement_mode1::right_small)
                                      .field("left_small", &Movement_mode1::left_small)
                                      .field("down_small", &Movement_mode1::down_small)
                                      .field("right_big", &Movement_mode1::right_big)
                                      .field("left_big", &Movement_mode1::left_big)
                                      .field("down_big", &Movement_mode1::down_big)
                                      .class_field("mode1", &Movement_mode1::mode1)
                                      .build();
    return info;
}

void Movement_mode1::on_first_tick() { mode1 = true; }

void Movement_mode1::on_frame() {
    // Until mode1 is set the buttons keep the active state they had. After that, a button switched
    // off elsewhere comes back on the next frame.
    if (!mode1) return;
    for (Ref<GameObject>* button :
         {&right_small, &left_small, &down_small, &right_big, &left_big, &down_big})
        (*button)->set_active(true);
}

}  // namespace zv
