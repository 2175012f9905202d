#include "engine/object_rest.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/scene_loader.h"
#include "engine/world_parts.h"
#include "platform/components.h"
#include "platform/log.h"

namespace zv {

namespace {

// The log of frame-tick times is cut back to what resting objects still need from this many runs
// on, and again each time it has doubled, so the cuts cost little per tick however long objects
// rest.
constexpr std::size_t kTickLogTrim = 4096;

}  // namespace

void ObjectRest::track(const std::vector<std::shared_ptr<GameObject>>& loaded, std::vector<LaterEntry> waiting) {
    std::vector<GameObject*> roots;
    for (auto& object : loaded)
        if (!object->parent()) roots.push_back(object.get());
    std::vector<AwakeBand::Extent> places;
    for (const LaterEntry& entry : waiting) places.push_back({entry.low, entry.high});
    waiting_ = std::move(waiting);
    band_.track(roots, places);
}

void ObjectRest::clear() {
    band_.clear();
    waiting_.clear();
    tick_runs_.clear();
    logged_ticks_ = 0;
    ticks_before_log_ = 0;
    tick_log_limit_ = kTickLogTrim;
    view_.reset();
}

void ObjectRest::log_tick(float frame_delta) {
    if (band_.empty()) return;
    if (!tick_runs_.empty() && tick_runs_.back().delta == frame_delta)
        ++tick_runs_.back().count;
    else
        tick_runs_.push_back({frame_delta, 1});
    ++logged_ticks_;
    if (tick_runs_.size() >= std::max(tick_log_limit_, kTickLogTrim)) trim_tick_log();
}

// Drops the ticks before the oldest one a resting object still needs.
void ObjectRest::trim_tick_log() {
    std::uint64_t drop = band_.oldest_rest(ticks()) - ticks_before_log_;
    ticks_before_log_ += drop;
    logged_ticks_ -= drop;
    std::size_t whole = 0;
    for (; whole < tick_runs_.size() && tick_runs_[whole].count <= drop; ++whole) drop -= tick_runs_[whole].count;
    tick_runs_.erase(tick_runs_.begin(), tick_runs_.begin() + static_cast<std::ptrdiff_t>(whole));
    if (!tick_runs_.empty()) tick_runs_.front().count -= drop;
    tick_log_limit_ = 2 * tick_runs_.size();
}

// The view is the main camera's; without one (menus) nothing rests or wakes. The camera is
// looked up again only when the one found last is gone, switched off or no longer the main one.
Camera* ObjectRest::view(World& world) {
    GameObject* holder = view_ ? &view_->object() : nullptr;
    if (!holder || !holder->active_in_scene() || holder->tag != "MainCamera") view_ = world.main_camera();
    return view_.get();
}

void ObjectRest::update(World& world, WorldParts& parts) {
    if (band_.empty()) return;
    Camera* camera = view(world);
    if (!camera) return;
    float middle = camera->object().position().y + camera->offset.y;
    std::vector<GameObject*> rested, woken;
    band_.update(
        middle - camera->size, middle + camera->size, ticks(),
        [&](GameObject& root) { return rest(root, parts, rested); },
        [&](GameObject& root, std::uint64_t since) { wake(root, since, world, parts, woken); },
        [&](int n) { return build_waiting(static_cast<std::size_t>(n), world); });
    parts.store.rest(rested);
    parts.store.wake(woken);
}

// A waiting piece is built as it comes near; its text goes.
GameObject* ObjectRest::build_waiting(std::size_t n, World& world) {
    std::string error;
    GameObject* root = build_later(waiting_[n], world, error);
    if (!root) notice("scenes", "a level piece cannot be built: " + error);
    waiting_[n] = LaterEntry{};
    return root;
}

void ObjectRest::remove_below(float y, World& world) {
    band_.remove_below(y, [&](GameObject& root, bool) { world.remove(root); });
}

// An object with a running sequence or a delayed call stays awake: they count on its ticks.
bool ObjectRest::rest(GameObject& root, WorldParts& parts, std::vector<GameObject*>& rested) {
    std::vector<GameObject*> subtree;
    collect_subtree(root, subtree);
    if (parts.scheduler.has_work_of(subtree)) return false;
    for (GameObject* o : subtree) {
        parts.physics->set_at_rest(*o, true);
        rested.push_back(o);
    }
    return true;
}

void ObjectRest::wake(GameObject& root, std::uint64_t since, World& world, WorldParts& parts,
                      std::vector<GameObject*>& woken) {
    std::vector<GameObject*> subtree;
    collect_subtree(root, subtree);
    for (GameObject* o : subtree) {
        parts.physics->set_at_rest(*o, false);
        woken.push_back(o);
    }
    catch_up(subtree, since, world);
}

// The frame ticks missed since tick `since`, each with its frame's time, in the walk's order.
void ObjectRest::catch_up(const std::vector<GameObject*>& subtree, std::uint64_t since, World& world) {
    bool any = false;
    for (GameObject* o : subtree)
        for (Behaviour* b : o->behaviours()) any = any || b->class_info().frame_ticks;
    if (!any) return;
    std::uint64_t skip = since > ticks_before_log_ ? since - ticks_before_log_ : 0;
    TimeState& time = game_clock(world).state();
    float saved = time.delta;
    for (const TickRun& run : tick_runs_) {
        std::uint64_t skipped = std::min(skip, run.count);
        skip -= skipped;
        time.delta = run.delta;
        for (std::uint64_t t = skipped; t < run.count; ++t)
            for (GameObject* o : subtree)
                for (std::size_t j = 0; j < o->behaviours().size(); ++j) {
                    if (!o->active_in_scene()) break;
                    Behaviour* b = o->behaviours()[j];
                    if (b->enabled() && b->had_first_tick() && b->class_info().frame_ticks)
                        world.guarded(*b, "frame tick", [b] { b->on_frame(); });
                }
    }
    time.delta = saved;
}

}  // namespace zv
