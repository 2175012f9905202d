#include "world/clear_spot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zv {

namespace {

constexpr float kMargin = 0.15f;     // room left around the aircraft's box
constexpr float kGrid = 0.25f;       // spacing of the spots tried
constexpr float kAcross = 4.0f;      // how far across the river a spot may be
constexpr float kBack = 6.0f;        // how far back down the river
constexpr float kAhead = 1.0f;       // and ahead
// The aircraft climbs as soon as it is started: a spot is only fair with this much clear river
// ahead of it (about a third of a second at the fast climb), enough to see and steer.
constexpr float kClearLane = 2.5f;

struct Box {
    float left, right, bottom, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box world_box(const BoxCollider& collider, Vec3 at, float margin) {
    const Vec3 scale = collider.object().transform.scale();
    const float half_w = collider.size().x * std::fabs(scale.x) / 2 + margin;
    const float half_h = collider.size().y * std::fabs(scale.y) / 2 + margin;
    const float cx = at.x + collider.offset().x * scale.x, cy = at.y + collider.offset().y * scale.y;
    return {cx - half_w, cx + half_w, cy - half_h, cy + half_h};
}

bool is_bridge_tag(std::string_view tag) {
    if (tag.size() < 2 || tag[0] != 'b') return false;
    return std::all_of(tag.begin() + 1, tag.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool belongs_to(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The boxes of everything active that would crash the aircraft.
std::vector<Box> hazards(const World& world, const GameObject& aircraft) {
    std::vector<Box> out;
    for (const auto& object : world.objects()) {
        if (!object->active_in_scene() || belongs_to(*object, aircraft)) continue;
        if (!crashes_aircraft(object->tag)) continue;
        for (const auto& component : object->components())
            if (auto* collider = dynamic_cast<const BoxCollider*>(component.get()); collider && collider->enabled())
                out.push_back(world_box(*collider, object->position(), 0));
    }
    return out;
}

// Offsets to try, nearest first.
std::vector<Vec2> offsets_by_distance() {
    std::vector<Vec2> out;
    for (float dy = -kBack; dy <= kAhead + 1e-4f; dy += kGrid)
        for (float dx = -kAcross; dx <= kAcross + 1e-4f; dx += kGrid) out.push_back({dx, dy});
    std::stable_sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) {
        return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
    });
    return out;
}

}  // namespace

bool crashes_aircraft(std::string_view tag) {
    static constexpr std::array<std::string_view, 14> kTags = {
        "rightblock", "leftblock", "smallblock", "midleblock", "1",    "middle",    "wall_r",
        "wall",       "rightthin", "M_R",        "leftthin",   "ship", "blackplane", "plan"};
    if (std::find(kTags.begin(), kTags.end(), tag) != kTags.end()) return true;
    return is_bridge_tag(tag) || tag.substr(0, 9) == "levelwall";
}

Vec3 nearest_clear_spot(const World& world, const GameObject& aircraft, Vec3 wanted) {
    const BoxCollider* own = aircraft.get<BoxCollider>();
    if (!own) return wanted;
    const std::vector<Box> danger = hazards(world, aircraft);
    static const std::vector<Vec2> offsets = offsets_by_distance();
    // A spot with a clear lane ahead first; failing that, one where the aircraft merely fits.
    for (float lane : {kClearLane, 0.0f}) {
        for (Vec2 d : offsets) {
            const Vec3 spot{wanted.x + d.x, wanted.y + d.y, wanted.z};
            Box room = world_box(*own, spot, kMargin);
            room.top += lane;
            if (std::none_of(danger.begin(), danger.end(), [&](const Box& b) { return b.overlaps(room); }))
                return spot;
        }
    }
    return wanted;
}

}  // namespace zv
