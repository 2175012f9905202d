// The screen canvas: UI objects (with a UiRect) laid out in the portrait reference resolution.
// A control under the primary pointer gets pointer down and, when released, pointer up; a click
// on an interactive button calls its bound methods.
#pragma once

#include "platform/math.h"
#include "platform/ui.h"

namespace zv {

class World;
class GameObject;

// The centre of a UI object in reference pixels.
Vec2 ui_centre(const GameObject& object);

// Whether the object is the panel or lies anywhere below it.
bool ui_within(const GameObject& object, const GameObject& panel);

// The draw order of a UI object: the highest order of its pictures and labels (0 without any).
int ui_draw_order(const GameObject& object);

// Runs the frame's pointer events and, when `actions`, the action keys that press controls
// (the world calls it once per frame): fire, settings, and the shortcuts of the flight's shop
// and video buttons ("shield_blue", "shield_red", "shield_yellow", "aircraft_1" to
// "aircraft_4", "video"), each pressing its button as a tap there would.
void dispatch_ui_pointer(World& world, bool actions);

// A held control that can no longer be touched lets go of its press, as a lifted finger would
// (its pointer up and release bindings run, no click): one switched off or hidden, or covered
// by a panel (run at the start of every frame's dispatch); one about to leave the world (run
// by the world before it removes objects or unloads a scene).
void let_go_of_lost_controls(World& world);
void let_go_of_leaving_controls(World& world);

// Calls the bound methods of a button, as a click does.
void click_button(World& world, GameObject& button_object);

// A press of a control and its end, as a finger gives them; `click` when the press ends over
// it (its click bindings then run too).
void press_control(World& world, GameObject& control);
void release_control(World& world, GameObject& control, bool click);

}  // namespace zv
