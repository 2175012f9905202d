// What resting does to the world (engine/awake_band.h says which objects rest): objects at rest
// leave the per-frame walks, their bodies leave the pushes to Box2D, and on waking they run
// the frame ticks they missed, each with its frame's time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/awake_band.h"
#include "engine/later_entry.h"
#include "platform/ref.h"

namespace zv {

class Camera;
class GameObject;
class World;
struct WorldParts;

class ObjectRest {
public:
    // Takes a loaded scene's root objects into the band, and its pieces waiting to be built.
    void track(const std::vector<std::shared_ptr<GameObject>>& loaded, std::vector<LaterEntry> waiting = {});
    // Forgets the band and the tick log (a scene unload).
    void clear();
    // Called by each frame-tick pass: the log the catch-ups read.
    void log_tick(float frame_delta);
    // Moves the band to the main camera's view: rests and wakes objects.
    void update(World& world, WorldParts& parts);
    // Removes the tracked objects placed below `y`.
    void remove_below(float y, World& world);

    const AwakeBand& band() const { return band_; }
    // The entries of the tick log the catch-ups read (what it costs in memory).
    std::size_t tick_log_entries() const { return tick_runs_.size(); }

private:
    Camera* view(World& world);
    GameObject* build_waiting(std::size_t n, World& world);
    bool rest(GameObject& root, WorldParts& parts, std::vector<GameObject*>& rested);
    void wake(GameObject& root, std::uint64_t since, World& world, WorldParts& parts,
              std::vector<GameObject*>& woken);
    void catch_up(const std::vector<GameObject*>& subtree, std::uint64_t since, World& world);
    std::uint64_t ticks() const { return ticks_before_log_ + logged_ticks_; }
    void trim_tick_log();

    AwakeBand band_;
    std::vector<LaterEntry> waiting_;
    // The time of every frame tick since tick number ticks_before_log_, a run of ticks of the
    // same time in one entry (headless runs, and many a display, repeat one frame time).
    struct TickRun {
        float delta;
        std::uint64_t count;
    };
    std::vector<TickRun> tick_runs_;
    std::uint64_t logged_ticks_ = 0;  // the ticks the runs hold
    std::uint64_t ticks_before_log_ = 0;
    std::size_t tick_log_limit_ = 0;
    Ref<Camera> view_;  // the camera the band follows
};

}  // namespace zv
