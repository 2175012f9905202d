#include "world/control_mode.h"

#include "platform/world.h"
#include "services/save_data.h"
#include "services/settings_menu.h"

namespace zv {

const ClassInfo& jotsyick::klass() {
    static const ClassInfo info = ClassBuilder<jotsyick>("jotsyick")
                                      .class_field("instance", &jotsyick::instance)
                                      .field("settings", &jotsyick::settings)
                                      .build();
    return info;
}

void jotsyick::on_create() { MakeSingleton(); }

void jotsyick::MakeSingleton() {
    world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

void jotsyick::on_first_tick() {
    PreferenceStore& store = world().prefs();
    if (prefrances::Get_mode_1(store) == 1)
        settings->mode_1();
    else if (prefrances::Get_mode_2(store) == 1)
        settings->mode_2();
    // Read again: both modes write both keys, so this applies mode 2 only when neither key
    // held 1 (the very first start).
    if (prefrances::Get_mode_1(store) != 1 && prefrances::Get_mode_2(store) != 1)
        settings->mode_2();
}

}  // namespace zv
