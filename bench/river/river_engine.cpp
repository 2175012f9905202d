// The workload written the way the game uses the engine: every body a scene object with a box
// collider, movers with a rigid body and behaviours, contacts counted in the behaviours'
// contact callbacks. The triggers have no behaviour, as most of a level's objects.
#include <chrono>

#include "platform/components.h"
#include "platform/world.h"
#include "river.h"

namespace zv::river {

namespace {

// Counts the contacts of its mover with the triggers.
class RiverCounter : public Behaviour {
public:
    ZV_CLASS(RiverCounter)
    static inline long begins = 0, ends = 0;
    void on_contact_enter(BoxCollider&) override { ++begins; }
    void on_contact_exit(BoxCollider&) override { ++ends; }
};

// Patrols across the corridor, turning at its sides.
class RiverPatrol : public Behaviour {
public:
    ZV_CLASS(RiverPatrol)
    int dir = 1;
    void on_first_tick() override { body = object().get<RigidBody>(); }
    void on_physics_step() override {
        dir = patrol_direction(dir, object().position().x);
        body->velocity = {kEnemySpeed * static_cast<float>(dir), 0};
    }
    Ref<RigidBody> body;
};

// Climbs the corridor, weaving so that x = 2 sin t.
class RiverClimb : public Behaviour {
public:
    ZV_CLASS(RiverClimb)
    int step = 0;
    void on_first_tick() override { body = object().get<RigidBody>(); }
    void on_physics_step() override { body->velocity = {aircraft_vx(step++), kAircraftClimb}; }
    Ref<RigidBody> body;
};

const ClassInfo& RiverCounter::klass() {
    static const ClassInfo info = ClassBuilder<RiverCounter>("RiverCounter").build();
    return info;
}
const ClassInfo& RiverPatrol::klass() {
    static const ClassInfo info = ClassBuilder<RiverPatrol>("RiverPatrol").field("dir", &RiverPatrol::dir).build();
    return info;
}
const ClassInfo& RiverClimb::klass() {
    static const ClassInfo info = ClassBuilder<RiverClimb>("RiverClimb").build();
    return info;
}

BoxCollider& add_collider(GameObject& object, const Box& box, bool trigger, unsigned category,
                          unsigned mask) {
    object.transform.set_position({box.x, box.y, 0});
    auto& collider = object.add<BoxCollider>();
    collider.set_trigger(trigger);
    collider.set_size({box.w, box.h});
    collider.set_category(static_cast<std::uint16_t>(category));
    collider.set_mask(static_cast<std::uint16_t>(mask));
    return collider;
}

void add_mover(World& world, const Box& box, unsigned category) {
    GameObject& mover = world.create_object(category == kAircraftLayer ? "aircraft" : "enemy");
    add_collider(mover, box, false, category, kTriggerLayer);
    mover.add<RigidBody>();
    mover.add<RiverCounter>();
}

}  // namespace

Result run_engine(const Layout& layout, int steps) {
    ClassRegistry classes;
    register_engine_classes(classes);
    classes.add(RiverCounter::klass());
    classes.add(RiverPatrol::klass());
    classes.add(RiverClimb::klass());
    World world(classes, Platform{});
    for (const Box& t : layout.triggers)
        add_collider(world.create_object("trigger"), t, true, kTriggerLayer,
                     kAircraftLayer | kEnemyLayer);
    for (const Enemy& e : layout.enemies) {
        add_mover(world, e.box, kEnemyLayer);
        world.objects().back()->add<RiverPatrol>().dir = e.dir;
    }
    add_mover(world, layout.aircraft, kAircraftLayer);
    world.objects().back()->add<RiverClimb>();
    RiverCounter::begins = RiverCounter::ends = 0;

    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < steps; ++n) world.step(kStep);  // one physics step a frame
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), RiverCounter::begins, RiverCounter::ends};
}

}  // namespace zv::river
