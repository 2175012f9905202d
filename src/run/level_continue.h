// Continue from a level reached: the menu's row that starts a new run at any level from 2 up to
// the furthest one a run has reached (PLAY and QUICK still start at level 1). Shown only once a
// run has gone past level 1. A run started here is marked in the table of best runs by the
// level it started at.
// Holds `level_continue`.
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class level_continue : public Behaviour {
public:
    ZV_CLASS(level_continue)

    Ref<GameObject> row;        // the row of controls, hidden until a run has gone past level 1
    Ref<TextLabel> level_txt;   // the level chosen
    int chosen = 2;

    void on_first_tick() override;
    void previous();
    void next();
    // A new run at the chosen level.
    void go();

private:
    void show_choice();
    int furthest_ = 1;
};

}  // namespace zv
