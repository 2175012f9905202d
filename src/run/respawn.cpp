// The aircraft's death routine and its way back to a checkpoint.
#include <string>

#include "combat/fuel.h"
#include "run/camera_follow.h"
#include "run/lives.h"
#include "run/optional_services.h"
#include "run/run_lives.h"
#include "run/run_state.h"
#include "run/steering.h"

namespace zv {

void player::playerdead() {
    // The sounds and the advert come with every call, armed or not.
    if (!fuel_is_closed) play_death_sounds();
    if (ADS* ads = adverts()) ads->ShowInterstitial();
    if (!lifedown) return;

    // One crash, one life: from here until the respawn is over no tap can start the aircraft
    // (a tap would restart the empty needle and kill it again).
    CAN_GO = false;
    move->isready = false;
    gamestarted = false;
    move->start_game = false;
    hold_flight();
    bar->unfuel();
    lose_life();
    if (life >= 1) {
        log(" 17 ");
        start_sequence(player_back());
        log(" 18 ");
    } else {
        Game_over->set_active(true);
        object().set_active(false);
        log("game over");
        log(" 20 ");
    }
    lifedown = false;
    log(" 21 ");
}

void player::play_death_sounds() {
    stop_source(&soundManger::bgMusic);
    play_source(&soundManger::die);
}

void player::lose_life() {
    log(" 12 ");
    sr->set_enabled(false);
    hide_aircraft();
    // While it is away the aircraft touches nothing: a second crash during the wait would
    // switch it off, cut the respawn short and leave it stranded for good.
    if (BoxCollider* collider = box.get()) collider->set_enabled(false);
    log(" 13 ");
    world().spawn(effect, object().position());
    log(" 14 ");
    change_lives(world(), -1);
    log(" 15 ");
    bar->barRun = false;
    log(" 16 ");
}

Sequence player::player_back() {
    co_await wait_seconds(kRespawnDelay);
    camira->set_enabled(enabled());
    show_aircraft();
    place_at_checkpoint();
    if (BoxCollider* collider = box.get()) collider->set_enabled(true);
    bar->fuel();
    lifedown = true;
    // Taps start the flight again only from then on; the aircraft waits, still, for one.
    invoke("make_ready", kReadyDelay);
}

// While it is away the aircraft is gone as a whole: shadow, propeller, gauge and shields too.
void player::hide_aircraft() {
    std::vector<GameObject*> pending = {&object()};
    while (!pending.empty()) {
        GameObject* next = pending.back();
        pending.pop_back();
        for (const auto& component : next->components())
            if (auto* picture = dynamic_cast<SpriteRenderer*>(component.get()); picture && picture->enabled()) {
                picture->set_enabled(false);
                hidden_.emplace_back(picture);
            }
        pending.insert(pending.end(), next->children().begin(), next->children().end());
    }
}

void player::show_aircraft() {
    sr->set_enabled(true);
    for (Ref<SpriteRenderer>& picture : hidden_)
        if (picture) picture->set_enabled(true);
    hidden_.clear();
}

void player::place_at_checkpoint() {
    place_above(choose_checkpoint(levelmanager::instance->level));
}

// Puts the aircraft just above a checkpoint, keeping its own z. Without a checkpoint (the
// reason is already logged) the aircraft stays where it is.
void player::place_above(GameObject* target) {
    if (!target) return;
    Vec3 at = object().position();
    Vec3 point = target->position();
    object().set_position({point.x, point.y + kRespawnHeight, at.z});
}

// The checkpoint of the last bridge passed; when the aircraft fell at or below a checkpoint
// whose bridge is still standing, the one before it.
GameObject* player::choose_checkpoint(int level) {
    GameObject* current = checkpoint(level);
    if (!current) return nullptr;
    if (object().position().y > current->position().y) {
        log("position 2");
        return current;
    }
    const auto& opened = levelmanager::instance->bridge_opened;
    if (level >= static_cast<int>(opened.size())) {
        log("respawn: checkpoint " + std::to_string(level) +
            " has no bridge_opened entry; the aircraft stays where it is");
        return nullptr;
    }
    const bool open = opened[static_cast<std::size_t>(level)];
    log("1----level now is = " + std::to_string(level) + " bridge opend num " +
        std::to_string(level) + " = " + (open ? "True" : "False"));
    if (open) {
        log("position 3");
        return current;
    }
    log("position 1");
    // Before the first bridge there is no earlier checkpoint: come back at checkpoint 0.
    return level == 0 ? current : checkpoint(level - 1);
}

// The respawn point of a checkpoint index, or nullptr (with a log line) for an index that the
// scene's checkpoint list does not hold.
GameObject* player::checkpoint(int index) {
    if (index < 0 || index >= static_cast<int>(position.size())) {
        log("respawn: checkpoint " + std::to_string(index) +
            " is not in the aircraft's checkpoint list; the aircraft stays where it is");
        return nullptr;
    }
    return &*position[static_cast<std::size_t>(index)];
}

void player::restart() {
    levelmanager::instance->level = 0;
    place_above(checkpoint(0));
}

void player::gameover() { GameOver = true; }

}  // namespace zv
