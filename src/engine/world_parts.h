// The parts of the world that the engine keeps behind the façade of platform/world.h. The
// engine and the backends see inside; the game's behaviours know the world by its façade only,
// so a change here rebuilds no behaviour.
#pragma once

#include "engine/draw_blend.h"
#include "engine/game_clock.h"
#include "engine/scheduler.h"
#include "engine/ui_input.h"
#include "platform/world.h"

namespace zv {

struct WorldParts {
    explicit WorldParts(World& world) : scheduler(world, clock.state()) {}

    GameClock clock;
    Scheduler scheduler;
    UiInput ui;
    DrawBlend blend;
};

inline UiInput& ui_input(World& world) { return world.parts().ui; }
inline const UiInput& ui_input(const World& world) { return world.parts().ui; }

}  // namespace zv
