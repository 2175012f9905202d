#include "engine/draw_blend.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"

namespace zv {

namespace {

float distance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void DrawBlend::record(const std::vector<std::shared_ptr<GameObject>>& objects, std::uint64_t frame,
                       int steps) {
    record_awake(frame, steps);
    look_at_settled(objects, frame, steps);
    if (steps > 0) last_step_frame_ = frame;
}

void DrawBlend::wake(GameObject& object) {
    DrawPose& pose = object.draw_pose;
    pose.still_frames = 0;
    if (pose.awake) return;
    pose.awake = true;
    awake_.emplace_back(&object);
}

// Objects that stayed put long enough, or were switched off, settle where they stand.
void DrawBlend::record_awake(std::uint64_t frame, int steps) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < awake_.size(); ++i) {
        GameObject* object = awake_[i].get();
        if (!object) continue;
        DrawPose& pose = object->draw_pose;
        bool active = object->active_in_scene();
        if (active) record_one(*object, frame, steps);
        if (!active || pose.still_frames >= kSettleFrames) {
            pose.awake = false;
            pose.previous = pose.latest;
            continue;
        }
        awake_[kept++] = awake_[i];
    }
    awake_.resize(kept);
}

void DrawBlend::look_at_settled(const std::vector<std::shared_ptr<GameObject>>& objects, std::uint64_t frame,
                                int steps) {
    std::size_t slice = std::min(objects.size(), objects.size() / kCheckSlices + 1);
    for (std::size_t n = 0; n < slice; ++n) {
        if (cursor_ >= objects.size()) cursor_ = 0;
        GameObject& object = *objects[cursor_++];
        DrawPose& pose = object.draw_pose;
        if (pose.awake || !object.active_in_scene()) continue;
        if (pose.recorded_in != 0 && object.position() == pose.latest) continue;
        record_one(object, frame, steps);
        wake(object);
    }
}

void DrawBlend::record_one(GameObject& object, std::uint64_t frame, int steps) const {
    DrawPose& pose = object.draw_pose;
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
    Vec3 from = continuous ? pose.latest : now;
    // Several steps in one frame: blend over the last of them.
    Vec3 per_step = (now - from) * (1.0f / static_cast<float>(steps));
    if (distance(now, now - per_step) > kMaxBlendStep) per_step = {};
    pose.previous = now - per_step;
    pose.latest = now;
    pose.recorded_in = frame;
}

Vec3 DrawBlend::position(const GameObject& object, float fraction) {
    const DrawPose& pose = object.draw_pose;
    Vec3 now = object.position();
    // Moved since the record (by the frame's own code, before drawing) or moving by frames.
    if (pose.recorded_in == 0 || pose.free_frames > 0 || now != pose.latest) return now;
    return pose.previous + (pose.latest - pose.previous) * fraction;
}

}  // namespace zv
