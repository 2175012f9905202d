#include "combat/short_bullets.h"

namespace zv {

void short_range_bullet::on_create() {}
void short_range_bullet::on_contact_enter(BoxCollider&) {}
Sequence short_range_bullet::hide() { co_return; }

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

void pullet::on_frame() {}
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

void pullet1::on_frame() {}
void pullet1::move() {}
void pullet1::change_direction(const std::string&) {}

}  // namespace zv
