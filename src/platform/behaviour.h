// Behaviours: the game's classes. The world calls them on creation, at their first tick, on
// every frame tick and physics step, on trigger contacts, on pointer events of their control
// when the application goes away and comes back, and when it quits. Each class declares its
// table with ZV_CLASS.
#pragma once

#include <string>
#include <string_view>

#include "platform/class_info.h"
#include "platform/object.h"
#include "platform/sequence.h"

// Declares the class table of a component class; define T::klass() in the source file.
#define ZV_CLASS(T)                                                         \
    static const ::zv::ClassInfo& klass();                                  \
    const ::zv::ClassInfo& class_info() const override { return klass(); }

namespace zv {

class BoxCollider;

class Behaviour : public Component {
public:
    // When the object is created (scene load, spawn) and active, or first switched on.
    virtual void on_create() {}
    // Once, at the start of the first frame in which the behaviour is enabled and active.
    virtual void on_first_tick() {}
    virtual void on_frame() {}
    virtual void on_physics_step() {}
    // Trigger contacts: at least one of the two colliders is a trigger, one has a rigid body.
    virtual void on_contact_enter(BoxCollider& /*other*/) {}
    virtual void on_contact_exit(BoxCollider& /*other*/) {}
    // Pointer events of the UI control this behaviour's object is.
    virtual void on_pointer_down() {}
    virtual void on_pointer_up() {}
    // The application went away (its window lost the focus or was minimised, its page was
    // hidden: true) or came back (false). Nothing ticks in between. Only behaviours that had
    // their first tick are told.
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_quit() {}

    // Calls the method of this behaviour named `method` (from its class table) after `delay`
    // seconds of game time. A delay of 0 runs next frame, even while the time scale is 0.
    void invoke(const std::string& method, double delay);
    // Starts a timed sequence; it runs at once until its first wait.
    void start_sequence(Sequence sequence);
    void stop_sequences();

    // Elapsed game time of the current step: the physics interval inside a physics step, the
    // frame's game time in a frame tick.
    float delta_time() const;
    void log(std::string_view line) const;

    bool had_first_tick() const { return started_; }

private:
    friend class World;
    bool created_ = false;
    bool started_ = false;
    std::uint64_t created_in_frame_ = 0;
};

}  // namespace zv
