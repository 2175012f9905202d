// A behaviour for engine tests: records each callback it gets as "label:event" and runs hooks
// that a test sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/components.h"

namespace zv::test {

// Turns the callbacks a behaviour receives into text that a test can compare, and lets the test
// act from inside some of them. Each override first appends "label:event" to one list shared by
// the probes, then runs its hook where it has one. klass() describes the members by name,
// register_probe() hands that description to a registry and empties the list, and events_of()
// picks one label's events out again.
class Probe : public Behaviour {
public:
    ZV_CLASS(Probe)

    std::string label;
    int number = 0;
    float speed = 0;
    bool flag = false;
    Vec3 where;
    Ref<GameObject> partner;
    Ref<TextLabel> text;
    Template spawn_me;
    std::vector<bool> flags;
    std::vector<Ref<GameObject>> places;

    // Probes on different objects write into this one sequence, so a test can check the order
    // between them.
    static std::vector<std::string>& events() {
        static std::vector<std::string> all;
        return all;
    }
    void record(const std::string& event) { events().push_back(label + ":" + event); }

    std::function<void(Probe&)> on_create_hook, on_first_tick_hook, on_frame_hook, on_physics_hook;
    std::function<void(Probe&, BoxCollider&)> on_enter_hook;

    void on_create() override {
        record("create");
        // The event is recorded before the hook runs, so whatever the hook sets off on other
        // probes is listed after it. Calling an empty std::function would throw, hence the check.
        if (on_create_hook) on_create_hook(*this);
    }
    void on_first_tick() override {
        record("first");
        if (on_first_tick_hook) on_first_tick_hook(*this);
    }
    void on_frame() override {
        record("frame");
        if (on_frame_hook) on_frame_hook(*this);
    }
    void on_physics_step() override {
        record("physics");
        if (on_physics_hook) on_physics_hook(*this);
    }
    void on_contact_enter(BoxCollider& other) override {
        record("enter " + other.object().name);
        if (on_enter_hook) on_enter_hook(*this, other);
    }
    void on_contact_exit(BoxCollider& other) override { record("exit " + other.object().name); }
    void on_pointer_down() override { record("down"); }
    void on_pointer_up() override { record("up"); }
    void on_quit() override { record("quit"); }

    void ping() { record("ping"); }
    void pong() { record("pong"); }
};

// A new member needs an entry here to be found by name; without one, field_text() returns its "<no
// field ...>" text.
inline const ClassInfo& Probe::klass() {
    static const ClassInfo info = ClassBuilder<Probe>("Probe")
                                      .field("label", &Probe::label)
                                      .field("number", &Probe::number)
                                      .field("speed", &Probe::speed)
                                      .field("flag", &Probe::flag)
                                      .field("where", &Probe::where)
                                      .field("partner", &Probe::partner)
                                      .field("text", &Probe::text)
                                      .field("spawn_me", &Probe::spawn_me)
                                      .field("flags", &Probe::flags)
                                      .field("places", &Probe::places)
                                      .method("ping", &Probe::ping)
                                      .method("pong", &Probe::pong)
                                      .build();
    return info;
}

// Registers the probe and forgets the events of earlier tests.
inline void register_probe(ClassRegistry& registry) {
    registry.add(Probe::klass());
    // When passed to a TestWorld this runs in its constructor, so building a second world in one
    // test wipes what the first recorded.
    Probe::events().clear();
}

// Only the events of one label, without the label.
inline std::vector<std::string> events_of(const std::string& label) {
    std::vector<std::string> out;
    // The colon is part of the match: label "a" takes "a:enter wall" as "enter wall" but leaves
    // "ab:frame" alone.
    for (auto& e : Probe::events())
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace zv::test
