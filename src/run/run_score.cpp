#include "run/run_score.h"

#include <algorithm>
#include <string>

#include "platform/math.h"
#include "run/run_state.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& run_tally::klass() {
    using C = run_tally;
    static const ClassInfo info = ClassBuilder<C>("run_tally")
                                      .class_field("score", &C::score, kRunState)
                                      .class_field("levels", &C::levels, kRunState)
                                      .class_field("bridges", &C::bridges, kRunState)
                                      .class_field("cash_earned", &C::cash_earned, kRunState)
                                      .class_field("first_level", &C::first_level, kRunState)
                                      .class_field("cash_seen", &C::cash_seen, kRunState)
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
    cash_seen = -1;
}

void run_tally::on_frame() {
    if (level > 0) levels = std::max(levels, level);
    if (levelmanager::instance) bridges = std::max(bridges, levelmanager::instance->level);
    note_cash();
    if (score_txt) score_txt->text = std::to_string(score);
}

// Cash rises only when it is earned (a video, a bonus) and falls when it is spent; the run
// counts the rises.
void run_tally::note_cash() {
    if (!data::instance) return;
    const int cash = data::instance->cash;
    if (cash_seen >= 0 && cash > cash_seen) cash_earned = saturating_add(cash_earned, cash - cash_seen);
    cash_seen = cash;
}

}  // namespace zv
