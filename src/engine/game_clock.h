// The world's clocks: real time, game time (real time times the time scale, held while the
// world is suspended), the frame counter, and the physics steps the frame's game time pays for:
// 0.02 s each, at most 8 in a frame (a longer backlog is dropped instead of spiralling).
#pragma once

#include <algorithm>

#include "platform/world.h"

namespace zv {

class GameClock {
public:
    TimeState& state() { return time_; }
    const TimeState& state() const { return time_; }

    // Starts a frame of `real_seconds` of real time, capped at 0.1 s.
    void begin_frame(double real_seconds, bool suspended);

    // The frame's physics steps: begin_steps adds the frame's game time to what is owed (false,
    // and nothing owed, while the time scale is 0); each next_step takes one step and sets the
    // delta behaviours see to it; end_steps gives them the frame's delta back.
    bool begin_steps();
    bool next_step();
    void end_steps();
    // Gives behaviours the step's delta again after other work inside the step loop.
    void resume_step() { time_.delta = static_cast<float>(TimeState::kPhysicsStep); }

    // Whether the frame's physics steps will take at least one step (asked before they run).
    bool frame_takes_step() const {
        return time_.time_scale > 0 && physics_accumulator_ + frame_game_seconds_ >= TimeState::kPhysicsStep - 1e-9;
    }
    // How far (0..1) the frame's time has gone into the next physics step.
    float draw_fraction() const;
    // Forgets the part of a step the frames so far have paid for: the next frame of exactly
    // one step's time runs exactly one step (tests, whose frame times never add up exactly).
    void drop_step_backlog() { physics_accumulator_ = 0; }
    double step_backlog() const { return physics_accumulator_; }
    void set_step_backlog(double seconds) { physics_accumulator_ = std::clamp(seconds, 0.0, TimeState::kPhysicsStep); }

private:
    TimeState time_;
    double frame_game_seconds_ = 0;  // the frame's game time, kept in double for the steps
    double physics_accumulator_ = 0; // game time owed to physics steps
    int steps_ = 0;                  // steps taken this frame
};

// The world's clock (kept with its other parts).
GameClock& game_clock(World& world);

}  // namespace zv
