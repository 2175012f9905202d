// The table of the ten best runs, kept in its own file in the data folder ("best_runs.txt")
// beside the main save: each run's score, the level it reached, the level it started at, its
// date and the player's name of up to three letters. The main save's best score (the best of
// one level's score) is a different number and stays where it is.
//
// The file is text, one run a line under a first line that names the format:
//
//   zorvatel best runs 1
//   12840 4 1 2027-01-03 ACE
//   3100 2 2 2027-01-02 YOU
//
// (score, level reached, level started at, date, name), best first. It is written the safe way
// (a new file renamed over the old one); a file that cannot be read as a table is moved aside as
// best_runs.txt.bad-<time> and a new table begins.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace zv {

inline constexpr std::size_t kBestRunsKept = 10;
inline constexpr std::size_t kNameLetters = 3;
inline constexpr const char* kDefaultRunName = "YOU";  // what a player who types nothing is called

struct BestRun {
    int score = 0;
    int level = 1;        // the furthest level reached (1 to 9)
    int first_level = 1;  // the level the run started at: above 1, a run continued from there
    std::string date;     // YYYY-MM-DD, local time
    std::string name = kDefaultRunName;  // 1 to 3 letters or digits, A-Z 0-9

    bool operator==(const BestRun&) const = default;
};

// True for a name the table keeps: 1 to 3 of A-Z and 0-9.
bool is_run_name(std::string_view name);

// The file's text for a table.
std::string best_runs_text(const std::vector<BestRun>& runs);
// The table a file's text holds; empty when it is not one (wrong first line, a line that is not
// a run, more than ten runs, runs out of order).
std::optional<std::vector<BestRun>> parse_best_runs(std::string_view text);

// Where a run of this score would stand in the table (0 the top), or empty when it does not
// make the table. A run equal to one in the table goes below it: the earlier run keeps its place.
std::optional<std::size_t> place_in_table(const std::vector<BestRun>& runs, int score);
// Puts the run at its place and drops what falls off the end; its place, or empty when it did
// not make the table (the table is then unchanged).
std::optional<std::size_t> enter_run(std::vector<BestRun>& runs, const BestRun& run);

// The file in this world's data folder.
std::string best_runs_path(World& world);

struct BestRunsTable {
    std::vector<BestRun> runs;
    bool may_write = true;  // false: a damaged file could not be moved aside, so it stays unwritten
};

// Reads the table from the data folder: empty when there is none; a damaged file is moved aside
// (one line on standard error) and an empty table returned.
BestRunsTable load_best_runs(World& world);
// Writes the table to the data folder the safe way (nothing when it may not); a failure keeps
// the earlier file and is told once.
void save_best_runs(World& world, const BestRunsTable& table);

// The furthest level any run has reached, in its own file ("levels_reached.txt"): the menu
// offers to start at any level up to it. 1 when no run has gone further or the file is damaged
// (then it is moved aside).
inline constexpr int kLastLevel = 9;
int load_furthest_level(World& world);
// Writes it the safe way (a level from 1 to 9).
void save_furthest_level(World& world, int level);

}  // namespace zv
