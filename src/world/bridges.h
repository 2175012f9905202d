// Bridges: the checkpoints of a flight. A bullet or the aircraft knocks a bridge down; its
// number (from its tag "b1".."b50") moves the run's checkpoint index and opens that checkpoint.
// Holds `bridge` (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/template.h"

namespace zv {

class followtheplayer;
class playermovement;
class player;

class bridge : public Behaviour {
public:
    ZV_CLASS(bridge)

    static constexpr int kLastCheckpointBridge = 37;  // later bridges leave the checkpoint

    int level = 0;             // the bridge's number, taken from its tag at each contact
    int level0 = 0;            // scene value, kept as given
    Template distroyEffect;    // spawned where the contact happened
    std::vector<Ref<GameObject>> position;  // one place per checkpoint index (scene data)
    std::vector<bool> bridge_open;          // this bridge's record per checkpoint index
    // The finish gate of the last level: shot down or flown into, it ends the game there, with
    // no crash; the aircraft stops for good.
    bool finish = false;

    void on_create() override;
    void on_contact_enter(BoxCollider& other) override;

    // "b1".."b37" move the checkpoint index and the bridge number; "b38".."b50" only the
    // bridge number; any other text changes nothing.
    void bridgelevel(const std::string& b);

private:
    static bool shot_in_sight(const GameObject& bullet);
    void hit_by_bullet(GameObject& bullet);
    void flown_into(GameObject& aircraft);
    void finish_reached(GameObject& aircraft);
    void play_fall_sound();

    int levelnum = 0;
    Ref<followtheplayer> camira;
    Ref<playermovement> move;
    Ref<zv::player> player;
    bool zabtupdat = false;
};

// The bridge number that a bridge tag names: N for "bN" with N in 1..50 written without
// leading zeros, 0 for anything else.
int bridge_number_of(const std::string& tag);

}  // namespace zv
