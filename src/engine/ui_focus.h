// Buttons without a mouse: on a screen of buttons (a menu, a panel, the settings menu) the
// arrows, WASD, a pad's stick or D-pad move a visible focus between the buttons that take it,
// once for every press of a key however short, and sideways only within the row;
// Enter, Space or a pad's A press the focused one; Escape or a pad's B press the screen's back
// button. The screen is the topmost blocking panel with buttons, else the whole canvas; of its
// buttons, those drawn on top (a menu over the buttons beneath it). While a screen has buttons
// to focus, the keys it takes are its alone: Space does not also fire.
#pragma once

#include <vector>

namespace zv {

class World;
class GameObject;

// The buttons the focus may go to now, in load order (empty in flight).
std::vector<GameObject*> focus_candidates(World& world);

// Runs this frame's keys on the focus (the world calls it before the frame's other presses)
// and clears the key presses it took, so behaviours do not see them as well.
void dispatch_key_focus(World& world);

}  // namespace zv
