// A page over the menu: the player's settings or the page about the game. Its button shows it,
// its CLOSE (or Escape, or a pad's B) hides it again; while it shows it owns the screen.
// Holds `menu_page`, our own behaviour (not one of the game's design).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class menu_page : public Behaviour {
public:
    ZV_CLASS(menu_page)

    Ref<GameObject> page;  // hidden until shown

    void show();
    void hide();
};

}  // namespace zv
