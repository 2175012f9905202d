/*
 * Keeps the game scene's labels up to date and stores new best values. The two displays work in
 * opposite ways: manager fetches its numbers anew on each frame, from the aircraft, the level
 * state and its own counters, while gameconroller changes a label when a caller such as
 * change_lives hands it a number. The first tick of manager must come before its frames, because
 * it looks up the aircraft they read. Those frames also need the level manager and the saved data
 * to be present.
 */
#include "run/hud.h"

#include <string>

#include "run/lives.h"
#include "run/run_state.h"
#include "services/adverts.h"
#include "services/save_data.h"
#include "world/bridges.h"

namespace zv {

// The table is built on the first call, and later calls return the same one. Members are entered
// under fixed strings, so renaming a member in C++ leaves its entry's name unchanged.
const ClassInfo& manager::klass() {
    static const ClassInfo info = ClassBuilder<manager>("manager")
                                      .class_field("instance", &manager::instance)
                                      .field("life_txt", &manager::life_txt)
                                      .field("score_txt", &manager::score_txt)
                                      .field("dollar_txt", &manager::dollar_txt)
                                      .field("bridge_txt", &manager::bridge_txt)
                                      .field("life", &manager::life)
                                      .field("dollar", &manager::dollar)
                                      .field("score", &manager::score)
                                      .field("highscore0", &manager::highscore0)
                                      .field("level", &manager::level)
                                      .field("Highlevel0", &manager::Highlevel0)
                                      .field("anim", &manager::anim)
                                      .field("panle_1", &manager::panle_1)
                                      .field("panle_2", &manager::panle_2)
                                      .field("plyer", &manager::plyer)
                                      .field("add", &manager::add)
                                      .field("p", &manager::p)
                                      .field("bridge", &manager::bridge)
                                      .method("Add_dollar", &manager::Add_dollar)
                                      .method("showpanle_1", &manager::showpanle_1)
                                      .build();
    return info;
}

void manager::on_create() { world().claim_instance(instance, *this, InstanceRule::SceneFirstWins); }

void manager::on_first_tick() {
    // plyer and p hold the result of the same lookup; the life label reads plyer.
    plyer = world().find<::zv::player>();
    add = world().find<ADS>();
    anim->set_bool("run", true);
    panle_1->set_active(false);
    panle_2->set_active(false);
    p = world().find<::zv::player>();
    bridge = world().find<::zv::bridge>();
    // The cash is copied once. The label shows this copy from then on, so a later change of the
    // saved cash appears only if dollar is changed too.
    dollar = data::instance->cash;
}

// The labels carry the bare number.
void manager::on_frame() {
    // The level is shown as stored, counted from 0: a new run starts with 0 on the bridge label.
    level = levelmanager::instance->level;
    // change_lives writes the aircraft's life, so a lost heart shows up here without a call to
    // this class.
    life_txt->text = std::to_string(plyer->life);
    dollar_txt->text = std::to_string(dollar);
    score_txt->text = std::to_string(score);
    bridge_txt->text = std::to_string(level);
    save_best_values();
}

// A best value is saved on the frame it is first exceeded and again whenever it rises further;
// an equal value saves nothing.
void manager::save_best_values() {
    data& store = *data::instance;
    highscore0 = score;
    // With 500 stored, a score of 480 or 500 leaves the file alone and 510 is saved. Raising the
    // stored value first also keeps the next frame from saving 510 again.
    if (store.highscore < score) {
        store.highscore = score;
        store.save();
    }
    Highlevel0 = levelmanager::instance->level;
    // Tested apart from the score, so a frame that raises both saves twice.
    if (store.highlevel < Highlevel0) {
        store.highlevel = Highlevel0;
        store.save();
    }
}

// This only asks for the video; dollar is not changed here.
void manager::Add_dollar() { ADS::instance->ShowRewardBasedVideo(); }

void manager::showpanle_1() {
    panle_1->set_active(true);
    panle_2->set_active(false);
    // The pause lasts until the time scale is set again, which this class does not do itself.
    world().set_time_scale(0);
}

const ClassInfo& gameconroller::klass() {
    static const ClassInfo info = ClassBuilder<gameconroller>("gameconroller")
                                      .class_field("instance", &gameconroller::instance)
                                      .field("scoretxt", &gameconroller::scoretxt)
                                      .field("lifetxt", &gameconroller::lifetxt)
                                      .field("highscoretxt", &gameconroller::highscoretxt)
                                      .field("gameoverscoretxt", &gameconroller::gameoverscoretxt)
                                      .build();
    return info;
}

void gameconroller::on_create() {
    world().claim_instance(instance, *this, InstanceRule::SceneFirstWins);
}

// The labels of this display put a blank before the number.
static std::string blank_then(int number) { return " " + std::to_string(number); }

// A score of 20 becomes " 20".
void gameconroller::set_score(int score) { scoretxt->text = blank_then(score); }
void gameconroller::set_life(int life) { lifetxt->text = blank_then(life); }
void gameconroller::set_highscore(int highscore) { highscoretxt->text = blank_then(highscore); }
void gameconroller::set_gameoverscore(int gameoverscore) {
    gameoverscoretxt->text = blank_then(gameoverscore);
}

}  // namespace zv
