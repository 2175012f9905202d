/*
 * Decides which root objects may rest, measures the stretch of world y each one covers, and keeps
 * the results as entries sorted by lowest edge. track() fills and sorts the entries; lower() then
 * searches them by halves, which is how update() and remove_below() in the header find the entries
 * they work on. awake_ holds indices into entries_, so whatever reorders the entries must rebuild
 * it, as track() does.
 */
#include "engine/awake_band.h"

#include <algorithm>
#include <cmath>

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
        // Only frame ticks are caught up on waking, so a behaviour with physics steps keeps its
        // object awake whatever its other flags say.
        if (info.physics_steps) return false;
        return !info.frame_ticks || info.catches_up_on_wake;
    }
    return dynamic_cast<const SpriteRenderer*>(&component) || dynamic_cast<const BoxCollider*>(&component) ||
           dynamic_cast<const TileLayer*>(&component);
}

// Rest is decided for a root as a whole: one unfit component on a deep child is enough to refuse
// it.
bool subtree_may_rest(const GameObject& object) {
    for (auto& component : object.components())
        if (!may_rest_as(*component)) return false;
    for (GameObject* child : object.children())
        if (!subtree_may_rest(*child)) return false;
    return true;
}

bool has_frame_ticks(const GameObject& object) {
    for (Behaviour* b : object.behaviours())
        if (b->class_info().frame_ticks) return true;
    for (GameObject* child : object.children())
        if (has_frame_ticks(*child)) return true;
    return false;
}

// Stricter than subtree_may_rest: a tile layer or a behaviour anywhere in the tree fails too.
bool pictures_and_colliders_only(const GameObject& object) {
    for (auto& component : object.components())
        if (!dynamic_cast<const SpriteRenderer*>(component.get()) && !dynamic_cast<const BoxCollider*>(component.get()))
            return false;
    for (GameObject* child : object.children())
        if (!pictures_and_colliders_only(*child)) return false;
    return true;
}

// Widens `extent` by a box of this size centred `above` the object's y; a turned object by the
// box's half diagonal, whichever way it is turned.
void cover(AwakeBand::Extent& extent, const GameObject& object, Vec2 size, float above) {
    const Vec3 scale = object.transform.scale();
    // A mirrored object has a negative scale; without abs its low and high edges would change
    // places.
    float w = std::abs(size.x * scale.x), h = std::abs(size.y * scale.y);
    // A box 3 wide and 4 high reaches 2 up and down when upright, 2.5 when turned.
    float reach = object.world_z_angle() == 0 ? h / 2 : std::sqrt(w * w + h * h) / 2;
    float middle = object.position().y + above * std::abs(scale.y);
    extent.low = std::min(extent.low, middle - reach);
    extent.high = std::max(extent.high, middle + reach);
}

void cover_subtree(AwakeBand::Extent& extent, const GameObject& object) {
    for (auto& component : object.components()) {
        if (auto* picture = dynamic_cast<const SpriteRenderer*>(component.get())) cover(extent, object, picture->size, 0);
        if (auto* box = dynamic_cast<const BoxCollider*>(component.get())) cover(extent, object, box->size(), box->offset().y);
    }
    for (GameObject* child : object.children()) cover_subtree(extent, *child);
}

}  // namespace

AwakeBand::Extent AwakeBand::extent_of(const GameObject& root) {
    float y = root.position().y;
    // Starting from the root's own y keeps that point inside the stretch even when all pictures
    // sit on distant children.
    Extent extent{y, y};
    cover_subtree(extent, root);
    return extent;
}

bool AwakeBand::may_wait_unbuilt(const GameObject& root) {
    return !root.parent() && !root.persistent() && pictures_and_colliders_only(root);
}

bool AwakeBand::may_rest(const GameObject& root) {
    return !root.parent() && !root.persistent() && subtree_may_rest(root);
}

void AwakeBand::track(const std::vector<GameObject*>& roots, const std::vector<Extent>& waiting) {
    // Entries already removed behind the floor go first, so that first_ can return to 0; the rest
    // stay, and the new ones join them.
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
    for (GameObject* root : roots)
        if (may_rest(*root)) entries_.push_back({root, extent_of(*root), false, 0, -1, has_frame_ticks(*root)});
    // Waiting pieces count as resting, which keeps them out of awake_ until update() builds them.
    for (std::size_t n = 0; n < waiting.size(); ++n)
        entries_.push_back({nullptr, waiting[n], true, 0, static_cast<int>(n), false});
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.at.low < b.at.low; });
    // The erase and the sort moved the entries, so the old indices are worthless and the list is
    // built anew.
    awake_.clear();
    tallest_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // update() starts its search this far below the wake range; too small a value would miss a
        // tall object that begins lower down.
        tallest_ = std::max(tallest_, entries_[i].at.high - entries_[i].at.low);
        if (!entries_[i].resting) awake_.push_back(i);
    }
}

void AwakeBand::clear() {
    entries_.clear();
    awake_.clear();
    first_ = 0;
    tallest_ = 0;
}

// The entry itself stays in place, since erasing it would shift the indices in awake_;
// remove_below() later moves first_ past it.
void AwakeBand::forget(Entry& e) {
    e.root.reset();
    e.waiting = -1;
}

bool AwakeBand::resting(const GameObject& root) const {
    for (const Entry& e : entries_)
        if (e.root.get() == &root) return e.resting;
    return false;
}

std::size_t AwakeBand::lower(float y) const {
    // The search needs the order made by track() and skips the removed entries, yet the result
    // counts from the start of entries_.
    auto at = std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(first_), entries_.end(), y,
                               [](const Entry& e, float value) { return e.at.low < value; });
    return static_cast<std::size_t>(at - entries_.begin());
}

std::uint64_t AwakeBand::oldest_rest(std::uint64_t ticks) const {
    std::uint64_t oldest = ticks;
    for (std::size_t i = first_; i < entries_.size(); ++i)
        if (entries_[i].resting && entries_[i].ticks && entries_[i].root) oldest = std::min(oldest, entries_[i].since);
    return oldest;
}

}  // namespace zv
