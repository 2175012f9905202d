/*
 * Turns real frame time into scaled game time and pays it out as fixed physics steps. The order is
 * begin_frame, begin_steps, next_step until it returns false, then end_steps; time short of a
 * whole step carries over to the next frame.
 */
#include "engine/game_clock.h"

#include <algorithm>

namespace zv {

void GameClock::begin_frame(double real_seconds, bool suspended) {
    real_seconds = std::clamp(real_seconds, 0.0, TimeState::kMaxFrameTime);
    time_.frame++;
    time_.real_time += real_seconds;
    double scale = suspended ? 0.0 : time_.time_scale;
    time_.frame_delta = static_cast<float>(real_seconds * scale);
    time_.game_time += real_seconds * scale;
    time_.delta = time_.frame_delta;
    frame_game_seconds_ = real_seconds * scale;
}

bool GameClock::begin_steps() {
    steps_ = 0;
    if (time_.time_scale <= 0) return false;
    physics_accumulator_ += frame_game_seconds_;
    return true;
}

bool GameClock::next_step() {
    // Sums of doubles can fall a hair short of a whole step; the tolerance still lets it run.
    if (physics_accumulator_ < TimeState::kPhysicsStep - 1e-9) return false;
    // For example, 0.1 s at time scale 2 owes ten steps: eight run and the rest is dropped.
    if (steps_ == TimeState::kMaxStepsPerFrame) {
        physics_accumulator_ = 0;  // drop a backlog instead of spiralling
        return false;
    }
    physics_accumulator_ -= TimeState::kPhysicsStep;
    ++steps_;
    ++time_.steps;
    time_.delta = static_cast<float>(TimeState::kPhysicsStep);
    return true;
}

void GameClock::end_steps() { time_.delta = time_.frame_delta; }

float GameClock::draw_fraction() const {
    double fraction = physics_accumulator_ / TimeState::kPhysicsStep;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

}  // namespace zv
