// The run's lives: one count that both crash flows spend. The run keeps it in the class-wide
// `datacontroler::life`; the aircraft's `player.life` (the hearts on the HUD) and the death
// panel's label mirror it, so hearts and the lives the panel offers never disagree.
#pragma once

#include "platform/world.h"

namespace zv {

inline constexpr int kStartLives = 3;  // a new run, and a restart of the game scene

// Adds delta to the run's lives (negative: lives lost), never below 0, and shows the new count
// on the HUD's hearts and on the death panel.
void change_lives(World& world, int delta);

// A new game from the menu: checkpoint 0, no bridge opened, full lives, no points.
void start_new_run(World& world);

}  // namespace zv
