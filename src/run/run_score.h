// The run as a whole, over all its levels: the points it has scored, the furthest level and
// bridge it has reached and the cash it has earned. A level's own score (`manager.score`) starts
// again with every level scene; the run's counts here carry on through level changes, RESUME and
// respawns, and start again only with a new run (PLAY, QUICK, RESTART).
// Holds `run_tally` (the run's counts, and the HUD label that shows its score) and `run_summary`
// (the end of the run told on the game-over screens and the victory scene).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class run_tally : public Behaviour {
public:
    ZV_CLASS(run_tally)

    // The run's counts: class-wide, so they outlive every scene load of the run.
    static inline int score = 0;        // points of every level flown in this run
    static inline int levels = 0;       // the highest level flown in this run (1 to 9)
    static inline int bridges = 0;      // the furthest checkpoint (bridge number) reached
    static inline int cash_earned = 0;  // cash gained during the run (videos, bonuses)
    static inline int first_level = 1;  // the level the run started at
    static inline int cash_seen = -1;   // the cash at the last look; -1: not looked yet
    // The end of the run (game over or victory), decided once: the best run before this one,
    // whether this one beat it, and its place in the table of best runs (-1: not in it).
    static inline bool over = false;
    static inline int best_before = 0;
    static inline bool new_best = false;
    static inline int place = -1;
    static inline bool named = false;  // the run's name has been entered into the table
    static inline int furthest_saved = 0;  // the furthest level of any run on file; 0: not read yet

    Ref<TextLabel> score_txt;  // scene value: shows `score` (may be left empty)
    int level = 0;             // scene value: this scene's level number, 0 outside a level

    void on_frame() override;

    // Points scored: the run's score rises with the level's.
    static void add_points(int points);
    // A new run from the level given: every count back to nothing.
    static void start_over(int from_level = 1);
    // The run has ended: enters it into the table of best runs (once per run) and notes whether
    // it is a new best.
    static void end_run(World& world);

private:
    void note_cash();
    void note_level_reached();
};

// The end of a run told: its score, the levels and bridges it reached, the cash it earned, the
// best run and NEW BEST when it is one. Sits on the game-over screens and the victory scene;
// when it first shows, the run ends (run_tally::end_run) and its labels are written.
class run_summary : public Behaviour {
public:
    ZV_CLASS(run_summary)

    Ref<TextLabel> score_txt;
    Ref<TextLabel> reached_txt;  // "LEVEL 3 · BRIDGES 7 · CASH +$1"
    Ref<TextLabel> best_txt;
    Ref<GameObject> new_best;    // shown only for a new best run

    void on_first_tick() override;
};

}  // namespace zv
