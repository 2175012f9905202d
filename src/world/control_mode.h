// Applies the stored control mode once per run of the game: mode 1 when its key holds 1,
// otherwise mode 2 (also on the very first start).
// Holds `jotsyick`, the persistent object that applies the saved control mode (the names are the
// game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"

namespace zv {

class settings_menu_controler;

class jotsyick : public Behaviour {
public:
    ZV_CLASS(jotsyick)

    static inline Ref<jotsyick> instance;
    Ref<settings_menu_controler> settings;

    void on_create() override;
    void on_first_tick() override;

private:
    void MakeSingleton();
};

}  // namespace zv
