/*
 * Keeps scene objects in a tree and works out their place, angle and activity from it. These
 * values are not cached: each call climbs the parents, so a change to a parent shows in its
 * children at once. The world hears of moves, activation and new components only while in_world_
 * is set, so an object outside it can be shaped without any callbacks.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/world.h"

namespace zv {

std::weak_ptr<GameObject> weak_owner_of(const GameObject& object) {
    return const_cast<GameObject&>(object).weak_from_this();
}

World& Component::world() const { return object_->world(); }

void Component::reshaped() {
    if (object_) object_->moved();
}

void GameObject::moved() {
    if (in_world_) world_->on_moved(*this);
}

GameObject::GameObject(World& world, std::string object_name)
    : name(std::move(object_name)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::active_in_scene() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::set_active(bool on) {
    if (active_ == on) return;
    // Taken before the flag changes, so the two answers can be compared. Under an inactive parent
    // both are false and neither callback runs.
    bool was_active = active_in_scene();
    active_ = on;
    if (!in_world_) return;
    moved();
    if (!was_active && active_in_scene()) world_->on_activated(*this);
    if (was_active && !active_in_scene()) world_->on_deactivated(*this);
}

GameObject* GameObject::find_child(std::string_view path) const {
    std::string_view head = path.substr(0, path.find('/'));
    for (GameObject* child : children_) {
        if (child->name != head) continue;
        if (head.size() == path.size()) return child;
        // A same-named sibling gets its turn when this branch fails: "a/b" is found under the
        // second "a" if the first has no "b".
        if (GameObject* deeper = child->find_child(path.substr(head.size() + 1))) return deeper;
    }
    return nullptr;
}

Vec3 GameObject::position() const {
    // Only positions add up; a parent's rotation and scale do not move its children. set_position
    // relies on this when it subtracts the parent's position.
    return parent_ ? parent_->position() + transform.position() : transform.position();
}

void GameObject::set_position(Vec3 world_position) {
    transform.set_position(parent_ ? world_position - parent_->position() : world_position);
}

float GameObject::world_z_angle() const {
    float angle = transform.euler().z;
    return parent_ ? angle + parent_->world_z_angle() : angle;
}

Vec3 GameObject::up() const {
    float a = world_z_angle() * kDegToRad;
    return {-std::sin(a), std::cos(a), 0};
}

Vec3 GameObject::right() const {
    float a = world_z_angle() * kDegToRad;
    return {std::cos(a), std::sin(a), 0};
}

void GameObject::translate_own_axes(Vec3 delta) {
    // The axes use the world angle though the sum is a local position, which fits because parents
    // do not rotate child positions. At 90 degrees a delta of (0, 1, 0) moves the object by (-1,
    // 0, 0).
    Vec3 r = right(), u = up();
    transform.set_position(transform.position() + r * delta.x + u * delta.y + Vec3{0, 0, delta.z});
}

Component& GameObject::add_component(std::unique_ptr<Component> component) {
    // The owner must be set before attach_component, which may ask the component for its object.
    component->object_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(&added)) behaviours_.push_back(behaviour);
    if (in_world_) world_->attach_component(added);
    return added;
}

void GameObject::set_parent(GameObject* new_parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // The local position is kept, so the world position shifts by the difference between the two
    // parents' positions.
    parent_ = new_parent;
    if (parent_) parent_->children_.push_back(this);
    moved();
}

}  // namespace zv
