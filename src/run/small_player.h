// The small aircraft of the menu scene: it climbs once the button that loads the game is
// pressed.
// Holds `SmallPlayer`, the menu's small aircraft (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class SmallPlayer : public Behaviour {
public:
    ZV_CLASS(SmallPlayer)

    static constexpr float kClimbSpeed = 3;

    bool move = false;  // climbs while true

    void on_first_tick() override;
    void on_frame() override;
};

}  // namespace zv
