// The menu's loading bar sits in a sunken slot; the slot shows only while the bar fills, so the
// menu has no empty box in it the rest of the time.
// Holds `loading_slot`, our own behaviour (not one of the game's design).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class loading_slot : public Behaviour {
public:
    ZV_CLASS(loading_slot)

    Ref<GameObject> slot;  // the slot's picture, shown while the game loads

    void on_first_tick() override { on_frame(); }
    void on_frame() override;
};

}  // namespace zv
