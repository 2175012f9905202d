// The camera keeps 2.66 units above the aircraft.
// Holds `followtheplayer`: the camera follow (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player;
class bridge;

class followtheplayer : public Behaviour {
public:
    ZV_CLASS(followtheplayer)

    static constexpr float kHeightAbovePlayer = 2.66f;

    Ref<GameObject> player;  // the aircraft whose height is followed
    bool camiramove = false;
    std::vector<Ref<GameObject>> position;  // held for the scene

    void on_create() override;
    void on_first_tick() override;
    void on_frame() override;
    void on_physics_step() override;

private:
    void follow();
    int bridge_num = 0;
    Ref<::zv::player> plyer;
    Ref<::zv::bridge> b;
};

}  // namespace zv
