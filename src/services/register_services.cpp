/*
 * Fills the caller's registry with the class tables of the services behaviours, one `klass()` call
 * for each. Nothing is created here beyond those tables; a class that scene files should be able
 * to name needs its own line in the list.
 */
#include "platform/class_info.h"
#include "services/adverts.h"
#include "services/controls_page.h"
#include "services/menu_buttons.h"
#include "services/menu_page.h"
#include "services/named_sounds.h"
#include "services/place_music.h"
#include "services/player_settings.h"
#include "services/quit_question.h"
#include "services/reminders.h"
#include "services/save_data.h"
#include "services/settings_menu.h"
#include "services/sound_manager.h"

namespace zv {

// The services behaviours the scene files may name.
void register_services_classes(ClassRegistry& registry) {
    registry.add(data::klass());
    // Not a behaviour: its constructor is deleted, and its table only lists the preference key
    // names as class fields.
    registry.add(prefrances::klass());
    registry.add(soundManger::klass());
    registry.add(AudioManager::klass());
    registry.add(settings_menu_controler::klass());
    registry.add(player_settings::klass());
    registry.add(buttons::klass());
    registry.add(quit_question::klass());
    registry.add(menu_page::klass());
    registry.add(controls_page::klass());
    registry.add(binding_box::klass());
    registry.add(NewBehaviourScript::klass());
    registry.add(ADS::klass());
    registry.add(bunnerads::klass());
    registry.add(kestrobanner::klass());
    registry.add(Notifcation::klass());
    registry.add(place_music::klass());
}

}  // namespace zv
