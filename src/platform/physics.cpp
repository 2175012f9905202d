/*
 * Mirrors scene objects that have a box collider or a rigid body into a Box2D world and carries
 * the results back. Each round goes push_to_bodies, step, read_back, take_events: transforms,
 * velocities and forces go in, moved positions and contacts come out. New bodies start disabled
 * and without fixtures, so they collide with nothing before their first push. Contacts are stored
 * as collider ids and become pointers only in take_events, which drops those whose collider has
 * been removed.
 */
#include "platform/physics.h"

#include <unordered_map>

#include <box2d/box2d.h>

#include "platform/components.h"
#include "platform/object.h"

namespace zv {

namespace {

// The built_ values record what the Box2D fixture was made from. Each push compares them with the
// collider to choose between keeping, refiltering and rebuilding it.
struct FixtureSlot {
    BoxCollider* collider = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 built_size;  // size and offset the fixture was built with (scale included)
    Vec2 built_offset;
    bool built_trigger = false;
    std::uint16_t built_category = 1;  // the filter the fixture has
    std::uint16_t built_mask = 0xFFFF;
};

struct BodySlot {
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    bool dynamic = false;
    std::vector<FixtureSlot> fixtures;
};

// Records contacts only: Box2D calls EndContact from inside SetEnabled and body or fixture
// destruction, where changing the world or calling game code is unsafe.
class Recorder : public b2ContactListener {
public:
    struct Raw {
        bool begin;
        // Ids rather than pointers, because a record can outlive its collider; a lookup then fails
        // instead of following a dangling pointer.
        std::uintptr_t a, b;  // collider ids
    };
    std::vector<Raw> events;

    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }

private:
    void record(b2Contact* contact, bool begin) {
        events.push_back({begin, contact->GetFixtureA()->GetUserData().pointer,
                          contact->GetFixtureB()->GetUserData().pointer});
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0, 0)};
    Recorder recorder;
    std::vector<BodySlot> bodies;
    // Index into bodies, not a pointer: slots move when the vector grows or a removal fills a
    // hole.
    std::unordered_map<GameObject*, std::size_t> body_of;
    // Collider ids start at 1; 0 marks none. Removed colliders leave their id unused.
    std::unordered_map<std::uintptr_t, BoxCollider*> colliders;
    std::unordered_map<BoxCollider*, std::uintptr_t> id_of;
    // Never handed out twice, so an old record cannot match a collider added later.
    std::uintptr_t next_id = 1;

    Impl() {
        world.SetContactListener(&recorder);
        world.SetAllowSleeping(false);
    }

    void sync_fixtures(BodySlot& slot, bool object_active);
    void build_fixture(BodySlot& slot, FixtureSlot& f);
    void destroy_fixture(BodySlot& slot, FixtureSlot& f);
    void refilter(FixtureSlot& f);
};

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
        if (slot.dynamic != (rigid != nullptr)) {
            // Carries on below to make a body of the other type. The slot reference is invalid
            // from here, and the colliders get new ids, so records under their old ids are
            // dropped.
            remove_object(object);
        } else {
            for (auto& c : object.components())
                if (auto* collider = dynamic_cast<BoxCollider*>(c.get()))
                    if (!impl_->id_of.count(collider)) {
                        impl_->id_of[collider] = impl_->next_id;
                        impl_->colliders[impl_->next_id++] = collider;
                        // Only registered here; the next push builds the fixture.
                        slot.fixtures.push_back(FixtureSlot{collider});
                    }
            return;
        }
    }

    b2BodyDef def;
    def.type = rigid ? b2_dynamicBody : b2_staticBody;
    Vec3 p = object.position();
    def.position.Set(p.x, p.y);
    def.angle = object.world_z_angle() * kDegToRad;
    // Collisions never turn a body: its angle comes from the scene alone, which is why read_back
    // leaves angles out.
    def.fixedRotation = true;
    def.gravityScale = 0;
    def.allowSleep = false;
    def.enabled = false;  // switched on by the first push, if the object is active
    BodySlot slot;
    slot.object = &object;
    slot.dynamic = rigid != nullptr;
    slot.body = impl_->world.CreateBody(&def);
    if (rigid) {
        b2MassData mass{};
        mass.center.SetZero();  // b2Vec2 leaves itself uninitialised
        mass.mass = rigid->mass > 0 ? rigid->mass : 1;
        slot.body->SetMassData(&mass);
    }
    for (auto& c : object.components())
        if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) {
            impl_->id_of[collider] = impl_->next_id;
            impl_->colliders[impl_->next_id++] = collider;
            slot.fixtures.push_back(FixtureSlot{collider});
        }
    // Must be read before the push_back, while the size is still the new slot's index.
    impl_->body_of[&object] = impl_->bodies.size();
    impl_->bodies.push_back(std::move(slot));
}

// Ends the object's contacts at once instead of at the next push. That push enables the body again
// if the object is still active in the scene.
void PhysicsWorld::disable_object(GameObject& object) {
    auto found = impl_->body_of.find(&object);
    if (found != impl_->body_of.end()) impl_->bodies[found->second].body->SetEnabled(false);
}

// The ids go before the body does, so the end records that DestroyBody causes find no collider and
// take_events skips them. Callers get no end event for a removed object.
void PhysicsWorld::remove_object(GameObject& object) {
    auto found = impl_->body_of.find(&object);
    if (found == impl_->body_of.end()) return;
    std::size_t index = found->second;
    BodySlot& slot = impl_->bodies[index];
    for (auto& f : slot.fixtures) {
        auto id = impl_->id_of[f.collider];
        impl_->colliders.erase(id);
        impl_->id_of.erase(f.collider);
    }
    impl_->world.DestroyBody(slot.body);
    impl_->body_of.erase(found);
    // Keep the table dense: move the last slot into the hole.
    if (index + 1 != impl_->bodies.size()) {
        // With five bodies and index 1 removed, slot 4 moves to 1 and its object's entry in
        // body_of must follow. Removing the last slot skips this.
        impl_->bodies[index] = std::move(impl_->bodies.back());
        impl_->body_of[impl_->bodies[index].object] = index;
    }
    impl_->bodies.pop_back();
}

void PhysicsWorld::Impl::build_fixture(BodySlot& slot, FixtureSlot& f) {
    Vec3 scale = slot.object->transform.scale;
    // Size loses the sign of the scale but offset keeps it, so a mirrored object mirrors its box.
    // With x scale -2, size 1 and offset 0.5, the box is 2 wide and centred at -1.
    Vec2 size{f.collider->size.x * std::fabs(scale.x), f.collider->size.y * std::fabs(scale.y)};
    Vec2 offset{f.collider->offset.x * scale.x, f.collider->offset.y * scale.y};
    b2PolygonShape box;
    // SetAsBox takes half extents; the floor of 0.001 keeps a collider of zero size from making a
    // degenerate polygon.
    box.SetAsBox(std::max(size.x * 0.5f, 0.001f), std::max(size.y * 0.5f, 0.001f),
                 b2Vec2(offset.x, offset.y), 0);
    b2FixtureDef def;
    def.shape = &box;
    def.isSensor = f.collider->trigger;
    def.density = 0;  // mass comes from the rigid body, set explicitly
    def.userData.pointer = id_of[f.collider];
    def.filter.categoryBits = f.collider->category;
    def.filter.maskBits = f.collider->mask;
    f.fixture = slot.body->CreateFixture(&def);
    f.built_category = f.collider->category;
    f.built_mask = f.collider->mask;
    f.built_size = size;
    f.built_offset = offset;
    f.built_trigger = f.collider->trigger;
}

// New layers: Box2D ends the contacts the new filter excludes (recorded) at the next step.
void PhysicsWorld::Impl::refilter(FixtureSlot& f) {
    // Starts from the current filter so that its group index is kept. The fixture stays, so
    // contacts that the new layers still allow go on without an end and a new begin.
    b2Filter filter = f.fixture->GetFilterData();
    filter.categoryBits = f.collider->category;
    filter.maskBits = f.collider->mask;
    f.fixture->SetFilterData(filter);
    f.built_category = f.collider->category;
    f.built_mask = f.collider->mask;
}

void PhysicsWorld::Impl::destroy_fixture(BodySlot& slot, FixtureSlot& f) {
    if (!f.fixture) return;
    slot.body->DestroyFixture(f.fixture);  // ends its contacts (recorded)
    f.fixture = nullptr;
}

void PhysicsWorld::Impl::sync_fixtures(BodySlot& slot, bool object_active) {
    Vec3 scale = slot.object->transform.scale;
    for (auto& f : slot.fixtures) {
        bool wanted = object_active && f.collider->enabled;
        if (f.fixture && wanted) {
            // Must be the same arithmetic as in build_fixture: the comparison is exact, so any
            // difference in rounding would rebuild the fixture on every push.
            Vec2 size{f.collider->size.x * std::fabs(scale.x), f.collider->size.y * std::fabs(scale.y)};
            Vec2 offset{f.collider->offset.x * scale.x, f.collider->offset.y * scale.y};
            bool changed = size.x != f.built_size.x || size.y != f.built_size.y ||
                           offset.x != f.built_offset.x || offset.y != f.built_offset.y ||
                           f.built_trigger != f.collider->trigger;
            // Leaves the fixture null, so the branch below rebuilds it in the same pass. Its
            // contacts end here, and a box that still overlaps begins a new one in the next step.
            if (changed) destroy_fixture(slot, f);
        }
        if (!wanted) destroy_fixture(slot, f);
        else if (!f.fixture) build_fixture(slot, f);
        else if (f.built_category != f.collider->category || f.built_mask != f.collider->mask)
            refilter(f);
    }
    if (slot.dynamic) {
        // Fixtures of density 0 reset the mass to 1 on every change; keep the scene's mass.
        RigidBody* rigid = slot.object->get<RigidBody>();
        b2MassData mass{};
        mass.center.SetZero();  // b2Vec2 leaves itself uninitialised
        mass.mass = rigid && rigid->mass > 0 ? rigid->mass : 1;
        if (slot.body->GetMass() != mass.mass) slot.body->SetMassData(&mass);
    }
}

void PhysicsWorld::push_to_bodies() {
    for (auto& slot : impl_->bodies) {
        bool active = slot.object->active_in_scene();
        if (slot.body->IsEnabled() != active) slot.body->SetEnabled(active);
        impl_->sync_fixtures(slot, active);
        // An inactive object keeps its pending force until a push finds it active.
        if (!active) continue;
        Vec3 p = slot.object->position();
        float angle = slot.object->world_z_angle() * kDegToRad;
        const b2Vec2& at = slot.body->GetPosition();
        // Bodies that already match are left alone, which spares Box2D from updating their place
        // in its collision tree.
        if (at.x != p.x || at.y != p.y || slot.body->GetAngle() != angle)
            slot.body->SetTransform(b2Vec2(p.x, p.y), angle);
        if (slot.dynamic) {
            RigidBody* rigid = slot.object->get<RigidBody>();
            slot.body->SetLinearVelocity(b2Vec2(rigid->velocity.x, rigid->velocity.y));
            // Box2D divides the force by the mass: a force of 10 on mass 2 over a step of 0.02
            // seconds adds 0.1 to the velocity.
            if (rigid->pending_force.x != 0 || rigid->pending_force.y != 0)
                slot.body->ApplyForceToCenter(b2Vec2(rigid->pending_force.x, rigid->pending_force.y), true);
            // Cleared once handed over, so a force acts for one step and must be added again to
            // last longer.
            rigid->pending_force = {};
        }
    }
}

// 8 velocity and 3 position iterations: more would resolve stacked or fast contacts better but
// cost time. Contacts found here go to the recorder, not to game code.
void PhysicsWorld::step(float seconds) { impl_->world.Step(seconds, 8, 3); }

// Static bodies are skipped because the step never moves them. Velocity is copied too, since
// collisions change it and the next push would otherwise restore the old value.
void PhysicsWorld::read_back() {
    for (auto& slot : impl_->bodies) {
        if (!slot.dynamic || !slot.body->IsEnabled()) continue;
        const b2Vec2& at = slot.body->GetPosition();
        Vec3 p = slot.object->position();
        // Box2D has no depth, so the object's own z is kept.
        slot.object->set_position({at.x, at.y, p.z});
        RigidBody* rigid = slot.object->get<RigidBody>();
        b2Vec2 v = slot.body->GetLinearVelocity();
        rigid->velocity = {v.x, v.y};
    }
}

// Hands over the records in the order they happened and empties the list, so each is delivered
// once. The collider pointers are good only until their object is removed.
std::vector<ContactEvent> PhysicsWorld::take_events() {
    std::vector<ContactEvent> out;
    out.reserve(impl_->recorder.events.size());
    for (auto& raw : impl_->recorder.events) {
        auto a = impl_->colliders.find(raw.a);
        auto b = impl_->colliders.find(raw.b);
        if (a == impl_->colliders.end() || b == impl_->colliders.end()) continue;
        out.push_back({raw.begin, a->second, b->second});
    }
    impl_->recorder.events.clear();
    return out;
}

}  // namespace zv
