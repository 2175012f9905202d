#include "world/bridges.h"

#include "combat/bullets.h"
#include "platform/components.h"
#include "platform/world.h"
#include "run/camera_follow.h"
#include "run/life_end.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "services/sound_manager.h"

namespace zv {

const ClassInfo& bridge::klass() {
    static const ClassInfo info = ClassBuilder<bridge>("bridge")
                                      .field("level", &bridge::level)
                                      .field("level0", &bridge::level0)
                                      .field("distroyEffect", &bridge::distroyEffect)
                                      .field("levelnum", &bridge::levelnum)
                                      .field("position", &bridge::position)
                                      .field("bridge_open", &bridge::bridge_open)
                                      .field("zabtupdat", &bridge::zabtupdat)
                                      .field("finish", &bridge::finish)
                                      .build();
    return info;
}

int bridge_number_of(const std::string& tag) {
    // The length test leaves one or two digits, so number cannot pass 99 or overflow. "b37" gives
    // 3, then 3 * 10 + 7 = 37; "b64" parses to 64 and the final range test turns it into 0.
    if (tag.size() < 2 || tag.size() > 3 || tag[0] != 'b' || tag[1] == '0') return 0;
    int number = 0;
    for (std::size_t i = 1; i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        number = number * 10 + (tag[i] - '0');
    }
    return number <= 50 ? number : 0;
}

// These three are not registered as scene fields, so they are looked up here. The crash and finish
// paths use them without a test, so the objects must exist when the bridge is created.
void bridge::on_create() {
    camira = world().find<followtheplayer>();
    move = world().find<playermovement>();
    player = world().find<zv::player>();
}

void bridge::on_contact_enter(BoxCollider& other) {
    GameObject& toucher = other.object();
    if (toucher.tag == "bullit" && shot_in_sight(toucher)) hit_by_bullet(toucher);
    if (toucher.tag == "player") flown_into(toucher);
}

// A main-gun bullet that has left the river the player sees hits nothing.
bool bridge::shot_in_sight(const GameObject& bullet) {
    const pullit* shot = bullet.get<pullit>();
    return !shot || shot->in_sight();
}

void bridge::bridgelevel(const std::string& b) {
    int number = bridge_number_of(b);
    if (number == 0) return;
    // Bridge 40 sets its own level to 40 but leaves the run's at, say, 37, so the callers then
    // mark index 37 again.
    if (number <= kLastCheckpointBridge) levelmanager::instance->level = number;
    level = number;
}

namespace {

const char* true_or_false(bool value) { return value ? "True" : "False"; }

}  // namespace

void bridge::hit_by_bullet(GameObject& bullet) {
    play_fall_sound();
    zabtupdat = true;
    bridgelevel(object().tag);
    log(" bridge ***: " + std::to_string(level));
    levelmanager& run = *levelmanager::instance;
    // An index outside the scene's arrays stops the contact here, as a checked access does.
    bridge_open.at(static_cast<std::size_t>(run.level)) = true;
    levelnum = level;
    run.bridge_opened.at(static_cast<std::size_t>(run.level)) = true;
    Vec3 where = bullet.position();
    bullet.set_active(false);
    object().set_active(false);
    world().spawn(distroyEffect, where);
    // Shot down, the finish gate is the end of the game as much as flown into.
    if (finish) player->stop_at_finish();
}

void bridge::flown_into(GameObject& aircraft) {
    if (finish) {
        finish_reached(aircraft);
        return;
    }
    bridgelevel(object().tag);
    levelmanager& run = *levelmanager::instance;
    auto checkpoint = static_cast<std::size_t>(run.level);
    log(" bridge :) :) : " + std::to_string(run.level));
    run.bridge_opened.at(checkpoint) = true;
    log(std::string(" ***1*** bridge open num is =   levelmanager.instance.level = ") +
        true_or_false(run.bridge_opened.at(checkpoint)));
    object().set_active(false);
    log(std::string(" bridge open num is = ") + true_or_false(run.bridge_opened.at(checkpoint)));
    world().spawn(distroyEffect, aircraft.position());
    // Flying into a bridge costs a life: the camera stops and the steering lets go.
    stop_camera_and_steering(*camira, *move);
    end_life(world(), Death::BridgeFlownInto, player.get(), nullptr);
}

// The gate opens as if shot and the aircraft stops before it: no life is lost, no advert shows.
void bridge::finish_reached(GameObject& aircraft) {
    play_fall_sound();
    object().set_active(false);
    world().spawn(distroyEffect, aircraft.position());
    player->stop_at_finish();
}

void bridge::play_fall_sound() { soundManger::instance->die->play(); }

}  // namespace zv
