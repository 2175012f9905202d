// Scene objects and components. An object has a name, a tag, an active flag, a parent and
// children, a transform and components. The world owns every object; everything else links
// to objects and components through Ref.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace zv {

class World;
class GameObject;
struct ClassInfo;

// Local position, Euler angles in degrees (read back in [0, 360)) and scale. Every change goes
// through a setter, which tells the world: only what changed is brought up to date (the bodies
// of the physics world, the records of drawing), so objects that stand still cost nothing.
class Transform {
public:
    Transform() = default;  // a transform of no object: its changes tell nobody
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 position() const { return position_; }
    void set_position(Vec3 local) {
        position_ = local;
        moved();
    }
    Vec3 scale() const { return scale_; }
    void set_scale(Vec3 scale) {
        scale_ = scale;
        moved();
    }
    Vec3 euler() const { return euler_; }
    void set_euler(Vec3 degrees) {
        euler_ = {wrap_degrees(degrees.x), wrap_degrees(degrees.y), wrap_degrees(degrees.z)};
        moved();
    }

private:
    void moved();
    GameObject* owner_ = nullptr;
    Vec3 position_;
    Vec3 scale_{1, 1, 1};
    Vec3 euler_;
};

class Component {
public:
    Component() = default;
    Component(const Component&) = default;
    virtual ~Component() = default;

    // The table of this component's type: its name, scene fields and callable methods.
    virtual const ClassInfo& class_info() const = 0;

    GameObject& object() const { return *object_; }
    World& world() const;

    // A disabled component is skipped: behaviours get no callbacks, renderers draw nothing,
    // colliders end their contacts.
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) {
        if (enabled_ == on) return;
        enabled_ = on;
        switched();
    }

protected:
    // Called after the component was switched on or off.
    virtual void switched() {}
    // Tells the world that the object's body must be brought up to date.
    void reshaped();

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
};

class Behaviour;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;
    Transform transform{*this};

    World& world() const { return *world_; }

    // The object's own switch, and whether it and all its parents are switched on.
    bool active_self() const { return active_; }
    bool active_in_scene() const;
    void set_active(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Finds a child by name, or a path of names "a/b/c" below this object.
    GameObject* find_child(std::string_view path) const;

    // World position = parent's world position + local position.
    Vec3 position() const;
    void set_position(Vec3 world_position);
    // World z angle: the object's own z angle plus its parents'.
    float world_z_angle() const;
    // The object's own axes in the world, turned by its z angle only.
    Vec3 up() const;
    Vec3 right() const;
    void translate_own_axes(Vec3 delta);

    template <class T>
    T* get() const {
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    // A component the scene must provide: a missing one is reported like an empty partner link
    // (the world catches MissingReference per callback) instead of being followed as null.
    template <class T>
    T& require() const {
        T* component = get<T>();
        if (!component) throw MissingReference("object \"" + name + "\" lacks a component it needs");
        return *component;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& add_component(std::unique_ptr<Component> component);
    void set_parent(GameObject* new_parent);

    bool persistent() const { return persistent_; }
    bool removal_requested() const { return removal_requested_; }
    // Load order: objects earlier in the scene file (and parents before children) come first.
    std::uint64_t load_order() const { return load_order_; }

private:
    friend class World;
    friend class ObjectStore;
    friend class DrawBlend;
    friend class PhysicsWorld;
    friend class Transform;
    friend class Component;
    // The pose, switch or colliders of the object changed: its body, and its children's, are
    // brought up to date before the next physics step.
    void moved();
    World* world_;
    bool active_ = true;
    bool persistent_ = false;
    bool removal_requested_ = false;
    bool in_world_ = false;
    bool at_rest_ = false;  // far from the view: out of the per-frame walks (engine/awake_band.h)
    std::uint8_t walks_ = 0;  // the world's per-frame walks that visit it (bits of ObjectStore::Walk)
    std::uint64_t load_order_ = 0;
    std::uint32_t draw_slot_ = 0;  // where drawing keeps its record of the object (0: none)
    std::int32_t body_slot_ = -1;  // the physics world's place for its body (-1: none)
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
};

inline void Transform::moved() {
    if (owner_) owner_->moved();
}

template <class T>
const GameObject& Ref<T>::owner_of(const T& target) {
    if constexpr (std::is_same_v<T, GameObject>)
        return target;
    else
        return target.object();
}

}  // namespace zv
