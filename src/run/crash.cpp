#include "run/crash.h"

namespace zv {

const ClassInfo& player_collider_death::klass() {
    using C = player_collider_death;
    static const ClassInfo info = ClassBuilder<C>("player_collider_death")
                                      .field("player_death_effect", &C::player_death_effect)
                                      .field("player_death_effect_copy", &C::player_death_effect_copy)
                                      .field("player_position", &C::player_position)
                                      .field("panle", &C::panle)
                                      .field("resumebutton", &C::resumebutton)
                                      .field("gameover", &C::gameover)
                                      .field("gameovertxt", &C::gameovertxt)
                                      .class_field("resumepanle", &C::resumepanle)
                                      .method("level_2", &C::level_2)
                                      .method("level_3", &C::level_3)
                                      .method("level_4", &C::level_4)
                                      .method("level_5", &C::level_5)
                                      .method("level_6", &C::level_6)
                                      .method("level_7", &C::level_7)
                                      .method("level_8", &C::level_8)
                                      .method("level_9", &C::level_9)
                                      .method("reset", &C::reset)
                                      .build();
    return info;
}

void player_collider_death::on_first_tick() {}
void player_collider_death::on_contact_enter(BoxCollider&) {}

void player_collider_death::level_2() { world().request_load(2); }
void player_collider_death::level_3() { world().request_load(3); }
void player_collider_death::level_4() { world().request_load(4); }
void player_collider_death::level_5() { world().request_load(5); }
void player_collider_death::level_6() { world().request_load(6); }
void player_collider_death::level_7() { world().request_load(7); }
void player_collider_death::level_8() { world().request_load(8); }
void player_collider_death::level_9() { world().request_load(9); }
void player_collider_death::reset() {}

}  // namespace zv
