/*
 * Keeps the last two stepped positions of drawn objects and blends between them. wake() gives an
 * object a slot in poses_ and puts it on the awake list; record() goes through that list once a
 * frame and drops what has settled; position() reads the result when drawing. An object stores
 * only its slot number, where 0 means no record.
 */
#include "engine/draw_blend.h"

#include <algorithm>
#include <cmath>

#include "engine/tile_layer.h"
#include "platform/components.h"
#include "platform/object.h"

namespace zv {

namespace {

float distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool DrawBlend::draws(const Component& component) {
    return dynamic_cast<const SpriteRenderer*>(&component) || dynamic_cast<const TileLayer*>(&component) ||
           dynamic_cast<const TextLabel*>(&component) || dynamic_cast<const Camera*>(&component);
}

void DrawBlend::record(std::uint64_t frame, int steps) {
    record_awake(frame, steps);
    // Set after the recording, because record_one() compares with the frame of the steps before
    // these.
    if (steps > 0) last_step_frame_ = frame;
}

// The pointer goes stale when wake() adds a slot, as poses_ may then move in memory.
DrawPose* DrawBlend::pose_of(const GameObject& object) {
    return object.draw_slot_ != 0 ? &poses_[object.draw_slot_] : nullptr;
}

const DrawPose* DrawBlend::pose_of(const GameObject& object) const {
    return object.draw_slot_ != 0 ? &poses_[object.draw_slot_] : nullptr;
}

void DrawBlend::wake(GameObject& object) {
    if (object.draw_slot_ == 0) {
        if (free_slots_.empty()) {
            object.draw_slot_ = static_cast<std::uint32_t>(poses_.size());
            poses_.emplace_back();
        } else {
            object.draw_slot_ = free_slots_.back();
            free_slots_.pop_back();
            // A reused slot still holds the former object's positions; clearing it marks the
            // newcomer as never recorded.
            poses_[object.draw_slot_] = {};
        }
    }
    DrawPose& pose = poses_[object.draw_slot_];
    pose.still_frames = 0;
    // Already on the list; a second entry would record the object twice a frame and double its
    // still_frames.
    if (pose.awake) return;
    pose.awake = true;
    awake_.emplace_back(&object);
}

void DrawBlend::moved(GameObject& object) {
    if (object.draw_slot_ != 0) wake(object);
}

void DrawBlend::forget(GameObject& object) {
    if (object.draw_slot_ == 0) return;
    free_slots_.push_back(object.draw_slot_);
    object.draw_slot_ = 0;
}

// Objects that stayed put long enough, or were switched off, settle where they stand.
void DrawBlend::record_awake(std::uint64_t frame, int steps) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < awake_.size(); ++i) {
        GameObject* object = awake_[i].get();
        DrawPose* found = object ? pose_of(*object) : nullptr;
        // The object is gone or has given up its slot; not copying the entry down removes it from
        // the list.
        if (!found) continue;
        DrawPose& pose = *found;
        bool active = object->active_in_scene();
        if (active) record_one(*object, pose, frame, steps);
        if (!active || pose.still_frames >= kSettleFrames) {
            pose.awake = false;
            // With both ends equal, a settled object is drawn in one place whatever the fraction.
            pose.previous = pose.latest;
            continue;
        }
        awake_[kept++] = awake_[i];
    }
    awake_.resize(kept);
}

void DrawBlend::record_one(GameObject& object, DrawPose& pose, std::uint64_t frame, int steps) const {
    Vec3 now = object.position();
    bool known = pose.recorded_in != 0;
    pose.still_frames = known && now == pose.latest ? pose.still_frames + 1 : 0;
    if (steps == 0) {
        // Moved while nothing stepped: something other than the steps moves it.
        if (known && now != pose.latest) pose.free_frames = kFreeFrames;
        else if (pose.free_frames > 0) --pose.free_frames;
        if (!known) pose.previous = now;
        pose.latest = now;
        pose.recorded_in = frame;
        return;
    }
    if (pose.free_frames > 0) --pose.free_frames;
    // Blend only from a record of the frame with the previous steps; anything else is new.
    bool continuous = known && pose.recorded_in >= last_step_frame_;
    // An object that just woke has an old record; starting from `now` gives it no movement to
    // blend in this frame.
    Vec3 from = continuous ? pose.latest : now;
    // Several steps in one frame: blend over the last of them.
    Vec3 per_step = (now - from) * (1.0f / static_cast<float>(steps));
    // 1.2 units in 3 steps is 0.4 a step and is blended; 0.8 in one step exceeds 0.5, so previous
    // becomes equal to latest.
    if (distance(now, now - per_step) > kMaxBlendStep) per_step = {};
    pose.previous = now - per_step;
    pose.latest = now;
    pose.recorded_in = frame;
}

Vec3 DrawBlend::position(const GameObject& object, float fraction) const {
    const DrawPose* found = pose_of(object);
    Vec3 now = object.position();
    if (!found) return now;
    const DrawPose& pose = *found;
    // Moved since the record (by the frame's own code, before drawing) or moving by frames.
    if (pose.recorded_in == 0 || pose.free_frames > 0 || now != pose.latest) return now;
    // From 2.0 to 2.4 at fraction 0.25 the object is drawn at 2.1.
    return pose.previous + (pose.latest - pose.previous) * fraction;
}

}  // namespace zv
