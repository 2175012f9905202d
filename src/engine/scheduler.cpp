/*
 * Runs work that is due later: real-time callbacks, named method calls, sequences that resume
 * after each wait, and object removals. Each kind has its own list and its own run function, which
 * compares entries with the clocks in time_. Targets are held as Ref and looked up again before
 * use, since an object can go while its work waits. Calls and sequences are cancelled by a flag
 * and erased after the pass, so that script code can add or cancel work while a pass is under way.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zv {

// order is a running number that decides between timers with the same due time.
struct Scheduler::ServiceTimer {
    double due = 0;
    std::uint64_t order = 0;
    std::function<void()> action;
};

struct Scheduler::DelayedCall {
    Ref<Behaviour> target;
    std::string method;
    double due = 0;
    std::uint64_t scheduled_in_frame = 0;
    bool next_frame = false;
    bool done = false;
};

// suspended_in_frame and the two due times are rewritten at each wait; cancelled also marks a
// sequence that has finished or failed.
struct Scheduler::RunningSequence {
    Ref<Behaviour> owner;
    Sequence sequence;
    bool cancelled = false;
    std::uint64_t suspended_in_frame = 0;
    double due_game = 0;
    double due_real = 0;
};

struct Scheduler::TimedRemoval {
    Ref<GameObject> object;
    double due = 0;
};

Scheduler::Scheduler(World& world, const TimeState& time) : world_(world), time_(time) {}

Scheduler::~Scheduler() = default;

// Service timers and timed removals stay. This destroys entries outright, so it must not be called
// from inside a run over these lists.
void Scheduler::clear() {
    sequences_.clear();
    delayed_.clear();
}

// ---- service timers ----------------------------------------------------------------------------

void Scheduler::after_real_seconds(double seconds, std::function<void()> action) {
    timers_.push_back({time_.real_time + seconds, timers_set_++, std::move(action)});
}

// Real time adds up frame by frame, so "due" allows for its rounding.
void Scheduler::run_service_timers() {
    // With a timer due at 2.0 and real time at 1.9999995, now is 2.0000005 and the timer runs this
    // frame instead of the next.
    double now = time_.real_time + 1e-6;
    // Timers still waiting move to the front and the due ones to the back, where they can be cut
    // off in one piece.
    auto later = std::stable_partition(timers_.begin(), timers_.end(),
                                       [now](const ServiceTimer& t) { return t.due > now; });
    // Due timers leave timers_ before any action runs, so an action may set new timers without
    // disturbing this loop.
    std::vector<ServiceTimer> due(std::make_move_iterator(later), std::make_move_iterator(timers_.end()));
    timers_.erase(later, timers_.end());
    std::sort(due.begin(), due.end(), [](const ServiceTimer& a, const ServiceTimer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (ServiceTimer& timer : due) timer.action();
}

// ---- delayed calls -----------------------------------------------------------------------------

void Scheduler::invoke(Behaviour& target, const std::string& method, double delay) {
    DelayedCall call;
    call.target = &target;
    call.method = method;
    // A delay of zero or less waits by frame number instead of by time: set in frame 10, it is
    // held back in frame 10 and runs in frame 11. A delay of 0.5 at game time 3.0 is due at 3.5.
    call.next_frame = delay <= 0;
    call.due = time_.game_time + std::max(delay, 0.0);
    call.scheduled_in_frame = time_.frame;
    delayed_.push_back(std::move(call));
}

// Only marks the calls, because a method run by run_delayed_calls() may cancel while that loop is
// still indexing the list.
void Scheduler::cancel_invokes(Behaviour& target) {
    for (auto& call : delayed_)
        if (call.target.get() == &target) call.done = true;
}

void Scheduler::run_delayed_calls() {
    // The count is taken up front, so calls added by the methods run here wait for a later pass.
    // Entries are reached by index because growth can move them.
    std::size_t count = delayed_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (delayed_[i].done) continue;
        Behaviour* target = delayed_[i].target.get();
        if (!target) {
            delayed_[i].done = true;
            continue;
        }
        bool due = delayed_[i].next_frame ? delayed_[i].scheduled_in_frame < time_.frame
                                          : time_.game_time >= delayed_[i].due;
        if (!due) continue;
        // Marked before the call, so that has_work_of() no longer counts it while its method runs.
        delayed_[i].done = true;
        std::string method = delayed_[i].method;  // the list may grow during the call
        world_.call_method(*target, method);
    }
    std::erase_if(delayed_, [](const DelayedCall& c) { return c.done; });
}

// ---- timed sequences ---------------------------------------------------------------------------

void Scheduler::start_sequence(Behaviour& owner, Sequence sequence) {
    auto running = std::make_unique<RunningSequence>();
    running->owner = &owner;
    running->sequence = std::move(sequence);
    // The pointer stays good while the list grows, because the vector moves only the unique_ptr
    // and not the sequence it owns.
    RunningSequence* raw = running.get();
    sequences_.push_back(std::move(running));
    if (!owner.object().active_in_scene()) {
        raw->cancelled = true;  // a switched-off object cannot start sequences
        return;
    }
    // The first stretch, up to the first wait, runs inside this call and not in the next pass.
    resume(*raw);
}

// A sequence may stop its own owner's sequences, so it is flagged here and not destroyed while it
// is still running.
void Scheduler::stop_sequences(Behaviour& owner) {
    for (auto& running : sequences_)
        if (running->owner.get() == &owner) running->cancelled = true;
}

void Scheduler::stop_sequences_on(const std::vector<GameObject*>& objects) {
    for (auto& running : sequences_) {
        Behaviour* owner = running->owner.get();
        if (owner && std::find(objects.begin(), objects.end(), &owner->object()) != objects.end())
            running->cancelled = true;
    }
}

// The owner must still exist, as it is dereferenced unchecked; both callers make sure of that
// first.
void Scheduler::resume(RunningSequence& running) {
    Behaviour* owner = running.owner.get();
    world_.guarded(*owner, "sequence", [&] {
        running.sequence.resume();
        // Rethrown inside the guarded call so that an error stored by the sequence reaches
        // world_.guarded like one thrown directly.
        if (auto error = running.sequence.error()) std::rethrow_exception(error);
    });
    if (running.sequence.done() || running.sequence.error()) {
        running.cancelled = true;
        return;
    }
    const WaitRequest& wait = running.sequence.wait();
    running.suspended_in_frame = time_.frame;
    // Both clocks are stored whatever the kind of wait, and run_sequences() picks one. A wait of 2
    // seconds begun at game time 10 and real time 12 gives 12 and 14.
    running.due_game = time_.game_time + wait.seconds;
    running.due_real = time_.real_time + wait.seconds;
}

void Scheduler::run_sequences() {
    std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningSequence& running = *sequences_[i];
        if (running.cancelled) continue;
        Behaviour* owner = running.owner.get();
        // Switching the object off ends its sequences for good; switching it on again does not
        // continue them.
        if (!owner || !owner->object().active_in_scene()) {
            running.cancelled = true;
            continue;
        }
        // A wait lasts at least until the next frame.
        if (running.suspended_in_frame >= time_.frame) continue;
        const WaitRequest& wait = running.sequence.wait();
        // Any other kind of wait is over as soon as a new frame has come.
        bool due = wait.kind == WaitKind::GameSeconds   ? time_.game_time >= running.due_game
                   : wait.kind == WaitKind::RealSeconds ? time_.real_time >= running.due_real
                                                        : true;
        if (due) resume(running);
    }
    std::erase_if(sequences_, [](const auto& r) { return r->cancelled; });
}

// ---- timed removals ----------------------------------------------------------------------------

void Scheduler::remove_later(GameObject& object, double delay) {
    // Counted in game time, so the removal waits for as long as game time stands still.
    timed_removals_.push_back({&object, time_.game_time + delay});
}

void Scheduler::run_timed_removals() {
    for (auto& timed : timed_removals_)
        if (GameObject* object = timed.object.get(); object && time_.game_time >= timed.due) {
            world_.remove(*object);
            // The empty reference is what makes the erase below drop this entry, along with
            // entries whose object went some other way.
            timed.object.reset();
        }
    std::erase_if(timed_removals_, [](const TimedRemoval& t) { return !t.object; });
}

// Counts only live sequences and calls not yet done; a pending timed removal or service timer does
// not count as work.
bool Scheduler::has_work_of(const std::vector<GameObject*>& objects) const {
    auto on_them = [&](const Behaviour* b) {
        return b && std::find(objects.begin(), objects.end(), &b->object()) != objects.end();
    };
    for (auto& running : sequences_)
        if (!running->cancelled && on_them(running->owner.get())) return true;
    for (auto& call : delayed_)
        if (!call.done && on_them(call.target.get())) return true;
    return false;
}

// Drops entries whose target no longer exists. It shifts the lists, so it belongs between passes,
// not inside one.
void Scheduler::forget_gone() {
    std::erase_if(timed_removals_, [](const TimedRemoval& t) { return !t.object; });
    std::erase_if(delayed_, [](const DelayedCall& c) { return !c.target; });
    std::erase_if(sequences_, [](const auto& r) { return !r->owner; });
}

}  // namespace zv
