// The world's objects: all of them in order (persistent first, then load order), each
// component filed under its type, the per-frame walks, and the lookups by type, name and tag.
//
// The walks each visit, in the order of the object list, only the objects with a behaviour that
// takes part: objects without behaviours, or whose behaviours have no frame tick or physics
// step, cost nothing per frame. Objects at rest (engine/awake_band.h) leave every walk but kAnyBehaviour (quit callbacks reach them).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/world.h"

namespace zv {

// Parents before children, children in their order: the load order of a subtree.
void collect_subtree(GameObject& root, std::vector<GameObject*>& out);

class ObjectStore {
public:
    enum Walk : std::uint8_t { kAnyBehaviour, kPhysicsSteps, kFrameTicks, kWalks };

    // Persistent objects first, then load order.
    static bool comes_first(const GameObject* a, const GameObject* b);

    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Takes a new object, last in load order (persistent with its parent).
    void append(const std::shared_ptr<GameObject>& object);
    // Files a component of an object in the store under its type, and its object in the walks
    // the component (a behaviour) takes part in.
    void file(Component& component);
    // Makes the object's root and everything below it persistent.
    void make_persistent(GameObject& object);
    // Puts the list back in order before a frame, after persistent newcomers.
    void sort_if_needed();

    // ---- lookups (active objects only, in order) ----
    Component* find_by_type(std::type_index type) const;
    std::vector<Component*> find_all_by_type(std::type_index type) const;
    GameObject* find_object(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // Every component of the type, active or not.
    const std::vector<Component*>& of_type(std::type_index type) { return by_type_[type]; }

    // Calls fn on every enabled behaviour of every object of the walk active in the scene, in
    // load order. New objects appended during the pass wait for the next one.
    template <class Fn>
    void for_each_behaviour(Walk walk, Fn&& fn);

    // ---- rest ----
    // The objects leave the walks (resting), or take their places in them again (waking).
    void rest(const std::vector<GameObject*>& objects);
    void wake(const std::vector<GameObject*>& objects);

    // ---- removal ----
    // Marks the object and everything below it for removal.
    static void mark_for_removal(GameObject& object);
    // Marks every object that is not persistent (a scene unload).
    void mark_scene_objects();
    std::vector<GameObject*> marked() const;
    // Forgets every object marked for removal, each list swept once (not once per object,
    // which made unloading a long level quadratic); `on_each` first sees each of them.
    template <class Fn>
    void erase_marked(Fn&& on_each);
    void clear() { objects_.clear(); }

private:
    struct WalkList {
        std::vector<GameObject*> objects;
        bool dirty = false;  // rebuilt from the object list before the next walk
    };

    void join_walk(GameObject& object, Walk walk);
    void rebuild_walk(Walk walk);
    void erase_marked_from_lists();

    std::vector<std::shared_ptr<GameObject>> objects_;
    bool order_dirty_ = false;
    WalkList walks_[kWalks];
    std::uint64_t next_load_order_ = 1;
    std::unordered_map<std::type_index, std::vector<Component*>> by_type_;
};

template <class Fn>
void ObjectStore::for_each_behaviour(Walk walk, Fn&& fn) {
    if (walks_[walk].dirty) rebuild_walk(walk);
    const std::vector<GameObject*>& objects = walks_[walk].objects;
    std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* object = objects[i];
        std::size_t behaviours = object->behaviours().size();
        for (std::size_t j = 0; j < behaviours; ++j) {
            if (!object->active_in_scene()) break;
            Behaviour* b = object->behaviours()[j];
            if (b->enabled()) fn(*b);
        }
    }
}

template <class Fn>
void ObjectStore::erase_marked(Fn&& on_each) {
    for (auto& o : objects_)
        if (o->removal_requested()) on_each(*o);
    erase_marked_from_lists();
}

}  // namespace zv
