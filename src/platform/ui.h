// What the game asks of the screen canvas itself (the engine lays it out and runs its presses).
#pragma once

#include "platform/math.h"

namespace zv {

class World;
class GameObject;

// The topmost UI control at a point in reference pixels, or nullptr. Controls are UI objects
// with a button or a stick, or marked as blocking the pointer.
GameObject* ui_control_at(World& world, Vec2 point);

}  // namespace zv
