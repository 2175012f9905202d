// Physics on Box2D: every object with a box collider or a rigid body has a body (dynamic with
// gravity 0 if it has a rigid body, static otherwise). Box2D's listener only records contact
// begin/end events; the world dispatches them after the step. Box2D types stay in physics.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

class BoxCollider;
class GameObject;

struct ContactEvent {
    bool begin = true;
    BoxCollider* a = nullptr;
    BoxCollider* b = nullptr;
    bool a_moves = false;  // whether the collider's object has a rigid body
    bool b_moves = false;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Gives the object a body if it has a collider or a rigid body (idempotent).
    void add_object(GameObject& object);
    // Switches the object's body off now, ending its contacts (recorded as events).
    void disable_object(GameObject& object);
    // Destroys the object's body; recorded events that name its colliders are dropped.
    void remove_object(GameObject& object);

    // An object at rest (far from the view) is left out of the pushes, as it is: its body stays
    // where it was. Waking pushes it again before the next step.
    void set_at_rest(GameObject& object, bool at_rest);

    // The object's pose, switch or colliders changed: its body is brought up to date by the
    // next push (the world tells of its children too). Static bodies nobody touched are not
    // looked at.
    void touch(GameObject& object);
    // Pushes what code changed to the bodies: positions, z angles, velocities, forces, switched
    // off objects and disabled colliders (which end their contacts).
    void push_to_bodies();
    void step(float seconds);
    // Reads dynamic bodies' positions and velocities back into their objects.
    void read_back();
    // The contact events recorded since the last call, in the order Box2D reported them, for
    // colliders that still exist.
    std::vector<ContactEvent> take_events();

    std::size_t body_count() const;
    // Whether the collider's object has a dynamic body (a rigid body).
    bool moves(const BoxCollider& collider) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zv
