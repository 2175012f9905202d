// The state of one run that outlives scene loads: the checkpoint reached and the bridges
// opened (levelmanager), and the life and points counters of the crash-and-panel flow
// (datacontroler). Both are persistent; the copy that a later scene load brings along
// removes itself.
// Holds `levelmanager` (checkpoints and bridges) and `datacontroler` (the run's lives and hidden
// score) (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"
#include "run/run_lives.h"

namespace zv {

class levelmanager : public Behaviour {
public:
    ZV_CLASS(levelmanager)

    static inline Ref<levelmanager> instance;

    int level = 0;                    // index of the checkpoint (bridge) last reached
    std::vector<bool> bridge_opened;  // element i: the bridge of checkpoint i has fallen

    void on_create() override;
};

class datacontroler : public Behaviour {
public:
    ZV_CLASS(datacontroler)

    static inline Ref<datacontroler> instance;
    static inline int scoree = 0;  // points from bullets and enemy contacts; shown nowhere
    static inline int life = kStartLives;  // lives of the crash-and-panel flow

    // Held for the scene; nothing reads them.
    int score = 0;
    std::string prent;
    Ref<TextLabel> faketxt;
    Ref<TextLabel> print;

    void on_create() override;
};

}  // namespace zv
