// Timed sequences: coroutines owned by a behaviour that wait in game seconds, for one frame, or
// in real seconds, and then continue. They stop when their object is switched off or removed.
//
//   zv::Sequence fuel_timer::blink() {
//       co_await zv::wait_seconds(0.5);   // game time: holds while the time scale is 0
//       co_await zv::next_frame();
//       co_await zv::wait_real_seconds(1); // real time: runs on at time scale 0
//   }
#pragma once

#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace zv {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Runs the routine until its next wait or its end.
    void resume() {
        if (!done()) handle_.resume();
    }
    const WaitRequest& wait() const { return handle_.promise().wait; }
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept { handle.promise().wait = request; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double seconds) { return {{WaitKind::GameSeconds, seconds}}; }
inline WaitAwaiter wait_real_seconds(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }
inline WaitAwaiter next_frame() { return {{WaitKind::NextFrame, 0}}; }

}  // namespace zv
