// Drawing between physics steps. The world moves in 0.02 s steps, the screen refreshes at its
// own rate; drawing the last step as it stands makes motion judder (at 60 Hz every sixth
// frame repeats the one before). So the picture shows each object between its last two
// stepped positions, by the fraction of a step the frame's time has reached. Only drawing
// blends: rules, contacts and printed values see the stepped positions.
//
// The record of each object is taken at the end of every frame, world positions only:
//  - after a frame that ran physics steps, the last record becomes the previous one;
//  - an object that moves in frames without steps (one moved by a frame tick, an object put
//    somewhere while the game is paused) is drawn where it is for a while;
//  - a jump longer than a blend should cover (a respawn) is drawn at once, not swept across.
//
// Only objects that draw at their position (a sprite, a tile layer, a text, the camera) have
// a record. Most of a level stands still: objects that stayed put for a while settle and are
// not looked at again until something moves them (every move goes through the transform's
// setters, which wake the record of the object and of its children); then they are recorded
// every frame until they settle again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace zv {

class Component;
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
    // Frames an object stays put before it settles.
    static constexpr int kSettleFrames = 30;

    // Whether the component is drawn at its object's blended position.
    static bool draws(const Component& component);

    // Records the objects that moved lately after frame `frame`, in which `steps` physics
    // steps ran.
    void record(std::uint64_t frame, int steps);
    // Gives the object a record, recorded every frame from its first frame on.
    void wake(GameObject& object);
    // The object moved: its record, if it has one, is taken every frame again.
    void moved(GameObject& object);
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

    std::uint64_t last_step_frame_ = 0;  // the frame of the previous record after steps
    std::vector<Ref<GameObject>> awake_;
    std::vector<DrawPose> poses_ = std::vector<DrawPose>(1);  // slot 0 stands for none
    std::vector<std::uint32_t> free_slots_;
};

// The world's draw blend (kept with its other parts).
DrawBlend& draw_blend(World& world);

}  // namespace zv
