// Switches off every picture and box collider on its object and the objects below it.
// Holds `wakeUp` (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class wakeUp : public Behaviour {
public:
    ZV_CLASS(wakeUp)

    static inline Ref<wakeUp> instance;

    void on_create() override;
    void on_first_tick() override;
    void wake_up_all();

private:
    std::vector<Ref<SpriteRenderer>> sp;
    std::vector<Ref<BoxCollider>> bx;
};

}  // namespace zv
