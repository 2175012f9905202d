/*
 * Collects the class descriptions of the world behaviours into the registry the caller passes in.
 * Each entry calls a class's static klass(), so no behaviour object has to exist yet. A new world
 * behaviour needs its header above and its own line in the function.
 */
#include "platform/class_info.h"
#include "world/arrow_buttons.h"
#include "world/background_fit.h"
#include "world/bridges.h"
#include "world/collectors.h"
#include "world/control_mode.h"
#include "world/enemy_craft.h"
#include "world/followers.h"
#include "world/level_banner.h"
#include "world/level_flow.h"
#include "world/loading_slot.h"
#include "world/mine_fuse.h"
#include "world/pause_panel.h"
#include "world/tilt.h"
#include "world/touch_stick.h"

namespace zv {

// The world behaviours the scene files may name.
void register_world_classes(ClassRegistry& registry) {
    registry.add(bridge::klass());
    registry.add(ship::klass());
    registry.add(hilokoptar::klass());
    registry.add(mine_fuse::klass());
    // The next three are separate classes with nearly the same name; the spellings are
    // identifiers, so correcting one here would not compile or would pick another class.
    registry.add(joystick::klass());
    registry.add(jotsyick::klass());
    registry.add(joystic_handler::klass());
    registry.add(NormalMove::klass());
    registry.add(accelermeter::klass());
    registry.add(Movement_mode1::klass());
    registry.add(levels_controller::klass());
    registry.add(Looding_bar::klass());
    registry.add(loading_slot::klass());
    registry.add(start::klass());
    registry.add(fader::klass());
    registry.add(panle::klass());
    registry.add(Camiramove::klass());
    registry.add(Follow_THE_Player::klass());
    registry.add(c::klass());
    registry.add(collecter::klass());
    registry.add(FitWorkgroundToCamera::klass());
}

}  // namespace zv
