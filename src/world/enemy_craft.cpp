/*
 * Drives both kinds of craft through shared templates. On each physics step patrol_step picks a
 * side from goingright and calls the craft's own goright or goleft, which hand move_sideways a
 * direction and a facing scale. Visibility is handled on frame ticks instead: a craft found hidden
 * starts player_back, which waits and then shows it. The helicopter also turns its rotor there and
 * keeps the rotor's sprite in step with the body's.
 */
#include "world/enemy_craft.h"

#include "platform/world.h"

namespace zv {

namespace {

constexpr double kHiddenFor = 8;  // seconds before a hidden craft shows itself again

// Either part switched off is enough to count as hidden. A part the craft lacks is ignored, so a
// craft with neither is never hidden.
bool is_hidden(const GameObject& craft) {
    auto* collider = craft.get<BoxCollider>();
    auto* sprite = craft.get<SpriteRenderer>();
    return (collider && !collider->enabled()) || (sprite && !sprite->enabled());
}

// Switches on both parts, whichever was off, so that is_hidden no longer holds afterwards.
void show(GameObject& craft) {
    if (auto* collider = craft.get<BoxCollider>()) collider->set_enabled(true);
    if (auto* sprite = craft.get<SpriteRenderer>()) sprite->set_enabled(true);
}

// One patrol step between the borders; the craft's goright/goleft do the moving.
template <class Craft>
void patrol_step(Craft& craft) {
    float x = craft.object().position().x;
    if (x <= craft.rightBorder && craft.goingright) {
        craft.goright();
        // Tested after the move, so an overshoot turns the craft in the same step. With borders -2
        // and 2, a step from 1.98 to 2.03 clears goingright and the next step goes left. Were the
        // flag still set at 2.03, neither branch would match and the craft would stand still.
        if (craft.object().position().x >= craft.rightBorder) craft.goingright = false;
    } else if (x >= craft.leftBorder && !craft.goingright) {
        craft.goleft();
        if (craft.object().position().x <= craft.leftBorder) craft.goingright = true;
    }
}

template <class Craft>
void move_sideways(Craft& craft, float direction, float facing) {
    // With run off the craft neither moves nor turns its picture.
    if (!craft.run) return;
    GameObject& self = craft.object();
    Vec3 p = self.position();
    p.x += direction * craft.ObjectSpeed * craft.delta_time();
    self.set_position(p);
    Vec3 scale = self.transform.scale();
    // Replaces the x scale outright, size as well as sign, so the scene's own x scale is lost at
    // the first move.
    scale.x = facing;
    self.transform.set_scale(scale);
}

}  // namespace

// ---- ship ------------------------------------------------------------------------------------

const ClassInfo& ship::klass() {
    static const ClassInfo info = ClassBuilder<ship>("ship")
                                      .field("rightBorder", &ship::rightBorder)
                                      .field("leftBorder", &ship::leftBorder)
                                      .field("ObjectSpeed", &ship::ObjectSpeed)
                                      .field("goingright", &ship::goingright)
                                      .field("run", &ship::run)
                                      .method("goright", &ship::goright)
                                      .method("goleft", &ship::goleft)
                                      .build();
    return info;
}

void ship::on_frame() {
    if (is_hidden(object())) start_sequence(player_back());
}

// On the physics steps, not the frame ticks: where a craft is when the aircraft or a bullet
// meets it is then the same at any display rate.
void ship::on_physics_step() { patrol_step(*this); }

void ship::goright() { move_sideways(*this, +1, kFacingRight); }
void ship::goleft() { move_sideways(*this, -1, kFacingLeft); }

Sequence ship::player_back() {
    co_await wait_seconds(kHiddenFor);
    show(object());
}

// ---- hilokoptar ------------------------------------------------------------------------------

const ClassInfo& hilokoptar::klass() {
    static const ClassInfo info = ClassBuilder<hilokoptar>("hilokoptar")
                                      .field("fan", &hilokoptar::fan)
                                      .field("fanRun", &hilokoptar::fanRun)
                                      .field("fanSpeed", &hilokoptar::fanSpeed)
                                      .field("rightBorder", &hilokoptar::rightBorder)
                                      .field("leftBorder", &hilokoptar::leftBorder)
                                      .field("ObjectSpeed", &hilokoptar::ObjectSpeed)
                                      .field("goingright", &hilokoptar::goingright)
                                      .field("run", &hilokoptar::run)
                                      .method("goright", &hilokoptar::goright)
                                      .method("goleft", &hilokoptar::goleft)
                                      .build();
    return info;
}

void hilokoptar::on_frame() {
    if (is_hidden(object())) start_sequence(player_back());
    spin_rotor();
}

void hilokoptar::on_physics_step() { patrol_step(*this); }

void hilokoptar::spin_rotor() {
    // Per frame tick, not per second: the rotor turns on even while the time scale is 0.
    if (fanRun) {
        Vec3 angles = fan->transform.euler();
        // At the default fanSpeed of 5 a full turn takes 72 frame ticks.
        angles.y += fanSpeed;
        fan->transform.set_euler(angles);
    }
    // Copied on every frame, even with fanRun off, so the rotor disappears together with the
    // body's sprite. Both objects need a SpriteRenderer.
    fan->require<SpriteRenderer>().set_enabled(object().require<SpriteRenderer>().enabled());
}

void hilokoptar::goright() { move_sideways(*this, +1, kFacingRight); }
void hilokoptar::goleft() { move_sideways(*this, -1, kFacingLeft); }

Sequence hilokoptar::player_back() {
    co_await wait_seconds(kHiddenFor);
    show(object());
    // show reaches only the craft's own object; the rotor is a separate one and is switched on
    // here.
    fan->require<SpriteRenderer>().set_enabled(true);
}

}  // namespace zv
