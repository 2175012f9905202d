#include "combat/shields.h"

namespace zv {

const ClassInfo& shild::klass() {
    using C = shild;
    static const ClassInfo info = ClassBuilder<C>("shild")
                                      .field("blue_btn", &C::blue_btn)
                                      .field("red_btn", &C::red_btn)
                                      .field("yellow_btn", &C::yellow_btn)
                                      .field("bule_shiled", &C::bule_shiled)
                                      .field("red_shiled", &C::red_shiled)
                                      .field("yellow_shiled", &C::yellow_shiled)
                                      .field("shield_time", &C::shield_time)
                                      .field("shild_time_store", &C::shild_time_store)
                                      .method("buleShild", &C::buleShild)
                                      .method("redShild", &C::redShild)
                                      .method("yellowShild", &C::yellowShild)
                                      .build();
    return info;
}

void shild::on_first_tick() {}
void shild::on_frame() {}
void shild::buleShild() {}
void shild::redShild() {}
void shild::yellowShild() {}

}  // namespace zv
