#include "engine/physics.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <box2d/box2d.h>

#include "platform/components.h"
#include "platform/object.h"

namespace zv {

namespace {

// A collider's fields as code sees them, when its fixture was last brought up to date. No
// padding: snapshots compare as bytes (a float that reads the same but differs in its bits,
// as -0 and 0, merely costs one more push).
struct ColliderSeen {
    Vec2 size, offset;
    std::uint16_t category = 0, mask = 0;
    std::uint8_t enabled = 0, trigger = 0;
    std::uint16_t unused = 0;
};

ColliderSeen seen_of(const BoxCollider& c) {
    return {c.size, c.offset, c.category, c.mask, c.enabled, c.trigger, 0};
}

// An object's parent, switch and transform, when its body was last brought up to date.
struct PoseSeen {
    const GameObject* parent = nullptr;
    Vec3 position, euler, scale;
    std::uint32_t active = 0;
};

PoseSeen seen_of(const GameObject& o) {
    return {o.parent(), o.transform.position, o.transform.euler(), o.transform.scale, o.active_self()};
}

// The sum of the fields, on 64-bit machines and on 32-bit ones (WebAssembly) alike.
static_assert(sizeof(ColliderSeen) == 2 * sizeof(Vec2) + 8 &&
                  sizeof(PoseSeen) == sizeof(const GameObject*) + 3 * sizeof(Vec3) + sizeof(std::uint32_t),
              "snapshots without padding");

template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct FixtureSlot {
    BoxCollider* collider = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 built_size;  // size and offset the fixture was built with (scale included)
    Vec2 built_offset;
    bool built_trigger = false;
    std::uint16_t built_category = 1;  // the filter the fixture has
    std::uint16_t built_mask = 0xFFFF;
    ColliderSeen seen;
};

// Where an object's static fixtures rest while it has no body of its own: its world pose.
struct RestPose {
    Vec2 at, scale;
    float angle = 0;  // radians
    bool operator==(const RestPose&) const = default;
};

struct BodySlot {
    GameObject* object = nullptr;
    RigidBody* rigid = nullptr;  // set for a dynamic body
    b2Body* body = nullptr;      // none while resting
    bool dynamic = false;
    // A static object without behaviours rests: its fixtures lie on shared bodies at rest_pose,
    // until something moves it and it gets a body of its own.
    bool resting = false;
    RestPose rest_pose;
    std::size_t mover_index = 0;  // a dynamic body's place in the movers list
    bool at_rest = false;  // out of the pushes (the `pushed` list)
    bool enabled = false;  // what the body was last switched to
    b2Vec2 pushed_at{0, 0};  // the pose the body was last given or read back with
    float pushed_angle = 0;
    // A static body of a root object, up to date when pose_seen and its fixtures' `seen` were
    // taken: nothing to push while they still match.
    bool seen_valid = false;
    PoseSeen pose_seen;
    std::vector<FixtureSlot> fixtures;
};

// Static bodies of root objects (banks, depots, walls: most of a level) are left alone while
// their object's switch, transform and colliders are as last pushed: a few compares each,
// instead of bringing every body up to date before every step.
bool unchanged_since_push(const BodySlot& slot) {
    if (!slot.seen_valid || !same(seen_of(*slot.object), slot.pose_seen)) return false;
    for (const FixtureSlot& f : slot.fixtures)
        if (!same(seen_of(*f.collider), f.seen)) return false;
    return true;
}

void remember_push(BodySlot& slot) {
    slot.seen_valid = !slot.dynamic && !slot.object->parent();
    if (!slot.seen_valid) return;
    slot.pose_seen = seen_of(*slot.object);
    for (FixtureSlot& f : slot.fixtures) f.seen = seen_of(*f.collider);
}

RestPose rest_pose_of(const GameObject& o) {
    Vec3 p = o.position();
    Vec3 scale = o.transform.scale;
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

// Records contacts only: Box2D calls EndContact from inside SetEnabled and body or fixture
// destruction, where changing the world or calling game code is unsafe.
class Recorder : public b2ContactListener {
public:
    struct Raw {
        bool begin;
        std::uintptr_t a, b;  // collider ids
    };
    std::vector<Raw> events;
    bool muted = false;

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        if (muted) return;
        events.push_back({begin, contact->GetFixtureA()->GetUserData().pointer,
                          contact->GetFixtureB()->GetUserData().pointer});
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    Recorder recorder;
    RestBodies rest{world};
    std::vector<BodySlot> bodies;
    std::vector<std::size_t> movers;  // the dynamic bodies' places in `bodies`
    // The places in `bodies` of those not at rest, in table order: the bodies each push visits.
    std::vector<std::size_t> pushed;
    // Contacts a resting object had when it got its own body: continued, not ended and begun
    // again, if the next step finds them touching.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> carried;
    std::unordered_map<GameObject*, std::size_t> body_of;
    // Collider ids start at 1; 0 marks none. Removed colliders leave their id unused.
    std::unordered_map<std::uintptr_t, BoxCollider*> colliders;
    std::unordered_map<BoxCollider*, std::uintptr_t> id_of;
    std::uintptr_t next_id = 1;

    Impl() {
        world.SetContactListener(&recorder);
        world.SetAllowSleeping(false);
    }

    void sync_fixtures(BodySlot& slot, bool object_active);
    void build_fixture(BodySlot& slot, FixtureSlot& f);
    void destroy_fixture(BodySlot& slot, FixtureSlot& f);
    void refilter(FixtureSlot& f);
    void push(BodySlot& slot);
    void give_own_body(BodySlot& slot);
    void leave_rest(BodySlot& slot);
    void drop_body(BodySlot& slot);
    std::vector<Recorder::Raw> events_carried_over();
    void stop_pushing(std::size_t index);
    void stow_body(BodySlot& slot);
    void start_pushing(std::size_t index);
};

void PhysicsWorld::Impl::stop_pushing(std::size_t index) {
    auto at = std::lower_bound(pushed.begin(), pushed.end(), index);
    if (at != pushed.end() && *at == index) pushed.erase(at);
}

void PhysicsWorld::Impl::start_pushing(std::size_t index) {
    auto at = std::lower_bound(pushed.begin(), pushed.end(), index);
    if (at == pushed.end() || *at != index) pushed.insert(at, index);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }

void PhysicsWorld::add_object(GameObject& object) {
    bool has_collider = false;
    for (auto& c : object.components())
        if (dynamic_cast<BoxCollider*>(c.get())) has_collider = true;
    RigidBody* rigid = object.get<RigidBody>();
    if (!has_collider && !rigid) return;

    auto found = impl_->body_of.find(&object);
    if (found != impl_->body_of.end()) {
        // A collider added later: register it; a rigid body added later needs a new body.
        BodySlot& slot = impl_->bodies[found->second];
        slot.seen_valid = false;
        if (slot.dynamic != (rigid != nullptr)) {
            remove_object(object);
        } else {
            for (auto& c : object.components())
                if (auto* collider = dynamic_cast<BoxCollider*>(c.get()))
                    if (!impl_->id_of.count(collider)) {
                        impl_->id_of[collider] = impl_->next_id;
                        impl_->colliders[impl_->next_id++] = collider;
                        slot.fixtures.push_back(fixture_for(collider));
                    }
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
        if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) {
            impl_->id_of[collider] = impl_->next_id;
            impl_->colliders[impl_->next_id++] = collider;
            slot.fixtures.push_back(fixture_for(collider));
        }
    impl_->body_of[&object] = impl_->bodies.size();
    impl_->pushed.push_back(impl_->bodies.size());
    if (slot.dynamic) {
        slot.mover_index = impl_->movers.size();
        impl_->movers.push_back(impl_->bodies.size());
    }
    impl_->bodies.push_back(std::move(slot));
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
    slot.seen_valid = false;
}

void PhysicsWorld::disable_object(GameObject& object) {
    auto found = impl_->body_of.find(&object);
    if (found != impl_->body_of.end()) impl_->drop_body(impl_->bodies[found->second]);
}

void PhysicsWorld::remove_object(GameObject& object) {
    auto found = impl_->body_of.find(&object);
    if (found == impl_->body_of.end()) return;
    std::size_t index = found->second;
    BodySlot& slot = impl_->bodies[index];
    if (slot.resting)
        impl_->drop_body(slot);
    else if (slot.body)
        impl_->world.DestroyBody(slot.body);
    for (auto& f : slot.fixtures) {
        auto id = impl_->id_of[f.collider];
        impl_->colliders.erase(id);
        impl_->id_of.erase(f.collider);
    }
    impl_->body_of.erase(found);
    auto& movers = impl_->movers;
    if (slot.dynamic) {  // keep the movers list dense too
        std::size_t hole = slot.mover_index;
        movers[hole] = movers.back();
        impl_->bodies[movers[hole]].mover_index = hole;
        movers.pop_back();
    }
    if (!slot.at_rest) impl_->stop_pushing(index);
    // Keep the table dense: move the last slot into the hole.
    std::size_t last = impl_->bodies.size() - 1;
    if (index != last) {
        BodySlot& moved = impl_->bodies[index] = std::move(impl_->bodies.back());
        impl_->body_of[moved.object] = index;
        if (moved.dynamic) movers[moved.mover_index] = index;
        if (!moved.at_rest) {
            impl_->stop_pushing(last);
            impl_->start_pushing(index);
        }
    }
    impl_->bodies.pop_back();
}

void PhysicsWorld::Impl::build_fixture(BodySlot& slot, FixtureSlot& f) {
    Vec3 scale = slot.object->transform.scale;
    Vec2 size{f.collider->size.x * std::fabs(scale.x), f.collider->size.y * std::fabs(scale.y)};
    Vec2 offset{f.collider->offset.x * scale.x, f.collider->offset.y * scale.y};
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
    def.isSensor = f.collider->trigger;
    def.density = 0;  // mass comes from the rigid body, set explicitly
    def.userData.pointer = id_of[f.collider];
    def.filter.categoryBits = f.collider->category;
    def.filter.maskBits = f.collider->mask;
    f.fixture = body->CreateFixture(&def);
    f.built_category = f.collider->category;
    f.built_mask = f.collider->mask;
    f.built_size = size;
    f.built_offset = offset;
    f.built_trigger = f.collider->trigger;
}

// New layers: Box2D ends the contacts the new filter excludes (recorded) at the next step.
void PhysicsWorld::Impl::refilter(FixtureSlot& f) {
    b2Filter filter = f.fixture->GetFilterData();
    filter.categoryBits = f.collider->category;
    filter.maskBits = f.collider->mask;
    f.fixture->SetFilterData(filter);
    f.built_category = f.collider->category;
    f.built_mask = f.collider->mask;
}

void PhysicsWorld::Impl::destroy_fixture(BodySlot& slot, FixtureSlot& f) {
    if (!f.fixture) return;
    b2Body* body = f.fixture->GetBody();
    body->DestroyFixture(f.fixture);  // ends its contacts (recorded)
    f.fixture = nullptr;
    if (slot.resting) rest.give_back(body);
}

void PhysicsWorld::Impl::sync_fixtures(BodySlot& slot, bool object_active) {
    Vec3 scale = slot.object->transform.scale;
    for (auto& f : slot.fixtures) {
        bool wanted = object_active && f.collider->enabled;
        if (f.fixture && wanted) {
            Vec2 size{f.collider->size.x * std::fabs(scale.x), f.collider->size.y * std::fabs(scale.y)};
            Vec2 offset{f.collider->offset.x * scale.x, f.collider->offset.y * scale.y};
            bool changed = size.x != f.built_size.x || size.y != f.built_size.y ||
                           offset.x != f.built_offset.x || offset.y != f.built_offset.y ||
                           f.built_trigger != f.collider->trigger;
            if (changed) destroy_fixture(slot, f);
        }
        if (!wanted) destroy_fixture(slot, f);
        else if (!f.fixture) build_fixture(slot, f);
        else if (f.built_category != f.collider->category || f.built_mask != f.collider->mask)
            refilter(f);
    }
    if (slot.dynamic) {
        // Fixtures of density 0 reset the mass to 1 on every change; keep the scene's mass.
        b2MassData mass{};
        mass.center.SetZero();  // b2Vec2 leaves itself uninitialised
        mass.mass = slot.rigid->mass > 0 ? slot.rigid->mass : 1;
        if (slot.body->GetMass() != mass.mass) slot.body->SetMassData(&mass);
    }
}

void PhysicsWorld::set_at_rest(GameObject& object, bool at_rest) {
    auto found = impl_->body_of.find(&object);
    if (found == impl_->body_of.end()) return;
    BodySlot& slot = impl_->bodies[found->second];
    if (slot.at_rest == at_rest) return;
    slot.at_rest = at_rest;
    if (at_rest) {
        impl_->stop_pushing(found->second);
        impl_->stow_body(slot);
    } else {
        impl_->start_pushing(found->second);
        if (!slot.body && !slot.resting) impl_->give_own_body(slot);  // fixtures come with the push
        slot.seen_valid = false;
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
    slot.seen_valid = false;
}

void PhysicsWorld::push_to_bodies() {
    for (std::size_t index : impl_->pushed) {
        BodySlot& slot = impl_->bodies[index];
        if (slot.seen_valid && unchanged_since_push(slot)) continue;
        impl_->push(slot);
        remember_push(slot);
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
            carried.emplace_back(c->GetFixtureA()->GetUserData().pointer, c->GetFixtureB()->GetUserData().pointer);
        }
    }
    recorder.muted = true;
    for (auto& f : slot.fixtures) destroy_fixture(slot, f);
    recorder.muted = false;
    give_own_body(slot);
}

void PhysicsWorld::Impl::push(BodySlot& slot) {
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
    if (slot.dynamic) {
        RigidBody* rigid = slot.rigid;
        slot.body->SetLinearVelocity(b2Vec2(rigid->velocity.x, rigid->velocity.y));
        if (rigid->pending_force.x != 0 || rigid->pending_force.y != 0)
            slot.body->ApplyForceToCenter(b2Vec2(rigid->pending_force.x, rigid->pending_force.y), true);
        rigid->pending_force = {};
    }
}

void PhysicsWorld::step(float seconds) { impl_->world.Step(seconds, 8, 3); }

void PhysicsWorld::read_back() {
    for (std::size_t index : impl_->movers) {
        BodySlot& slot = impl_->bodies[index];
        if (!slot.enabled) continue;
        const b2Vec2& at = slot.body->GetPosition();
        Vec3 p = slot.object->position();
        slot.object->set_position({at.x, at.y, p.z});
        slot.pushed_at = at;
        b2Vec2 v = slot.body->GetLinearVelocity();
        slot.rigid->velocity = {v.x, v.y};
    }
}

// The step's events, without the beginnings of carried contacts that go on; carried contacts
// that do not go on end now.
std::vector<Recorder::Raw> PhysicsWorld::Impl::events_carried_over() {
    auto same_pair = [](const std::pair<std::uintptr_t, std::uintptr_t>& c, const Recorder::Raw& r) {
        return (c.first == r.a && c.second == r.b) || (c.first == r.b && c.second == r.a);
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
    for (auto& [a, b] : carried) events.push_back({false, a, b});
    carried.clear();
    return events;
}

namespace {

// Box2D reports contacts in the order of its trees, which depend on everything that ever moved
// (craft far ahead included): the events go out by the colliders' ids instead, the older
// collider of a pair first, so the same flight meets the same contacts in the same order
// however much of the level was awake. A pair's own events keep their order.
void in_collider_order(std::vector<Recorder::Raw>& raws) {
    for (Recorder::Raw& raw : raws)
        if (raw.b < raw.a) std::swap(raw.a, raw.b);
    std::stable_sort(raws.begin(), raws.end(), [](const Recorder::Raw& x, const Recorder::Raw& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
}

}  // namespace

std::vector<ContactEvent> PhysicsWorld::take_events() {
    std::vector<Recorder::Raw> raws;
    if (impl_->carried.empty())
        raws.swap(impl_->recorder.events);
    else
        raws = impl_->events_carried_over();
    impl_->recorder.events.clear();
    in_collider_order(raws);
    std::vector<ContactEvent> out;
    out.reserve(raws.size());
    for (auto& raw : raws) {
        auto a = impl_->colliders.find(raw.a);
        auto b = impl_->colliders.find(raw.b);
        if (a == impl_->colliders.end() || b == impl_->colliders.end()) continue;
        out.push_back({raw.begin, a->second, b->second});
    }
    return out;
}

}  // namespace zv
