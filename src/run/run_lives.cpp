/*
 * Changes the run's count of lives together with its copies, and puts the run's progress back for
 * a new game.
 */
#include "run/run_lives.h"

#include <algorithm>

#include "platform/math.h"
#include "run/hud.h"
#include "run/lives.h"
#include "run/run_recorder.h"
#include "run/run_state.h"

namespace zv {

void change_lives(World& world, int delta) {
    // The sum saturates before the clamp, so a huge delta cannot wrap: 1 life and -3 give 0.
    datacontroler::life = std::max(0, saturating_add(datacontroler::life, delta));
    if (player* aircraft = world.find<player>()) aircraft->life = datacontroler::life;
    if (gameconroller::instance) gameconroller::instance->set_life(datacontroler::life);
}

void start_new_run(World& world) {
    if (levelmanager::instance) {
        levelmanager& run = *levelmanager::instance;
        run.level = 0;
        std::fill(run.bridge_opened.begin(), run.bridge_opened.end(), false);
    }
    world.classes().reset_run_state();  // lives and points; instance slots and modes stay
    run_recorder::arm();
}

}  // namespace zv
