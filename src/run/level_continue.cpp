/*
 * Lets the player pick a level from 2 up to the furthest one reached and starts a new run there.
 * The first tick sets the range, the two buttons move the choice within it, and go() starts the
 * run and loads its scene.
 */
#include "run/level_continue.h"

#include <algorithm>
#include <string>

#include "run/run_lives.h"
#include "run/run_score.h"
#include "services/best_runs.h"
#include "services/sound_manager.h"

namespace zv {

const ClassInfo& level_continue::klass() {
    using C = level_continue;
    static const ClassInfo info = ClassBuilder<C>("level_continue")
                                      .field("row", &C::row)
                                      .field("level_txt", &C::level_txt)
                                      .field("chosen", &C::chosen)
                                      .method("previous", &C::previous)
                                      .method("next", &C::next)
                                      .method("go", &C::go)
                                      .build();
    return info;
}

void level_continue::on_first_tick() {
    furthest_ = load_furthest_level(world());
    // The furthest level is offered first; below 2 the row is hidden.
    chosen = furthest_;
    row->set_active(furthest_ >= 2);
    show_choice();
}

void level_continue::previous() {
    chosen = std::max(2, chosen - 1);
    show_choice();
}

void level_continue::next() {
    chosen = std::min(furthest_, chosen + 1);
    show_choice();
}

void level_continue::show_choice() { level_txt->text = "LEVEL " + std::to_string(chosen); }

void level_continue::go() {
    // Also keeps the clamp below valid, which needs its upper bound to be at least 2.
    if (furthest_ < 2) return;
    start_new_run(world());
    run_tally::start_over(std::clamp(chosen, 2, furthest_));
    if (soundManger::instance && soundManger::instance->click) soundManger::instance->click->play();
    world().request_load(run_tally::first_level);
}

}  // namespace zv
