// The game program with three small behaviours for the engine's fixture scene: a sprite that
// moves, a contact logger, and timers (a delayed call, a timed sequence, a button click).
#include <string>

#include "app/run_app.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {
namespace {

class Mover : public Behaviour {
public:
    ZV_CLASS(Mover)
    Vec3 velocity;
    // Scaling by the frame's time makes velocity a distance per second, whatever the frame rate: 2
    // along x moves the object 1 in half a second.
    void on_frame() override { object().transform.set_position(object().transform.position() + velocity * delta_time()); }
};

// The description is built on the first call and shared by later ones, so callers can keep a
// reference to it.
const ClassInfo& Mover::klass() {
    static const ClassInfo info = ClassBuilder<Mover>("Mover").field("velocity", &Mover::velocity).build();
    return info;
}

class ContactLogger : public Behaviour {
public:
    ZV_CLASS(ContactLogger)
    int contacts = 0;
    // Only entering is counted and leaving does not lower it, so contacts is a running total, not
    // the number of boxes touched now.
    void on_contact_enter(BoxCollider& other) override {
        ++contacts;
        log("enter " + other.object().name);
    }
    void on_contact_exit(BoxCollider& other) override { log("exit " + other.object().name); }
};

const ClassInfo& ContactLogger::klass() {
    static const ClassInfo info =
        ClassBuilder<ContactLogger>("ContactLogger").field("contacts", &ContactLogger::contacts).build();
    return info;
}

class Timers : public Behaviour {
public:
    ZV_CLASS(Timers)
    float delay = 1;
    int clicks = 0;
    // Both timers start in the same tick. With the default delay of 1, the sequence ends at 0.5
    // seconds, before the delayed call.
    void on_first_tick() override {
        // The method is named by text, so this must match the name given in klass().
        invoke("delayed", delay);
        start_sequence(sequence());
    }
    void delayed() { log("delayed call at " + std::to_string(world().time().frame)); }
    void clicked() {
        ++clicks;
        log("clicked");
    }
    // A coroutine: the wait suspends it and the frames go on until it is resumed for the second
    // line.
    Sequence sequence() {
        log("sequence start");
        co_await wait_seconds(0.5);
        log("sequence end");
    }
};

const ClassInfo& Timers::klass() {
    static const ClassInfo info = ClassBuilder<Timers>("Timers")
                                      .field("delay", &Timers::delay)
                                      .field("clicks", &Timers::clicks)
                                      .method("delayed", &Timers::delayed)
                                      .method("clicked", &Timers::clicked)
                                      .build();
    return info;
}

// A new behaviour in this program needs its own line here as well as its klass().
void register_fixture_classes(ClassRegistry& registry) {
    registry.add(Mover::klass());
    registry.add(ContactLogger::klass());
    registry.add(Timers::klass());
}

}  // namespace
}  // namespace zv

// The registering function is handed over for run_app to use, and its result becomes the exit
// code.
int main(int argc, char** argv) { return zv::run_app(argc, argv, zv::register_fixture_classes); }
