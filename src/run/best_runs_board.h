// The table of best runs on the screen, and the name a run that made the table is entered with.
// Opened from the menu (BEST RUNS) and after a run (from the game-over screens and the victory
// scene). When the run just ended made the table, the board opens on its name: three letters,
// each turned by its ▲ and ▼ buttons (a tap, or the focus of keys and pads and a press), which
// start on the last name entered (YOU the first time), so OK alone keeps a name.
// Holds `best_runs_board`.
#pragma once

#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class best_runs_board : public Behaviour {
public:
    ZV_CLASS(best_runs_board)

    static inline std::string last_name;  // the name entered last in this game; empty: none yet

    Ref<GameObject> panel;                 // the board, shown and hidden
    std::vector<Ref<TextLabel>> rows;      // one line a run, best first
    Ref<TextLabel> empty_note;             // shown while the table holds no run
    Ref<GameObject> name_entry;            // the name editor, shown for a run that made the table
    std::vector<Ref<TextLabel>> letters;   // the three letters of the name being entered

    void open();
    void close();
    // The name editor's buttons: the letter above or below, for each of the three letters.
    void up_1();
    void up_2();
    void up_3();
    void down_1();
    void down_2();
    void down_3();
    // Keeps the name entered for the run that made the table.
    void keep_name();

    // The line the board shows for a run at `place` (0 the top).
    static std::string row_text(std::size_t place, const struct BestRun& run);

private:
    void fill_rows();
    void turn(std::size_t letter, int by);
    bool naming() const;

    std::string name_;
};

}  // namespace zv
