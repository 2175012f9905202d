/*
 * Owns the world's objects in one ordered list and keeps indexes over it: components by type, and
 * walk lists of the objects that have behaviours to run. Changes that would break the order only
 * set dirty flags; sort_if_needed puts the object list right and marks the walks, which
 * rebuild_walk then refills. Removal has two stages: marking sets a flag on objects, and
 * erase_marked_from_lists later drops them from the indexes and from the list that owns them.
 */
#include "engine/object_store.h"

#include <algorithm>

namespace zv {

void collect_subtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children, and the root itself is included.
    out.push_back(&root);
    for (GameObject* child : root.children()) collect_subtree(*child, out);
}

bool ObjectStore::comes_first(const GameObject* a, const GameObject* b) {
    // Persistent objects sort ahead of all others, whatever their load order; within each group
    // the lower load order wins. An object never comes before itself, which the sorts and searches
    // here need.
    if (a->persistent() != b->persistent()) return a->persistent();
    return a->load_order() < b->load_order();
}

// New objects come last in load order, so appending keeps the list sorted; only a persistent
// newcomer (persistent objects come first) calls for a sort before the next frame.
void ObjectStore::append(const std::shared_ptr<GameObject>& object) {
    // The persistent flag and the load order must both be set before comes_first reads them below.
    if (object->parent() && object->parent()->persistent()) object->persistent_ = true;
    object->load_order_ = next_load_order_++;
    if (!objects_.empty() && comes_first(object.get(), objects_.back().get())) order_dirty_ = true;
    objects_.push_back(object);
}

void ObjectStore::file(Component& component) {
    // The key is the component's exact class, so a lookup by a base class does not find it here.
    by_type_[typeid(component)].push_back(&component);
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    GameObject& object = component.object();
    join_walk(object, kAnyBehaviour);
    if (behaviour->class_info().physics_steps) join_walk(object, kPhysicsSteps);
    if (behaviour->class_info().frame_ticks) join_walk(object, kFrameTicks);
}

// Keeps a walk list in the order of the object list: appended when the object is the newest,
// else rebuilt before the next walk.
void ObjectStore::join_walk(GameObject& object, Walk walk) {
    auto bit = static_cast<std::uint8_t>(1u << walk);
    // The bit records membership even while the list is dirty, since rebuild_walk picks objects by
    // it. It also keeps an object with several behaviours from being listed twice.
    if (object.walks_ & bit) return;
    object.walks_ |= bit;
    WalkList& list = walks_[walk];
    // A component added to an older object would land out of order at the end, so in that case the
    // list is marked for a rebuild.
    if (!list.dirty && !objects_.empty() && objects_.back().get() == &object)
        list.objects.push_back(&object);
    else
        list.dirty = true;
}

void ObjectStore::rebuild_walk(Walk walk) {
    auto bit = static_cast<std::uint8_t>(1u << walk);
    WalkList& list = walks_[walk];
    list.objects.clear();
    // Resting objects stay in the kAnyBehaviour list and are left out of the others. The order is
    // that of objects_ as it stands; a later sort marks the list dirty again.
    for (auto& o : objects_)
        if ((o->walks_ & bit) && (walk == kAnyBehaviour || !o->at_rest_)) list.objects.push_back(o.get());
    list.dirty = false;
}

void ObjectStore::rest(const std::vector<GameObject*>& objects) {
    if (objects.empty()) return;
    // The flags go first because the sweep below tests them. A dirty list needs no special care,
    // as its rebuild skips resting objects by the same flag.
    for (GameObject* o : objects) o->at_rest_ = true;
    for (int walk = kAnyBehaviour + 1; walk < kWalks; ++walk)
        std::erase_if(walks_[walk].objects, [](GameObject* o) { return o->at_rest_; });
}

// Each woken object goes back to its place in order: the walks are short while most rests.
void ObjectStore::wake(const std::vector<GameObject*>& objects) {
    // Cleared for all objects first, so a dirty list, skipped below, picks them up when it is
    // rebuilt.
    for (GameObject* o : objects) o->at_rest_ = false;
    for (int walk = kAnyBehaviour + 1; walk < kWalks; ++walk) {
        WalkList& list = walks_[walk];
        if (list.dirty) continue;
        auto bit = static_cast<std::uint8_t>(1u << walk);
        for (GameObject* o : objects) {
            if (!(o->walks_ & bit)) continue;
            // In a list with load orders 2, 5, 9, a woken 7 goes in before 9. A woken 5 also gets
            // the place before 9, but finds itself just ahead of it and is not added twice.
            auto at = std::upper_bound(list.objects.begin(), list.objects.end(), o, comes_first);
            if (at != list.objects.begin() && *(at - 1) == o) continue;
            list.objects.insert(at, o);
        }
    }
}

void ObjectStore::make_persistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    std::vector<GameObject*> subtree;
    collect_subtree(*root, subtree);
    for (GameObject* o : subtree) o->persistent_ = true;
    order_dirty_ = true;
}

// Lookups by type pick or sort their own results, so only the object list is kept in order.
void ObjectStore::sort_if_needed() {
    if (!order_dirty_) return;
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const auto& a, const auto& b) { return comes_first(a.get(), b.get()); });
    order_dirty_ = false;
    // The walk lists copy the order of objects_, so a sort makes every one of them stale.
    for (WalkList& list : walks_) list.dirty = true;
}

// ---- lookups -----------------------------------------------------------------------------------

Component* ObjectStore::find_by_type(std::type_index type) const {
    auto found = by_type_.find(type);
    if (found == by_type_.end()) return nullptr;
    Component* best = nullptr;
    // The list is in filing order, and an older object can gain a component late, so the first hit
    // is not enough. Of two components on the same object, the one filed first wins.
    for (Component* c : found->second)
        if (c->object().active_in_scene() && (!best || comes_first(&c->object(), &best->object())))
            best = c;
    return best;
}

std::vector<Component*> ObjectStore::find_all_by_type(std::type_index type) const {
    std::vector<Component*> out;
    auto found = by_type_.find(type);
    if (found == by_type_.end()) return out;
    for (Component* c : found->second)
        if (c->object().active_in_scene()) out.push_back(c);
    // The stable sort keeps components of one object in the order they were filed.
    std::stable_sort(out.begin(), out.end(),
                     [](Component* a, Component* b) { return comes_first(&a->object(), &b->object()); });
    return out;
}

GameObject* ObjectStore::find_object(std::string_view name) const {
    GameObject* best = nullptr;
    // objects_ may still be waiting for a sort, so the whole list is compared instead of stopping
    // at the first match.
    for (auto& o : objects_)
        if (o->name == name && o->active_in_scene() && (!best || comes_first(o.get(), best)))
            best = o.get();
    return best;
}

GameObject* ObjectStore::find_with_tag(std::string_view tag) const {
    GameObject* best = nullptr;
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_scene() && (!best || comes_first(o.get(), best)))
            best = o.get();
    return best;
}

std::vector<GameObject*> ObjectStore::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_scene()) out.push_back(o.get());
    std::stable_sort(out.begin(), out.end(), comes_first);
    return out;
}

// ---- removal -----------------------------------------------------------------------------------

void ObjectStore::mark_for_removal(GameObject& object) {
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    // Children go with their parent. Nothing is destroyed yet, so pointers from marked() hold
    // until the lists are swept.
    for (GameObject* o : subtree) o->removal_requested_ = true;
}

void ObjectStore::mark_scene_objects() {
    for (auto& o : objects_)
        if (!o->persistent_) o->removal_requested_ = true;
}

std::vector<GameObject*> ObjectStore::marked() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->removal_requested_) out.push_back(o.get());
    return out;
}

void ObjectStore::erase_marked_from_lists() {
    // The types are gathered while the objects are still listed, then made unique so that each
    // type's list is swept once, however many components of that type go.
    std::vector<std::type_index> types;
    for (auto& o : objects_) {
        if (!o->removal_requested_) continue;
        for (auto& component : o->components()) {
            const Component& c = *component;
            types.push_back(typeid(c));
        }
    }
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    for (std::type_index type : types)
        std::erase_if(by_type_[type], [](Component* c) { return c->object().removal_requested(); });
    for (WalkList& list : walks_)
        std::erase_if(list.objects, [](GameObject* o) { return o->removal_requested(); });
    // This must come last: dropping the shared pointer may destroy the object, and the sweeps
    // above read the removal flag through raw pointers to it.
    std::erase_if(objects_, [](const auto& o) { return o->removal_requested(); });
}

}  // namespace zv
