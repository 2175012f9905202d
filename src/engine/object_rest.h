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

private:
    Camera* view(World& world);
    GameObject* build_waiting(std::size_t n, World& world);
    bool rest(GameObject& root, WorldParts& parts, std::vector<GameObject*>& rested);
    void wake(GameObject& root, std::uint64_t since, World& world, WorldParts& parts,
              std::vector<GameObject*>& woken);
    void catch_up(const std::vector<GameObject*>& subtree, std::uint64_t since, World& world);
    std::uint64_t ticks() const { return ticks_before_log_ + tick_times_.size(); }

    AwakeBand band_;
    std::vector<LaterEntry> waiting_;
    // The time of every frame tick since tick number ticks_before_log_.
    std::vector<float> tick_times_;
    std::uint64_t ticks_before_log_ = 0;
    std::size_t tick_log_limit_ = 0;
    Ref<Camera> view_;  // the camera the band follows
};

}  // namespace zv
