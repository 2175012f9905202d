#include "engine/physics.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>

#include <box2d/box2d.h>

#include "platform/components.h"
#include "platform/object.h"

namespace zv {

namespace {

struct FixtureSlot {
    BoxCollider* collider = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 built_size;  // size and offset the fixture was built with (scale included)
    Vec2 built_offset;
    bool built_trigger = false;
    std::uint16_t built_category = 1;  // the filter the fixture has
    std::uint16_t built_mask = 0xFFFF;
};

// Where an object's static fixtures rest while it has no body of its own: its world pose.
struct RestPose {
    Vec2 at, scale;
    float angle = 0;  // radians
    bool operator==(const RestPose&) const = default;
};

constexpr std::size_t kNotQueued = static_cast<std::size_t>(-1);

// The fields a step reads of a dynamic body come first: most steps push nothing else.
struct BodySlot {
    RigidBody* rigid = nullptr;  // set for a dynamic body
    b2Body* body = nullptr;      // none while resting
    GameObject* object = nullptr;
    bool dynamic = false;
    bool enabled = false;  // what the body was last switched to
    bool at_rest = false;  // far from the view: out of the pushes
    // The object's pose, switch or colliders changed since the last push (a dynamic body's
    // velocity and forces are pushed every step anyway).
    bool changed = true;
    // A static object without behaviours rests: its fixtures lie on shared bodies at rest_pose,
    // until something moves it and it gets a body of its own.
    bool resting = false;
    RestPose rest_pose;
    std::size_t mover_index = 0;  // a dynamic body's place in the movers list
    b2Vec2 pushed_at{0, 0};  // the pose the body was last given or read back with
    float pushed_angle = 0;
    // A static body's place in the list of bodies to bring up to date before the next step.
    std::size_t queued_at = kNotQueued;
    std::vector<FixtureSlot> fixtures;
};

RestPose rest_pose_of(const GameObject& o) {
    Vec3 p = o.position();
    Vec3 scale = o.transform.scale();
    return {{p.x, p.y}, {scale.x, scale.y}, o.world_z_angle() * kDegToRad};
}

// Fixtures of objects that never move, a few dozen to a static body: Box2D walks every body on
// every step, so thousands of banks and depots cost it little as fixtures of shared bodies, and
// a body of a few dozen keeps removing one cheap (Box2D walks its body's fixtures and contacts).
class RestBodies {
public:
    static constexpr int kFixturesPerBody = 64;
    explicit RestBodies(b2World& world) : world_(world) {}

    b2Body* take() {
        if (!filling_ || count_[filling_] == kFixturesPerBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            filling_ = world_.CreateBody(&def);
        }
        ++count_[filling_];
        return filling_;
    }
    void give_back(b2Body* body) {
        if (--count_[body] > 0 || body == filling_) return;
        count_.erase(body);
        world_.DestroyBody(body);
    }

private:
    b2World& world_;
    std::unordered_map<b2Body*, int> count_;
    b2Body* filling_ = nullptr;
};

FixtureSlot fixture_for(BoxCollider* collider) {
    FixtureSlot f;
    f.collider = collider;
    return f;
}

// A collider known to the physics world. Its place in the table is the fixture's user data;
// `serial` tells a collider from a later one in the same place, and orders colliders by age.
struct ColliderEntry {
    BoxCollider* collider = nullptr;  // none: the place is free
    std::uint64_t serial = 0;
};

// Records contacts only: Box2D calls EndContact from inside SetEnabled and body or fixture
// destruction, where changing the world or calling game code is unsafe.
class Recorder : public b2ContactListener {
public:
    struct Raw {
        bool begin;
        std::uint32_t a, b;  // places in the collider table
        std::uint64_t serial_a, serial_b;  // the colliders there when it was recorded
    };
    explicit Recorder(const std::vector<ColliderEntry>& colliders) : colliders_(colliders) {}
    std::vector<Raw> events;
    bool muted = false;

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        if (muted) return;
        auto a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetUserData().pointer);
        auto b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetUserData().pointer);
        events.push_back({begin, a, b, colliders_[a].serial, colliders_[b].serial});
    }
    const std::vector<ColliderEntry>& colliders_;
};

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    // Place 0 stands for none.
    std::vector<ColliderEntry> colliders = std::vector<ColliderEntry>(1);
    std::vector<std::uint32_t> free_colliders;
    std::uint64_t next_serial = 1;
    Recorder recorder{colliders};
    RestBodies rest{world};
    std::vector<BodySlot> bodies;  // an object's place here is its body_slot_
    std::vector<std::size_t> movers;  // the dynamic bodies' places in `bodies`
    bool movers_sorted = true;
    // Static bodies whose object changed since the last push (its pose, switch or colliders),
    // or new: the only static bodies a push visits. kNotQueued marks a removed one.
    std::vector<std::size_t> touched;
    std::vector<std::size_t> due;  // scratch: the bodies of one push, in table order
    const GameObject* reading_back = nullptr;  // the mover whose position read_back is setting
    // Contacts a resting object had when it got its own body: continued, not ended and begun
    // again, if the next step finds them touching.
    std::vector<Recorder::Raw> carried;

    Impl() {
        world.SetContactListener(&recorder);
        world.SetAllowSleeping(false);
    }

    BodySlot* slot_of(const GameObject& object) {
        return object.body_slot_ >= 0 ? &bodies[static_cast<std::size_t>(object.body_slot_)] : nullptr;
    }
    void register_collider(BodySlot& slot, BoxCollider& collider);
    void forget_collider(BoxCollider& collider);
    void queue(std::size_t index);
    void sync_fixtures(BodySlot& slot, bool object_active);
    void build_fixture(BodySlot& slot, FixtureSlot& f);
    void destroy_fixture(BodySlot& slot, FixtureSlot& f);
    void refilter(FixtureSlot& f);
    void push(BodySlot& slot);
    void push_motion(BodySlot& slot);
    void give_own_body(BodySlot& slot);
    void leave_rest(BodySlot& slot);
    void drop_body(BodySlot& slot);
    std::vector<Recorder::Raw> events_carried_over();
    void stow_body(BodySlot& slot);
    void sort_movers();
};

void PhysicsWorld::Impl::register_collider(BodySlot& slot, BoxCollider& collider) {
    std::uint32_t place;
    if (free_colliders.empty()) {
        place = static_cast<std::uint32_t>(colliders.size());
        colliders.emplace_back();
    } else {
        place = free_colliders.back();
        free_colliders.pop_back();
    }
    colliders[place] = {&collider, next_serial++};
    collider.physics_slot = static_cast<int>(place);
    slot.fixtures.push_back(fixture_for(&collider));
}

void PhysicsWorld::Impl::forget_collider(BoxCollider& collider) {
    if (collider.physics_slot <= 0) return;
    auto place = static_cast<std::uint32_t>(collider.physics_slot);
    colliders[place] = {};
    free_colliders.push_back(place);
    collider.physics_slot = -1;
}

void PhysicsWorld::Impl::queue(std::size_t index) {
    BodySlot& slot = bodies[index];
    if (slot.dynamic) {
        // Its own motion, read back from Box2D, is no change to push.
        if (slot.object != reading_back) slot.changed = true;
        return;
    }
    if (slot.at_rest || slot.queued_at != kNotQueued) return;
    slot.queued_at = touched.size();
    touched.push_back(index);
}


PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }

void PhysicsWorld::touch(GameObject& object) {
    if (object.body_slot_ >= 0) impl_->queue(static_cast<std::size_t>(object.body_slot_));
}

bool PhysicsWorld::moves(const BoxCollider& collider) const {
    const BodySlot* slot = impl_->slot_of(collider.object());
    return slot && slot->dynamic;
}

void PhysicsWorld::add_object(GameObject& object) {
    bool has_collider = false;
    for (auto& c : object.components())
        if (dynamic_cast<BoxCollider*>(c.get())) has_collider = true;
    RigidBody* rigid = object.get<RigidBody>();
    if (!has_collider && !rigid) return;

    if (BodySlot* found = impl_->slot_of(object)) {
        // A collider added later: register it; a rigid body added later needs a new body.
        if (found->dynamic != (rigid != nullptr)) {
            remove_object(object);
        } else {
            for (auto& c : object.components())
                if (auto* collider = dynamic_cast<BoxCollider*>(c.get()))
                    if (collider->physics_slot < 0) impl_->register_collider(*found, *collider);
            impl_->queue(static_cast<std::size_t>(object.body_slot_));
            return;
        }
    }

    BodySlot slot;
    slot.object = &object;
    slot.rigid = rigid;
    slot.dynamic = rigid != nullptr;
    // Decided here, when the object's components are usually all there: behaviours tend to
    // move their own objects, so only objects without any rest.
    slot.resting = !rigid && object.behaviours().empty();
    if (!slot.resting) impl_->give_own_body(slot);
    for (auto& c : object.components())
        if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) impl_->register_collider(slot, *collider);
    std::size_t index = impl_->bodies.size();
    object.body_slot_ = static_cast<std::int32_t>(index);
    if (slot.dynamic) {
        slot.mover_index = impl_->movers.size();
        impl_->movers.push_back(index);
    }
    impl_->bodies.push_back(std::move(slot));
    impl_->queue(index);
}

// A body at the object's pose, switched off until the next push.
void PhysicsWorld::Impl::give_own_body(BodySlot& slot) {
    GameObject& object = *slot.object;
    b2BodyDef def;
    def.type = slot.dynamic ? b2_dynamicBody : b2_staticBody;
    Vec3 p = object.position();
    def.position.Set(p.x, p.y);
    def.angle = object.world_z_angle() * kDegToRad;
    def.fixedRotation = true;
    def.gravityScale = 0;
    def.allowSleep = false;
    def.enabled = false;  // switched on by the first push, if the object is active
    slot.body = world.CreateBody(&def);
    slot.enabled = false;
    slot.resting = false;
    slot.pushed_at = def.position;
    slot.pushed_angle = def.angle;
    if (slot.dynamic) {
        b2MassData mass{};
        mass.center.SetZero();  // b2Vec2 leaves itself uninitialised
        mass.mass = slot.rigid->mass > 0 ? slot.rigid->mass : 1;
        slot.body->SetMassData(&mass);
    }
}

// Switches a body off, or takes a resting object's fixtures away; either ends its contacts.
void PhysicsWorld::Impl::drop_body(BodySlot& slot) {
    if (slot.resting) {
        for (auto& f : slot.fixtures) destroy_fixture(slot, f);
    } else if (slot.body) {
        slot.body->SetEnabled(false);
    }
    slot.enabled = false;
}

void PhysicsWorld::disable_object(GameObject& object) {
    if (BodySlot* slot = impl_->slot_of(object)) impl_->drop_body(*slot);
}

void PhysicsWorld::remove_object(GameObject& object) {
    BodySlot* found = impl_->slot_of(object);
    if (!found) return;
    auto index = static_cast<std::size_t>(object.body_slot_);
    BodySlot& slot = *found;
    if (slot.resting)
        impl_->drop_body(slot);
    else if (slot.body)
        impl_->world.DestroyBody(slot.body);
    for (auto& f : slot.fixtures) impl_->forget_collider(*f.collider);
    object.body_slot_ = -1;
    auto& movers = impl_->movers;
    if (slot.dynamic) {  // keep the movers list dense too
        std::size_t hole = slot.mover_index;
        movers[hole] = movers.back();
        impl_->bodies[movers[hole]].mover_index = hole;
        movers.pop_back();
        impl_->movers_sorted = false;
    }
    if (slot.queued_at != kNotQueued) impl_->touched[slot.queued_at] = kNotQueued;
    // Keep the table dense: move the last slot into the hole.
    std::size_t last = impl_->bodies.size() - 1;
    if (index != last) {
        BodySlot& moved = impl_->bodies[index] = std::move(impl_->bodies.back());
        moved.object->body_slot_ = static_cast<std::int32_t>(index);
        if (moved.dynamic) {
            movers[moved.mover_index] = index;
            impl_->movers_sorted = false;
        }
        if (moved.queued_at != kNotQueued) impl_->touched[moved.queued_at] = index;
    }
    impl_->bodies.pop_back();
}

void PhysicsWorld::Impl::build_fixture(BodySlot& slot, FixtureSlot& f) {
    Vec3 scale = slot.object->transform.scale();
    Vec2 size{f.collider->size().x * std::fabs(scale.x), f.collider->size().y * std::fabs(scale.y)};
    Vec2 offset{f.collider->offset().x * scale.x, f.collider->offset().y * scale.y};
    b2Vec2 centre(offset.x, offset.y);
    float angle = 0;
    b2Body* body = slot.body;
    if (slot.resting) {  // the pose goes into the shape
        const RestPose& pose = slot.rest_pose;
        b2Rot turn(pose.angle);
        centre = b2Vec2(pose.at.x, pose.at.y) + b2Mul(turn, centre);
        angle = pose.angle;
        body = rest.take();
    }
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f), centre, angle);
    b2FixtureDef def;
    def.shape = &box;
    def.isSensor = f.collider->trigger();
    def.density = 0;  // mass comes from the rigid body, set explicitly
    def.userData.pointer = static_cast<std::uintptr_t>(f.collider->physics_slot);
    def.filter.categoryBits = f.collider->category();
    def.filter.maskBits = f.collider->mask();
    f.fixture = body->CreateFixture(&def);
    f.built_category = f.collider->category();
    f.built_mask = f.collider->mask();
    f.built_size = size;
    f.built_offset = offset;
    f.built_trigger = f.collider->trigger();
}

// New layers: Box2D ends the contacts the new filter excludes (recorded) at the next step.
void PhysicsWorld::Impl::refilter(FixtureSlot& f) {
    b2Filter filter = f.fixture->GetFilterData();
    filter.categoryBits = f.collider->category();
    filter.maskBits = f.collider->mask();
    f.fixture->SetFilterData(filter);
    f.built_category = f.collider->category();
    f.built_mask = f.collider->mask();
}

void PhysicsWorld::Impl::destroy_fixture(BodySlot& slot, FixtureSlot& f) {
    if (!f.fixture) return;
    b2Body* body = f.fixture->GetBody();
    body->DestroyFixture(f.fixture);  // ends its contacts (recorded)
    f.fixture = nullptr;
    if (slot.resting) rest.give_back(body);
}

void PhysicsWorld::Impl::sync_fixtures(BodySlot& slot, bool object_active) {
    Vec3 scale = slot.object->transform.scale();
    for (auto& f : slot.fixtures) {
        const BoxCollider& c = *f.collider;
        bool wanted = object_active && c.enabled();
        if (f.fixture && wanted) {
            Vec2 size{c.size().x * std::fabs(scale.x), c.size().y * std::fabs(scale.y)};
            Vec2 offset{c.offset().x * scale.x, c.offset().y * scale.y};
            bool changed = size.x != f.built_size.x || size.y != f.built_size.y ||
                           offset.x != f.built_offset.x || offset.y != f.built_offset.y ||
                           f.built_trigger != c.trigger();
            if (changed) destroy_fixture(slot, f);
        }
        if (!wanted) destroy_fixture(slot, f);
        else if (!f.fixture) build_fixture(slot, f);
        else if (f.built_category != c.category() || f.built_mask != c.mask())
            refilter(f);
    }
}

void PhysicsWorld::set_at_rest(GameObject& object, bool at_rest) {
    BodySlot* found = impl_->slot_of(object);
    if (!found || found->at_rest == at_rest) return;
    BodySlot& slot = *found;
    slot.at_rest = at_rest;
    if (at_rest) {
        impl_->stow_body(slot);
    } else {
        if (!slot.body && !slot.resting) impl_->give_own_body(slot);  // fixtures come with the push
        impl_->queue(static_cast<std::size_t>(object.body_slot_));
    }
}

// Box2D walks every body on every step, switched off or not: a body of its own is destroyed
// while its object rests (its contacts end, as far from everything they have none) and made
// again on waking. Fixtures on the shared bodies stay: they cost the steps nothing.
void PhysicsWorld::Impl::stow_body(BodySlot& slot) {
    if (slot.resting || slot.dynamic || !slot.body) return;
    world.DestroyBody(slot.body);
    slot.body = nullptr;
    for (FixtureSlot& f : slot.fixtures) f.fixture = nullptr;
    slot.enabled = false;
}

void PhysicsWorld::Impl::sort_movers() {
    if (movers_sorted) return;
    std::sort(movers.begin(), movers.end());
    for (std::size_t k = 0; k < movers.size(); ++k) bodies[movers[k]].mover_index = k;
    movers_sorted = true;
}

// The dynamic bodies (their velocities and forces are code's every step) and the static bodies
// that changed, in table order.
void PhysicsWorld::push_to_bodies() {
    Impl& p = *impl_;
    p.sort_movers();
    std::erase(p.touched, kNotQueued);
    std::sort(p.touched.begin(), p.touched.end());
    p.due.clear();
    std::merge(p.movers.begin(), p.movers.end(), p.touched.begin(), p.touched.end(), std::back_inserter(p.due));
    for (std::size_t index : p.touched) p.bodies[index].queued_at = kNotQueued;
    p.touched.clear();
    for (std::size_t index : p.due) {
        BodySlot& slot = p.bodies[index];
        if (!slot.at_rest) p.push(slot);
    }
}

// A resting object that moved gets its own body. Its fixtures move there quietly: the contacts
// they had are carried over to the next step instead of ending now.
void PhysicsWorld::Impl::leave_rest(BodySlot& slot) {
    for (auto& f : slot.fixtures) {
        if (!f.fixture) continue;
        for (b2ContactEdge* e = f.fixture->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || (c->GetFixtureA() != f.fixture && c->GetFixtureB() != f.fixture)) continue;
            auto a = static_cast<std::uint32_t>(c->GetFixtureA()->GetUserData().pointer);
            auto b = static_cast<std::uint32_t>(c->GetFixtureB()->GetUserData().pointer);
            carried.push_back({false, a, b, colliders[a].serial, colliders[b].serial});
        }
    }
    recorder.muted = true;
    for (auto& f : slot.fixtures) destroy_fixture(slot, f);
    recorder.muted = false;
    give_own_body(slot);
}

void PhysicsWorld::Impl::push(BodySlot& slot) {
    if (slot.dynamic && !slot.changed) {  // only its velocity and forces
        if (slot.enabled) push_motion(slot);
        return;
    }
    slot.changed = false;
    bool active = slot.object->active_in_scene();
    if (slot.resting) {
        RestPose pose = rest_pose_of(*slot.object);
        bool placed = false;
        for (auto& f : slot.fixtures) placed = placed || f.fixture;
        if (!placed) slot.rest_pose = pose;
        else if (!(pose == slot.rest_pose)) leave_rest(slot);
    }
    if (slot.resting) {
        slot.enabled = active;
        sync_fixtures(slot, active);
        return;
    }
    if (slot.enabled != active) {
        slot.body->SetEnabled(active);
        slot.enabled = active;
    }
    sync_fixtures(slot, active);
    if (!active) return;
    Vec3 p = slot.object->position();
    float angle = slot.object->world_z_angle() * kDegToRad;
    if (slot.pushed_at.x != p.x || slot.pushed_at.y != p.y || slot.pushed_angle != angle) {
        slot.pushed_at = b2Vec2(p.x, p.y);
        slot.pushed_angle = angle;
        slot.body->SetTransform(slot.pushed_at, angle);
    }
    if (slot.dynamic) push_motion(slot);
}

// A dynamic body's velocity, its force for this step, and its mass.
void PhysicsWorld::Impl::push_motion(BodySlot& slot) {
    RigidBody* rigid = slot.rigid;
    // Fixtures of density 0 reset the mass to 1 on every change, and code may set another:
    // keep the rigid body's.
    float mass = rigid->mass > 0 ? rigid->mass : 1;
    if (slot.body->GetMass() != mass) {
        b2MassData data{};
        data.center.SetZero();  // b2Vec2 leaves itself uninitialised
        data.mass = mass;
        slot.body->SetMassData(&data);
    }
    slot.body->SetLinearVelocity(b2Vec2(rigid->velocity.x, rigid->velocity.y));
    if (rigid->pending_force.x != 0 || rigid->pending_force.y != 0)
        slot.body->ApplyForceToCenter(b2Vec2(rigid->pending_force.x, rigid->pending_force.y), true);
    rigid->pending_force = {};
}

void PhysicsWorld::step(float seconds) { impl_->world.Step(seconds, 8, 3); }

void PhysicsWorld::read_back() {
    for (std::size_t index : impl_->movers) {
        BodySlot& slot = impl_->bodies[index];
        if (!slot.enabled) continue;
        const b2Vec2& at = slot.body->GetPosition();
        slot.pushed_at = at;
        Vec3 p = slot.object->position();
        if (at.x != p.x || at.y != p.y) {
            impl_->reading_back = slot.object;
            slot.object->set_position({at.x, at.y, p.z});
            impl_->reading_back = nullptr;
        }
        b2Vec2 v = slot.body->GetLinearVelocity();
        slot.rigid->velocity = {v.x, v.y};
    }
}

// The step's events, without the beginnings of carried contacts that go on; carried contacts
// that do not go on end now.
std::vector<Recorder::Raw> PhysicsWorld::Impl::events_carried_over() {
    auto same_pair = [](const Recorder::Raw& c, const Recorder::Raw& r) {
        return (c.serial_a == r.serial_a && c.serial_b == r.serial_b) ||
               (c.serial_a == r.serial_b && c.serial_b == r.serial_a);
    };
    std::vector<Recorder::Raw> events;
    for (const Recorder::Raw& raw : recorder.events) {
        auto going_on = std::find_if(carried.begin(), carried.end(), [&](auto& c) { return same_pair(c, raw); });
        if (raw.begin && going_on != carried.end()) {
            carried.erase(going_on);
            continue;
        }
        events.push_back(raw);
    }
    events.insert(events.end(), carried.begin(), carried.end());  // ends
    carried.clear();
    return events;
}

namespace {

// Box2D reports contacts in the order of its trees, which depend on everything that ever moved
// (craft far ahead included): the events go out by the colliders' age instead, the older
// collider of a pair first, so the same flight meets the same contacts in the same order
// however much of the level was awake. A pair's own events keep their order.
void in_collider_order(std::vector<Recorder::Raw>& raws) {
    for (Recorder::Raw& raw : raws)
        if (raw.serial_b < raw.serial_a) {
            std::swap(raw.a, raw.b);
            std::swap(raw.serial_a, raw.serial_b);
        }
    std::stable_sort(raws.begin(), raws.end(), [](const Recorder::Raw& x, const Recorder::Raw& y) {
        return x.serial_a != y.serial_a ? x.serial_a < y.serial_a : x.serial_b < y.serial_b;
    });
}

}  // namespace

std::vector<ContactEvent> PhysicsWorld::take_events() {
    Impl& p = *impl_;
    std::vector<Recorder::Raw> raws;
    if (p.carried.empty())
        raws.swap(p.recorder.events);
    else
        raws = p.events_carried_over();
    p.recorder.events.clear();
    in_collider_order(raws);
    std::vector<ContactEvent> out;
    out.reserve(raws.size());
    for (auto& raw : raws) {
        // A collider removed since, or its place taken by a newer one: the event goes.
        const ColliderEntry& a = p.colliders[raw.a];
        const ColliderEntry& b = p.colliders[raw.b];
        if (a.serial != raw.serial_a || b.serial != raw.serial_b || !a.collider || !b.collider) continue;
        out.push_back({raw.begin, a.collider, b.collider, moves(*a.collider), moves(*b.collider)});
    }
    return out;
}

}  // namespace zv
