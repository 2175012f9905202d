#include "run/lives.h"

namespace zv {

const ClassInfo& player::klass() {
    static const ClassInfo info = ClassBuilder<player>("player")
                                      .field("effect", &player::effect)
                                      .field("life", &player::life)
                                      .field("position", &player::position)
                                      .field("position_num", &player::position_num)
                                      .field("sr", &player::sr)
                                      .field("isready", &player::isready)
                                      .field("lifedown", &player::lifedown)
                                      .field("gamestarted", &player::gamestarted)
                                      .field("GameOver", &player::GameOver)
                                      .field("Game_over", &player::Game_over)
                                      .field("fuel_is_closed", &player::fuel_is_closed)
                                      .field("CAN_GO", &player::CAN_GO)
                                      .method("playerdead", &player::playerdead)
                                      .method("restart", &player::restart)
                                      .method("gameover", &player::gameover)
                                      .build();
    return info;
}

void player::on_create() {}
void player::on_first_tick() {}
void player::on_frame() {}
void player::on_contact_enter(BoxCollider&) {}
void player::on_contact_exit(BoxCollider&) {}
void player::playerdead() {}
Sequence player::player_back() { co_return; }
void player::restart() {}
void player::gameover() { GameOver = true; }
void player::take_tap() {}
void player::follow_blue_shield() {}
void player::crash_into(BoxCollider&) {}
void player::crash_into_block() {}
void player::start_refuelling() {}
void player::die_and_count() {}
GameObject* player::respawn_point() { return nullptr; }
GameObject* player::checkpoint(int) { return nullptr; }

}  // namespace zv
