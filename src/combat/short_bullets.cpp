#include "combat/short_bullets.h"

#include "run/hud.h"
#include "run/run_score.h"
#include "services/sound_manager.h"

namespace zv {

namespace {

// Points for the HUD's score by the tag of what was hit; a fuel depot vanishes unscored.
struct ShortRangeTarget {
    const char* tag;
    int points;
};

constexpr ShortRangeTarget kTargets[] = {{"fuel", 0}, {"blackplane", 25}, {"ship", 10}};

}  // namespace

void short_range_bullet::on_create() {
    moveing = true;
    box = object().get<BoxCollider>();
    sr = object().get<SpriteRenderer>();
}

// On the steps, so a volley reaches as far at any frame rate.
void short_range_bullet::on_physics_step() {
    if (moveing) fly();
    lived_ += delta_time();
    if (lived_ >= kLifetime - 1e-6) hide();
}

// A bullet that has ended never returns, so it goes from the scene too: guns firing for
// minutes in one scene (fire held while the aircraft waits) would otherwise leave thousands of
// switched-off bullets that every frame walks.
void short_range_bullet::hide() {
    object().set_active(false);
    box->set_enabled(false);
    sr->set_enabled(false);
    moveing = false;
    world().remove(object());
}

void short_range_bullet::on_contact_enter(BoxCollider& other) {
    // Three bullets of one volley can reach a close target in the same step: the first one
    // takes it (its collider goes off), the others find nothing left to score.
    if (!other.enabled()) return;
    for (const ShortRangeTarget& target : kTargets)
        if (other.object().tag == target.tag) hit(other, target.points);
}

void short_range_bullet::hit(BoxCollider& target_box, int points) {
    GameObject& target = target_box.object();
    soundManger::instance->die->play();
    // The target stays active: its own behaviours keep running while it is hidden.
    if (auto* picture = target.get<SpriteRenderer>()) picture->set_enabled(false);
    target_box.set_enabled(false);
    object().set_active(false);
    world().remove(object());
    if (points > 0) {
        report_hit(target.tag);
        manager::instance->score = saturating_add(manager::instance->score, points);
        run_tally::add_points(points);
    }
    world().spawn(distroyEffect, target.position());
}

const ClassInfo& pullet::klass() {
    using C = pullet;
    static const ClassInfo info = ClassBuilder<C>("pullet")
                                      .field<float>("pulletSpeed", &C::pulletSpeed)
                                      .field<Template>("distroyEffect", &C::distroyEffect)
                                      .field<Ref<SpriteRenderer>>("sr", &C::sr)
                                      .field<Ref<BoxCollider>>("box", &C::box)
                                      .field<bool>("moveing", &C::moveing)
                                      .build();
    return info;
}

void pullet::fly() {
    Vec3 at = object().position();
    at.y += pulletSpeed * delta_time();
    object().set_position(at);
}

void pullet::report_hit(const std::string& tag) { log(tag); }

const ClassInfo& pullet1::klass() {
    using C = pullet1;
    static const ClassInfo info = ClassBuilder<C>("pullet1")
                                      .field<Template>("distroyEffect", &C::distroyEffect)
                                      .field<float>("pulletSpeed", &C::pulletSpeed)
                                      .field("direction", &C::direction)
                                      .field<bool>("moveing", &C::moveing)
                                      .field<Ref<SpriteRenderer>>("sr", &C::sr)
                                      .field<Ref<BoxCollider>>("box", &C::box)
                                      .field("d", &C::d)
                                      .method("move", &C::move)
                                      .build();
    return info;
}

void pullet1::fly() { move(); }

void pullet1::move() { change_direction(object().name); }

void pullet1::change_direction(const std::string& p) {
    Vec3 at = object().position();
    Vec3 angles = object().transform.euler();
    float step = delta_time();
    // Only the exact names drift; a copy whose name carries a suffix flies straight up.
    if (p == "pulletR") {
        d = -kTilt;
        at.x += direction * step;
    } else if (p == "pulletL") {
        d = kTilt;
        at.x -= direction * step;
    }
    at.y += pulletSpeed * step;
    object().set_position(at);
    object().transform.set_euler({angles.x, angles.y, d});
}

}  // namespace zv
