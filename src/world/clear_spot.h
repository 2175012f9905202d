// Where an aircraft that comes back can stand: the nearest spot to where it should be whose
// box, with a small margin, touches nothing that would crash it at once (a block, a pier, a
// bank, an enemy, a standing bridge or a level wall), with a clear lane ahead where there is one.
#pragma once

#include <string_view>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// Whether touching a thing of this tag crashes the aircraft.
bool crashes_aircraft(std::string_view tag);

// The nearest clear spot to `wanted` for the aircraft's collider, looking up to a few units
// across and back down the river; `wanted` itself when it is clear or nothing nearby is.
Vec3 nearest_clear_spot(const World& world, const GameObject& aircraft, Vec3 wanted);

}  // namespace zv
