// The awake band: a frame costs what the part of the level near the view needs. A long level
// is mostly far ahead of the view (or behind it); its objects there rest: no frame ticks, no
// physics steps, no pushes of their bodies to Box2D and no draw-blend records. They wake as
// the view comes near: awake from one view height below the view to two above it, at rest
// once more than two below or three above (the gap keeps a craft at the edge from waking and
// resting every frame).
//
// Which objects rest: root objects of a loaded scene made only of sprites, colliders, tile
// layers and animators, and of behaviours that either have no frame tick and no physics step,
// or whose frame ticks catch up (ClassInfo::catches_up_on_wake): their tick moves only their own objects,
// by the frame's time, so the ticks missed at rest are run on waking, one per missed frame
// with that frame's time, and the object is exactly where it would have been. Rigid bodies,
// cameras, UI and sound never rest. Each object is placed in the band by the stretch of world
// y that its pictures and colliders covered when the scene loaded: it is awake while any of
// that stretch is in the wake range (a bank taller than the band is solid along its whole
// length), and rests only once all of it has left the rest range.
//
// Behind the view: the game names a floor (its last checkpoint less a margin, below which the
// aircraft never comes back) and the objects below it are removed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace zv {

class GameObject;
class AwakeBand {
public:
    // In view heights past the view's edges, ahead (up) and behind (down).
    static constexpr float kAwakeAhead = 2, kAwakeBehind = 1;
    static constexpr float kRestAhead = 3, kRestBehind = 2;

    // A stretch of world y, from its lowest to its highest edge.
    struct Extent {
        float low = 0, high = 0;
    };
    // The stretch that the pictures and colliders of the root and its children cover (the
    // root's own y when it has none).
    static Extent extent_of(const GameObject& root);

    // Whether the root object (with its children) may ever rest, by what it is made of.
    static bool may_rest(const GameObject& root);
    // Whether it may wait unbuilt until the view comes near: made of pictures and colliders only.
    static bool may_wait_unbuilt(const GameObject& root);
    // The stretch of world y (bottom, top) where objects are awake, for a view from bottom to top.
    static std::pair<float, float> wake_range(float bottom, float top) {
        float height = top - bottom;
        return {bottom - kAwakeBehind * height, top + kAwakeAhead * height};
    }

    // Takes a scene's root objects into the band, awake (those that may rest), and the places
    // of pieces not built yet (waiting until the view comes near; numbered in that order).
    void track(const std::vector<GameObject*>& roots, const std::vector<Extent>& waiting = {});
    void clear();
    bool empty() const { return entries_.empty(); }
    bool resting(const GameObject& root) const;

    struct Rest {
        GameObject* root;
        std::uint64_t since;  // the tick count when it went to rest
    };
    // Moves the band to a view from `bottom` to `top` (world y). try_rest(root) rests an object
    // (false: it cannot rest now); wake(root, since) wakes one that rested since tick `since`;
    // build(n) builds waiting piece n (its root, or nullptr). `ticks` is the number of frame
    // ticks run so far.
    template <class TryRest, class Wake, class Build>
    void update(float bottom, float top, std::uint64_t ticks, TryRest&& try_rest, Wake&& wake, Build&& build);

    // Objects placed below `y` are removed (given to `remove`), now and at every later call.
    template <class Remove>
    void remove_below(float y, Remove&& remove);
    // The oldest tick a resting object still needs to catch up from (only objects with frame
    // ticks catch up), or `ticks` if none.
    std::uint64_t oldest_rest(std::uint64_t ticks) const;

private:
    struct Entry {
        Ref<GameObject> root;
        Extent at;
        bool resting = false;
        std::uint64_t since = 0;
        int waiting = -1;  // a piece not built yet: its number
        bool ticks = false;  // it has frame ticks to catch up on waking
    };
    std::size_t lower(float y) const;  // the first entry whose lowest edge is at or above y
    void forget(Entry& e);

    std::vector<Entry> entries_;  // by their lowest edge, then load order
    std::vector<std::size_t> awake_;  // entries awake
    std::size_t first_ = 0;  // entries below are gone (removed behind the floor)
    float tallest_ = 0;      // the largest extent of any entry
};

template <class TryRest, class Wake, class Build>
void AwakeBand::update(float bottom, float top, std::uint64_t ticks, TryRest&& try_rest, Wake&& wake, Build&& build) {
    float height = top - bottom;
    auto [wake_bottom, wake_top] = wake_range(bottom, top);
    // Entries sorted by their lowest edge: any reaching into the range starts at most the
    // tallest extent below it.
    std::size_t to = lower(wake_top);
    for (std::size_t i = lower(wake_bottom - tallest_); i < to; ++i) {
        Entry& e = entries_[i];
        if (e.at.high < wake_bottom) continue;
        if (e.waiting >= 0) {
            GameObject* built = build(e.waiting);
            e.waiting = -1;
            e.root = built;
            e.resting = false;
            if (built) awake_.push_back(i);
            continue;
        }
        GameObject* root = e.root.get();
        if (!e.resting || !root) continue;
        e.resting = false;
        awake_.push_back(i);
        wake(*root, e.since);
    }
    float low = bottom - kRestBehind * height, high = top + kRestAhead * height;
    std::size_t kept = 0;
    for (std::size_t i : awake_) {
        Entry& e = entries_[i];
        GameObject* root = e.root.get();
        if (!root || i < first_) continue;
        if ((e.at.high < low || e.at.low > high) && try_rest(*root)) {
            e.resting = true;
            e.since = ticks;
            continue;
        }
        awake_[kept++] = i;
    }
    awake_.resize(kept);
}

template <class Remove>
void AwakeBand::remove_below(float y, Remove&& remove) {
    // Only what lies wholly below goes; a tall object reaching above the floor stays.
    std::size_t end = lower(y);
    for (std::size_t i = first_; i < end; ++i) {
        Entry& e = entries_[i];
        if (e.at.high >= y) continue;
        if (GameObject* root = e.root.get()) remove(*root, e.resting);
        forget(e);
    }
    while (first_ < end && !entries_[first_].root && entries_[first_].waiting < 0) ++first_;
}

}  // namespace zv
