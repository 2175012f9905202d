/*
 * Adds the class descriptors of the run behaviours to the registry passed in, one add call for
 * each class. A descriptor comes from the class's own static klass(), so a line added here also
 * needs the header that declares its class. The function keeps no state and returns nothing: its
 * whole effect is on the registry, which the caller owns and which must outlive the call.
 */
#include "platform/class_info.h"
#include "run/best_runs_board.h"
#include "run/camera_follow.h"
#include "run/climb.h"
#include "run/crash.h"
#include "run/device_words.h"
#include "run/hud.h"
#include "run/level_continue.h"
#include "run/lives.h"
#include "run/run_recorder.h"
#include "run/run_score.h"
#include "run/run_state.h"
#include "run/small_player.h"
#include "run/steering.h"
#include "run/wake_up.h"

namespace zv {

// The run behaviours the scene files may name.
void register_run_classes(ClassRegistry& registry) {
    registry.add(levelmanager::klass());
    registry.add(datacontroler::klass());
    registry.add(manager::klass());
    registry.add(gameconroller::klass());
    registry.add(run_tally::klass());
    registry.add(run_summary::klass());
    registry.add(best_runs_board::klass());
    registry.add(level_continue::klass());
    registry.add(run_recorder::klass());
    registry.add(replay_banner::klass());
    registry.add(watch_best_run::klass());
    registry.add(playermovement::klass());
    registry.add(moveupautomatic::klass());
    registry.add(followtheplayer::klass());
    registry.add(playerAnimate::klass());
    registry.add(marwa7a::klass());
    registry.add(player::klass());
    registry.add(wakeUp::klass());
    registry.add(SmallPlayer::klass());
    registry.add(player_collider_death::klass());
    registry.add(device_hint::klass());
    registry.add(start_prompt::klass());
}

}  // namespace zv
