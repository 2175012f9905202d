// Every class the game's scene files may name: the engine's components and the game's
// behaviours.
#pragma once

#include "platform/class_info.h"

namespace zv {

void register_game_classes(ClassRegistry& registry);

}  // namespace zv
