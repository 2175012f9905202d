// A line for the player drawn over the game for a few seconds, for what the player must know
// and cannot see otherwise ("Your progress cannot be saved"). It survives scene loads, takes no
// presses and goes by itself; a second notice replaces the first.
#pragma once

#include <string>

namespace zv {

class World;

inline constexpr const char* kPlayerNoticeName = "player notice";
inline constexpr double kPlayerNoticeSeconds = 6;  // real seconds, so a paused game shows it too

void show_player_notice(World& world, const std::string& text);

}  // namespace zv
