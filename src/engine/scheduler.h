// The world's one scheduler: all work promised for later, each kind run at its place in the
// frame (see the frame order at the top of platform/world.h):
//  - service timers, in real time: the platform services' own work (an advert's load, its
//    countdown, the events it hands to the game), run at the start of every frame, suspended
//    or not, so an advert counts down while the game holds still behind it;
//  - delayed calls of behaviours' methods, in game time;
//  - timed sequences, waiting in game time, real time or for the next frame;
//  - timed removals, in game time.
// Work set up while its kind runs waits for a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace zv {

class Scheduler {
public:
    Scheduler(World& world, const TimeState& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- service timers (real time) ----
    void after_real_seconds(double seconds, std::function<void()> action);
    // Runs the due timers, earliest first (in the order they were set when due together).
    void run_service_timers();

    // ---- delayed calls (game time; a delay of 0 runs next frame) ----
    void invoke(Behaviour& target, const std::string& method, double delay);
    void cancel_invokes(Behaviour& target);
    void run_delayed_calls();

    // ---- timed sequences ----
    // Runs the sequence at once until its first wait (not at all when the owner's object is
    // switched off).
    void start_sequence(Behaviour& owner, Sequence sequence);
    void stop_sequences(Behaviour& owner);
    // Stops the sequences of behaviours on these objects (they were switched off).
    void stop_sequences_on(const std::vector<GameObject*>& objects);
    void run_sequences();

    // ---- timed removals (game time) ----
    void remove_later(GameObject& object, double delay);
    // Hands the due removals to the world's end-of-frame removal.
    void run_timed_removals();

    // Whether a behaviour on these objects has a running sequence or a delayed call to come.
    bool has_work_of(const std::vector<GameObject*>& objects) const;

    // Forgets the work of objects that are gone (after a scene unload).
    void forget_gone();
    // Drops every sequence and delayed call (the world goes; sequences first, while the
    // objects they may hold still stand).
    void clear();

private:
    struct ServiceTimer;
    struct DelayedCall;
    struct RunningSequence;
    struct TimedRemoval;

    void resume(RunningSequence& running);

    World& world_;
    const TimeState& time_;
    std::vector<ServiceTimer> timers_;
    std::uint64_t timers_set_ = 0;
    std::vector<DelayedCall> delayed_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<TimedRemoval> timed_removals_;
};

}  // namespace zv
