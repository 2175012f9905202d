// A line for the player drawn over the game for a few seconds, for what the player must know
// and cannot see otherwise ("Your progress cannot be saved"). It survives scene loads, takes no
// presses and goes by itself; a second notice replaces the first, and the same notice shown
// again stays up for its full time from then. Long texts are broken into lines that fit the
// band.
//
// The not-saving sign is the lasting part of the same message: a small label at the bottom of
// the screen, shown for as long as the game's progress is not being saved.
#pragma once

#include <string>

namespace zv {

class World;

inline constexpr const char* kPlayerNoticeName = "player notice";
inline constexpr double kPlayerNoticeSeconds = 6;  // real seconds, so a paused game shows it too
inline constexpr const char* kNotSavingSignName = "not saving sign";
inline constexpr const char* kNotSavingSignText = "NOT SAVING";

void show_player_notice(World& world, const std::string& text);

// Shows or hides the not-saving sign (it survives scene loads while shown).
void show_not_saving_sign(World& world, bool shown);
bool not_saving_sign_shown(const World& world);

// The text as the notice draws it: words moved to new lines so that no line is longer than
// `max_chars` characters (a single longer word keeps its own line).
std::string break_into_lines(const std::string& text, std::size_t max_chars);

}  // namespace zv
