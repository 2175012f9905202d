// Drawing between physics steps. The world moves in 0.02 s steps, the screen refreshes at its
// own rate; drawing the last step as it stands makes motion judder (at 60 Hz every sixth
// frame repeats the one before). So the picture shows each object between its last two
// stepped positions, by the fraction of a step the frame's time has reached. Only drawing
// blends: rules, contacts and printed values see the stepped positions.
//
// The record of each object is taken at the end of every frame, world positions only:
//  - after a frame that ran physics steps, the last record becomes the previous one;
//  - an object that moves in frames without steps (a bullet moved by its frame tick, an
//    object put somewhere while the game is paused) is drawn where it is for a while;
//  - a jump longer than a blend should cover (a respawn) is drawn at once, not swept across.
//
// Most of a level stands still: objects that stayed put for a while settle and are looked at
// only a slice a frame (every object once in kCheckSlices frames); one that moved again is
// recorded every frame from then on. Until then it is drawn where it is.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace zv {

class GameObject;
class World;

// What drawing knows of one object.
struct DrawPose {
    Vec3 previous;               // world position one step before `latest`
    Vec3 latest;                 // world position after the last frame with steps
    std::uint64_t recorded_in = 0;  // the frame of that record, 0 = never
    int free_frames = 0;         // > 0: moved between steps lately, drawn as it stands
    int still_frames = 0;        // records in a row that found it where it was
    bool awake = false;          // recorded every frame (else settled)
};

// The records live here, one slot per object in the world: the object keeps only the number
// of its slot, which a newcomer takes over once the object has left.
class DrawBlend {
public:
    // An object moving farther than this in one step (units) jumped: it is not swept.
    static constexpr float kMaxBlendStep = 0.5f;
    // Frames an object stays unblended after it moved between steps.
    static constexpr int kFreeFrames = 30;
    // Frames an object stays put before it settles; settled ones are looked at once in
    // kCheckSlices frames.
    static constexpr int kSettleFrames = 30;
    static constexpr std::size_t kCheckSlices = 8;

    // Records the active objects that moved lately after frame `frame`, in which `steps`
    // physics steps ran, and looks at one slice of the settled ones for movement.
    void record(const std::vector<GameObject*>& objects, std::uint64_t frame, int steps);
    // Recorded every frame from now on (new objects: from their first frame).
    void wake(GameObject& object);
    // The object leaves the world: its record goes.
    void forget(GameObject& object);

    // Where to draw the object: between its last two stepped positions by `fraction` (0..1)
    // of a step. Objects without a usable record are drawn where they are.
    Vec3 position(const GameObject& object, float fraction) const;

private:
    // The object's record, or nullptr when it has none.
    DrawPose* pose_of(const GameObject& object);
    const DrawPose* pose_of(const GameObject& object) const;
    void record_one(GameObject& object, DrawPose& pose, std::uint64_t frame, int steps) const;
    void record_awake(std::uint64_t frame, int steps);
    void look_at_settled(const std::vector<GameObject*>& objects, std::uint64_t frame, int steps);

    std::uint64_t last_step_frame_ = 0;  // the frame of the previous record after steps
    std::vector<Ref<GameObject>> awake_;
    std::size_t cursor_ = 0;  // where the next slice of settled objects begins
    std::vector<DrawPose> poses_ = std::vector<DrawPose>(1);  // slot 0 stands for none
    std::vector<std::uint32_t> free_slots_;
};

// The world's draw blend (kept with its other parts).
DrawBlend& draw_blend(World& world);

}  // namespace zv
