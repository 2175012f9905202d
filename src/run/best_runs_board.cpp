/*
 * Shows the table of best runs as rows of text and edits the name of a run that has just earned a
 * place in it. Opening sets up the working name, its letter labels and the rows; the button
 * methods then change one letter at a time through turn(), and keep_name() writes the result into
 * the stored table. Whether a name is still wanted is worked out from run_tally on each call, so
 * setting its named flag is what ends the editing.
 */
#include "run/best_runs_board.h"

#include "run/run_score.h"
#include "services/best_runs.h"

namespace zv {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

const ClassInfo& best_runs_board::klass() {
    using C = best_runs_board;
    static const ClassInfo info = ClassBuilder<C>("best_runs_board")
                                      .class_field("last_name", &C::last_name)
                                      .field("panel", &C::panel)
                                      .field("rows", &C::rows)
                                      .field("empty_note", &C::empty_note)
                                      .field("name_entry", &C::name_entry)
                                      .field("letters", &C::letters)
                                      .method("open", &C::open)
                                      .method("close", &C::close)
                                      .method("up_1", &C::up_1)
                                      .method("up_2", &C::up_2)
                                      .method("up_3", &C::up_3)
                                      .method("down_1", &C::down_1)
                                      .method("down_2", &C::down_2)
                                      .method("down_3", &C::down_3)
                                      .method("keep_name", &C::keep_name)
                                      .build();
    return info;
}

// Place counts from 0 but is shown from 1. A run at place 0 that scored 1200, started on level 2
// and reached level 3 gives "1.", its name, "1200", "LEVEL 3", the date and "FROM 2"; a start on
// level 1 adds no FROM.
std::string best_runs_board::row_text(std::size_t place, const BestRun& run) {
    std::string text = std::to_string(place + 1) + ".  " + run.name + "  " + std::to_string(run.score) +
                       "  LEVEL " + std::to_string(run.level) + "  " + run.date;
    if (run.first_level > 1) text += "  FROM " + std::to_string(run.first_level);
    return text;
}

// A run that made the table and has not been named yet opens the board on its name.
bool best_runs_board::naming() const { return run_tally::over && run_tally::place >= 0 && !run_tally::named; }

void best_runs_board::open() {
    name_ = last_name.empty() ? kDefaultRunName : last_name;
    // Fixes the length, padding a short name with blanks and cutting a long one, so each letter
    // has a character to turn.
    name_.resize(kNameLetters, ' ');
    for (std::size_t i = 0; i < letters.size() && i < kNameLetters; ++i)
        if (letters[i]) letters[i]->text = std::string(1, name_[i]);
    if (name_entry) name_entry->set_active(naming());
    fill_rows();
    panel->set_active(true);
}

void best_runs_board::close() {
    if (naming()) keep_name();  // leaving keeps the name shown: nobody is made to type
    panel->set_active(false);
}

void best_runs_board::fill_rows() {
    const std::vector<BestRun> runs = load_best_runs(world()).runs;
    // Rows past the end of the table are blanked, and runs past the last row are not shown.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->text = i < runs.size() ? row_text(i, runs[i]) : "";
    if (empty_note) empty_note->object().set_active(runs.empty());
}

void best_runs_board::turn(std::size_t letter, int by) {
    // The working name is empty until open() fills it, so an earlier press changes nothing.
    if (letter >= name_.size()) return;
    std::size_t at = kAlphabet.find(name_[letter]);
    const int count = static_cast<int>(kAlphabet.size());
    // Adding count keeps the sum from going negative: up from A is (0 - 1 + 36) % 36 = 35, which
    // is 9, and down from 9 is 72 % 36 = 0, which is A. A character outside the alphabet, such as
    // a padding blank, becomes A whichever way it is turned.
    int next = at == std::string_view::npos ? 0 : (static_cast<int>(at) + by + count) % count;
    name_[letter] = kAlphabet[static_cast<std::size_t>(next)];
    if (letter < letters.size() && letters[letter]) letters[letter]->text = std::string(1, name_[letter]);
}

void best_runs_board::up_1() { turn(0, -1); }
void best_runs_board::up_2() { turn(1, -1); }
void best_runs_board::up_3() { turn(2, -1); }
void best_runs_board::down_1() { turn(0, +1); }
void best_runs_board::down_2() { turn(1, +1); }
void best_runs_board::down_3() { turn(2, +1); }

// The name goes into the table at the run's place, the way the table is written.
void best_runs_board::keep_name() {
    if (!naming()) return;
    std::string name = name_;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!is_run_name(name)) name = kDefaultRunName;
    BestRunsTable table = load_best_runs(world());
    const auto place = static_cast<std::size_t>(run_tally::place);
    // The table has just been loaded again, so a different score at this place means another run
    // holds it, and nothing is saved.
    if (place < table.runs.size() && table.runs[place].score == run_tally::score) {
        table.runs[place].name = name;
        save_best_runs(world(), table);
    }
    // Set even when no row matched, so close() does not try to enter the name again.
    run_tally::named = true;
    last_name = name;
    if (name_entry) name_entry->set_active(false);
    fill_rows();
}

}  // namespace zv
