/*
 * Decides which root objects may rest or wait unbuilt, and keeps the list the band is moved over.
 * track() fills entries_ in order of y, which lets lower() turn a height into an index by binary
 * search. awake_ and the last wake range hold such indices, so they are valid only until the
 * entries are next reordered, and track() rebuilds them each time.
 */
#include "engine/awake_band.h"

#include <algorithm>

#include "engine/tile_layer.h"
#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/object.h"

namespace zv {

namespace {

// What a resting object may be made of: pictures and colliders that stand still unless code
// moves them, and behaviours that miss nothing at rest.
bool may_rest_as(const Component& component) {
    if (auto* behaviour = dynamic_cast<const Behaviour*>(&component)) {
        const ClassInfo& info = behaviour->class_info();
        // Tested first because catching up covers frame ticks only: a behaviour with physics steps
        // stays awake even if its frame ticks could be made up.
        if (info.physics_steps) return false;
        return !info.frame_ticks || info.catches_up_on_wake;
    }
    return dynamic_cast<const SpriteRenderer*>(&component) || dynamic_cast<const BoxCollider*>(&component) ||
           dynamic_cast<const TileLayer*>(&component);
}

// A root rests together with its children, so a single unfit component anywhere below it keeps the
// whole tree awake.
bool subtree_may_rest(const GameObject& object) {
    for (auto& component : object.components())
        if (!may_rest_as(*component)) return false;
    for (GameObject* child : object.children())
        if (!subtree_may_rest(*child)) return false;
    return true;
}

bool pictures_and_colliders_only(const GameObject& object) {
    for (auto& component : object.components())
        if (!dynamic_cast<const SpriteRenderer*>(component.get()) && !dynamic_cast<const BoxCollider*>(component.get()))
            return false;
    for (GameObject* child : object.children())
        if (!pictures_and_colliders_only(*child)) return false;
    return true;
}

}  // namespace

bool AwakeBand::may_wait_unbuilt(const GameObject& root) {
    return !root.parent() && !root.persistent() && pictures_and_colliders_only(root);
}

bool AwakeBand::may_rest(const GameObject& root) {
    return !root.parent() && !root.persistent() && subtree_may_rest(root);
}

// Entries of earlier calls stay, apart from those already removed at the front. Waiting pieces
// enter as resting with no root, which keeps them out of awake_. For roots at 5 and 1 and a
// waiting piece at 3, the order becomes 1, 3, 5 and awake_ holds 0 and 2.
void AwakeBand::track(const std::vector<GameObject*>& roots, const std::vector<float>& waiting) {
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
    for (GameObject* root : roots)
        if (may_rest(*root)) entries_.push_back({root, root->position().y, false, 0, -1});
    for (std::size_t n = 0; n < waiting.size(); ++n)
        entries_.push_back({nullptr, waiting[n], true, 0, static_cast<int>(n)});
    // Stable, so entries at the same height keep their load order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
    awake_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].resting) awake_.push_back(i);
    // An empty last range makes the next update() look at every entry in its wake range; the old
    // indices would make it skip entries that have since moved.
    wake_from_ = wake_to_ = 0;
}

void AwakeBand::clear() {
    entries_.clear();
    awake_.clear();
    first_ = wake_from_ = wake_to_ = 0;
}

bool AwakeBand::resting(const GameObject& root) const {
    for (const Entry& e : entries_)
        if (e.root.get() == &root) return e.resting;
    return false;
}

// The search starts at first_, past the removed entries. For heights 1, 3, 3, 5 with none removed,
// lower(3) is 1 and lower(4) is 3; above the last entry it is the size of the list.
std::size_t AwakeBand::lower(float y) const {
    auto at = std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(first_), entries_.end(), y,
                               [](const Entry& e, float value) { return e.y < value; });
    return static_cast<std::size_t>(at - entries_.begin());
}

std::uint64_t AwakeBand::oldest_rest(std::uint64_t ticks) const {
    std::uint64_t oldest = ticks;
    // Waiting pieces also count as resting, but with since at 0; the test for a root keeps them
    // from pulling the result down to 0.
    for (std::size_t i = first_; i < entries_.size(); ++i)
        if (entries_[i].resting && entries_[i].root) oldest = std::min(oldest, entries_[i].since);
    return oldest;
}

}  // namespace zv
