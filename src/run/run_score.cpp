/*
 * Keeps the totals of a run in class-wide fields and settles them once when the run ends.
 * start_over clears the totals and arms the recorder; after that, points come in through
 * add_points, while on_frame folds in the scene's level, the checkpoint and the cash. The
 * summary's first tick calls end_run before it reads any total, because end_run is what fills
 * best_before and new_best. The over flag turns further calls of end_run into no-ops until the
 * next start_over.
 */
#include "run/run_score.h"

#include <algorithm>
#include <string>

#include <ctime>

#include "platform/local_time.h"
#include "platform/math.h"
#include "run/run_recorder.h"
#include "run/run_state.h"
#include "services/best_runs.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& run_tally::klass() {
    using C = run_tally;
    // furthest_saved is registered without kRunState: it mirrors the file, not the run, and
    // start_over leaves it alone too.
    static const ClassInfo info = ClassBuilder<C>("run_tally")
                                      .class_field("score", &C::score, kRunState)
                                      .class_field("levels", &C::levels, kRunState)
                                      .class_field("bridges", &C::bridges, kRunState)
                                      .class_field("cash_earned", &C::cash_earned, kRunState)
                                      .class_field("first_level", &C::first_level, kRunState)
                                      .class_field("cash_seen", &C::cash_seen, kRunState)
                                      .class_field("over", &C::over, kRunState)
                                      .class_field("best_before", &C::best_before, kRunState)
                                      .class_field("new_best", &C::new_best, kRunState)
                                      .class_field("place", &C::place, kRunState)
                                      .class_field("named", &C::named, kRunState)
                                      .class_field("furthest_saved", &C::furthest_saved)
                                      .field("score_txt", &C::score_txt)
                                      .field("level", &C::level)
                                      .build();
    return info;
}

void run_tally::add_points(int points) { score = saturating_add(score, points); }

void run_tally::start_over(int from_level) {
    score = 0;
    levels = 0;
    bridges = 0;
    cash_earned = 0;
    first_level = from_level;
    // With -1 the next note_cash only takes a baseline, so cash owned before the run does not
    // count as earned.
    cash_seen = -1;
    over = false;
    best_before = 0;
    new_best = false;
    place = -1;
    named = false;
    run_recorder::arm();  // a new run is recorded from its first flight scene
}

namespace {

std::string today(World& world) {
    const Platform& platform = world.platform();
    const std::int64_t now = platform.clock ? platform.clock() : std::int64_t(std::time(nullptr));
    return local_time_text(now, "%Y-%m-%d");
}

}  // namespace

// A run that scored nothing is not entered: a table of zeros tells nobody anything.
void run_tally::end_run(World& world) {
    if (over) return;
    // Set before the return for a zero score, so a run without points is also settled only once.
    over = true;
    BestRunsTable table = load_best_runs(world);
    // Read before enter_run adds this run. The front entry is taken as the highest score, so the
    // table must be ordered best first.
    best_before = table.runs.empty() ? 0 : table.runs.front().score;
    // A tie is no new best: 500 against 500 gives false, and so does 0 against an empty table.
    new_best = score > best_before;
    if (score <= 0) return;
    // A run started at level 4 that ends before a frame has counted its level has levels 0 and is
    // entered with level 4.
    const BestRun run{score, std::max(levels, first_level), first_level, today(world), kDefaultRunName};
    // An empty result means the run found no place in the table: place stays -1 and the file is
    // not written.
    if (std::optional<std::size_t> at = enter_run(table.runs, run)) {
        place = static_cast<int>(*at);
        save_best_runs(world, table);
    }
}

void run_tally::on_frame() {
    if (level > 0) {
        levels = std::max(levels, level);
        note_level_reached();
    }
    if (levelmanager::instance) bridges = std::max(bridges, levelmanager::instance->level);
    note_cash();
    if (score_txt) score_txt->text = std::to_string(score);
}

// The menu offers every level a run has reached: the furthest is kept on file.
void run_tally::note_level_reached() {
    if (furthest_saved == 0) furthest_saved = load_furthest_level(world());
    // The file is written only when a level beats the one on record, not on every frame spent in
    // that level.
    if (level <= furthest_saved || level > kLastLevel) return;
    furthest_saved = level;
    save_furthest_level(world(), level);
}

// Cash rises only when it is earned (a video, a bonus) and falls when it is spent; the run
// counts the rises.
void run_tally::note_cash() {
    if (!data::instance) return;
    const int cash = data::instance->cash;
    // From 5 to 7 adds 2; a fall from 7 to 4 adds nothing but moves the mark to 4, so a later 5
    // adds 1.
    if (cash_seen >= 0 && cash > cash_seen) cash_earned = saturating_add(cash_earned, cash - cash_seen);
    cash_seen = cash;
}

}  // namespace zv

namespace zv {

const ClassInfo& run_summary::klass() {
    using C = run_summary;
    static const ClassInfo info = ClassBuilder<C>("run_summary")
                                      .field("score_txt", &C::score_txt)
                                      .field("reached_txt", &C::reached_txt)
                                      .field("best_txt", &C::best_txt)
                                      .field("new_best", &C::new_best)
                                      .build();
    return info;
}

void run_summary::on_first_tick() {
    run_tally::end_run(world());
    score_txt->text = std::to_string(run_tally::score);
    reached_txt->text = "LEVEL " + std::to_string(std::max(run_tally::levels, run_tally::first_level)) +
                        "  BRIDGES " + std::to_string(run_tally::bridges) + "  CASH +$" +
                        std::to_string(run_tally::cash_earned);
    // best_before leaves this run out, so the larger of the two is shown: 300 before and 450 now
    // reads 450.
    best_txt->text = "BEST RUN " + std::to_string(std::max(run_tally::best_before, run_tally::score));
    new_best->set_active(run_tally::new_best);
}

}  // namespace zv
